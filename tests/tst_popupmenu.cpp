// The main window's context menu and the windows it opens: About and transparency.

#include "dialogs.h"
#include "fixture.h"
#include "load.h"
#include "main.h"
#include "ui_load.h"
#include "ui_main.h"
#include "wndalpha.h"

#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// init builds the fixture, both windows and the error hook, and shows the main window. cleanup
// destroys them in a fixed order, then requires the global pointers frmMain, frmAlpha and frmAbout
// to be null and no error to have been reported.
class TestPopupMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuItems();
    void panelClicks_data();
    void panelClicks();
    void aboutWindow();
    void aboutClicks_data();
    void aboutClicks();
    void transparencyWindowTwice();

private:
    // Runs the About command; `whileOpen` runs inside its modal display. Should that not
    // end the display, the window is closed afterwards so that the test goes on; returns
    // whether `whileOpen` closed it.
    bool runAbout(const std::function<void(TfrmAbout *about)> &whileOpen);

    // The unique_ptrs let cleanup decide when each object dies; the directory goes last, after
    // both windows.
    std::unique_ptr<ScopedWorkingDir> m_dir;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmAlpha> m_alpha;
    QStringList m_errors;
};

void TestPopupMenu::init()
{
    m_errors.clear();
    Dialogs::setErrorHook([this](const QString &text) { m_errors << text; });
    m_dir = std::make_unique<ScopedWorkingDir>();
    writeFixture(m_dir->file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    m_main = std::make_unique<TfrmMain>();
    // Created here rather than by the menu: transparencyWindowTwice expects the menu to show this
    // same object through frmAlpha.
    m_alpha = std::make_unique<TfrmAlpha>();
    m_main->move(20, 10);
    m_main->show();
    // The window is shown at a fixed place and the test waits until it is exposed, so mouse clicks
    // and mapToGlobal act on a real on-screen window.
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void TestPopupMenu::cleanup()
{
    // Order: the alpha window, then the main window, then the directory. Afterwards every global
    // must be null, so each window's destruction has to clear its own global.
    m_alpha.reset();
    m_main->setFadePause([] {});
    m_main.reset();
    m_dir.reset();
    QVERIFY(!frmMain && !frmAlpha && !frmAbout);
    // Because errors are checked here, any test that raises an error through Dialogs fails.
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
    Dialogs::setErrorHook(nullptr);
}

void TestPopupMenu::menuItems()
{
    // Exactly three actions in order: About, the separator N1, then transparency.
    const QList<QAction *> items = m_main->mnuMainPopup->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0), m_main->mnuAbout);
    QCOMPARE(items.at(0)->text(), QStringLiteral("关于..."));
    QVERIFY(items.at(1)->isSeparator());
    QCOMPARE(items.at(1), m_main->N1);
    QCOMPARE(items.at(2), m_main->mnuAlpha);
    QCOMPARE(items.at(2)->text(), QStringLiteral("设置透明..."));
    QVERIFY(m_main->mnuMainPopup->isHidden());
}

void TestPopupMenu::panelClicks_data()
{
    QTest::addColumn<QString>("target");   // object name of the widget clicked
    QTest::addColumn<QPoint>("at");        // in the target's own coordinates
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("opens");

    QTest::newRow("right, top panel") << "PanelTop" << QPoint(250, 95) << Qt::RightButton << true;
    QTest::newRow("right, left panel") << "PanelLeft" << QPoint(4, 200) << Qt::RightButton << true;
    QTest::newRow("right, client panel") << "PanelClient" << QPoint(8, 300) << Qt::RightButton << true;
    // The hidden gauge leaves its place to the panel.
    QTest::newRow("right, over the hidden gauge") << "PanelTop" << QPoint(200, 25) << Qt::RightButton << true;
    QTest::newRow("left, top panel") << "PanelTop" << QPoint(250, 95) << Qt::LeftButton << false;
    QTest::newRow("left, client panel") << "PanelClient" << QPoint(8, 300) << Qt::LeftButton << false;
    QTest::newRow("middle, left panel") << "PanelLeft" << QPoint(4, 200) << Qt::MiddleButton << false;
    // Right clicks on labels, pictures and input widgets must not open the menu. Only the three
    // panels do, including the spot over the hidden gauge.
    QTest::newRow("right, label") << "Label4" << QPoint(5, 5) << Qt::RightButton << false;
    QTest::newRow("right, result label") << "lblQResult" << QPoint(5, 5) << Qt::RightButton << false;
    QTest::newRow("right, detail title") << "lblExam" << QPoint(5, 5) << Qt::RightButton << false;
    QTest::newRow("right, picture") << "Image3" << QPoint(5, 5) << Qt::RightButton << false;
    QTest::newRow("right, edit") << "edtQFuncName" << QPoint(5, 5) << Qt::RightButton << false;
    QTest::newRow("right, combo box") << "cboQHeader" << QPoint(5, 5) << Qt::RightButton << false;
    QTest::newRow("right, list combo box") << "cboQCategory" << QPoint(5, 5) << Qt::RightButton << false;
    QTest::newRow("right, detail editor") << "edtFuncName" << QPoint(5, 5) << Qt::RightButton << false;
    QTest::newRow("right, check box") << "chkBlur" << QPoint(5, 5) << Qt::RightButton << false;
}

void TestPopupMenu::panelClicks()
{
    QFETCH(QString, target);
    QFETCH(QPoint, at);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, opens);

    auto *widget = m_main->findChild<QWidget *>(target);
    QVERIFY(widget);
    QMenu *menu = m_main->mnuMainPopup;
    QTest::mouseClick(widget, button, Qt::NoModifier, at);
    QCOMPARE(menu->isVisible(), opens);
    if (opens) {
        // Its top-left corner at the mouse.
        QCOMPARE(menu->pos(), widget->mapToGlobal(at));
        // Hidden again so the row ends with no menu open.
        menu->hide();
    }
}

void TestPopupMenu::aboutWindow()
{
    runAbout([this](TfrmAbout *about) {
        const Ui::TfrmAbout *ui = about->ui;
        // While the About window is displayed, frmAbout points to it. It is the active modal
        // widget, parented to the main window, and frameless.
        QCOMPARE(frmAbout, about);
        QVERIFY(about->isModal());
        QCOMPARE(QApplication::activeModalWidget(), about);
        QCOMPARE(about->parentWidget(), m_main.get());
        QVERIFY(about->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(about->size(), QSize(425, 320));
        QCOMPARE(about->minimumSize(), about->maximumSize());
        // The two windows' frame centres must be within 2 pixels by Manhattan distance, which
        // allows for rounding when centring.
        const QPoint offset = about->frameGeometry().center() - m_main->frameGeometry().center();
        QVERIFY(offset.manhattanLength() <= 2);

        QCOMPARE(about->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
        QCOMPARE(ui->Panel1->geometry(), QRect(16, 16, 393, 105));
        QCOMPARE(ui->Panel1->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(ui->Panel1->text(), QStringLiteral("Zorvik Ver 1.1"));
        QCOMPARE(ui->Panel1->lineWidth(), 20);
        QVERIFY(ui->Panel1->font().bold());
        QCOMPARE(ui->Panel1->font().pixelSize(), 27);
        QCOMPARE(ui->Label1->pos(), QPoint(174, 168));
        QCOMPARE(ui->Label2->pos(), QPoint(174, 192));
        QCOMPARE(ui->Label3->pos(), QPoint(92, 288));
        // Each line must be non-empty, its label must end inside the window, and its text must fit
        // the label's width, so no line is clipped.
        for (const QLabel *line : { ui->Label1, ui->Label2, ui->Label3 }) {
            QVERIFY(!line->text().isEmpty());
            // The whole line fits inside the window.
            QVERIFY(line->geometry().right() < about->width());
            QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
        }
    });
    // Once the window has closed, the global is null again.
    QVERIFY(!frmAbout);
}

void TestPopupMenu::aboutClicks_data()
{
    QTest::addColumn<QString>("target");   // object name; empty: the bare window
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("closes");

    QTest::newRow("banner") << "Panel1" << QPoint(196, 52) << Qt::LeftButton << true;
    QTest::newRow("banner's bevel") << "Panel1" << QPoint(3, 3) << Qt::LeftButton << true;
    QTest::newRow("Label1") << "Label1" << QPoint(4, 4) << Qt::LeftButton << true;
    QTest::newRow("Label2") << "Label2" << QPoint(4, 4) << Qt::LeftButton << true;
    QTest::newRow("Label3") << "Label3" << QPoint(4, 4) << Qt::LeftButton << true;
    // The point (5, 310) lies left of Panel1, which starts at x 16, and left of Label3, which
    // starts at x 92, so it hits no child. Any left click closes the window and a right click does
    // not.
    QTest::newRow("bare window") << "" << QPoint(5, 310) << Qt::LeftButton << true;
    QTest::newRow("right button") << "" << QPoint(5, 310) << Qt::RightButton << false;
}

void TestPopupMenu::aboutClicks()
{
    QFETCH(QString, target);
    QFETCH(QPoint, at);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, closes);

    const bool closed = runAbout([&](TfrmAbout *about) {
        // An empty target means the window itself is clicked.
        QWidget *widget = target.isEmpty() ? about : about->findChild<QWidget *>(target);
        QVERIFY(widget);
        QTest::mouseClick(widget, button, Qt::NoModifier, at);
    });
    QCOMPARE(closed, closes);
    QVERIFY(!frmAbout);
    // No TfrmAbout may be left as a child of the main window, and no modal widget may remain.
    QVERIFY(!m_main->findChild<TfrmAbout *>());
    QVERIFY(!QApplication::activeModalWidget());
}

// The zero-delay timer is queued before trigger(). The About command's modal display runs an event
// loop in which the timer fires, so whileOpen runs while the window is up. If frmAbout is null
// then, nothing runs, but ran is still set.
bool TestPopupMenu::runAbout(const std::function<void(TfrmAbout *about)> &whileOpen)
{
    bool ran = false;
    bool closed = false;
    QTimer::singleShot(0, this, [&] {
        ran = true;
        TfrmAbout *about = frmAbout;
        if (!about)
            return;
        QVERIFY(QTest::qWaitForWindowExposed(about));
        whileOpen(about);
        // Closure is judged by visibility after whileOpen. If the window is still open, close()
        // ends the modal display so that trigger() can return.
        closed = !about->isVisible();
        if (!closed)
            about->close();
    });
    m_main->mnuAbout->trigger();
    // QVERIFY can only return from a void function, so wrapping it in a lambda that is called at
    // once lets the check fail while runAbout still returns a bool.
    [&] { QVERIFY(ran); }();
    return closed;
}

void TestPopupMenu::transparencyWindowTwice()
{
    // Triggering the command twice must leave exactly one visible TfrmAlpha among the top-level
    // windows: the instance made in init.
    m_main->mnuAlpha->trigger();
    QVERIFY(frmAlpha->isVisible());
    m_main->mnuAlpha->trigger();

    int windows = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmAlpha *>(window) && window->isVisible())
            ++windows;
    QCOMPARE(windows, 1);
    QCOMPARE(frmAlpha, m_alpha.get());
    // Modeless: the main window stays usable.
    QVERIFY(!QApplication::activeModalWidget());
    // The main window must still accept input while the transparency window is shown.
    QVERIFY(m_main->isEnabled());
}

QTEST_MAIN(TestPopupMenu)
#include "tst_popupmenu.moc"
