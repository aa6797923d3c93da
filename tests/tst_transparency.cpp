// The transparency window and the fade-out of the main window when it closes.

#include "dialogs.h"
#include "fixture.h"
#include "main.h"
#include "ui_wndalpha.h"
#include "wndalpha.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Qt Test case that drives the transparency dialog TfrmAlpha against the main window TfrmMain.
// init builds fresh state for each test: a scoped working directory holding a fixture database,
// then new main and alpha windows. Error dialogs are routed into a list that cleanup requires to
// be empty, after it has destroyed the windows in reverse order. The tests check the dialog's
// layout and how the slider maps onto the main window's opacity. They also cover the layering
// check box and every way of hiding the dialog. The stepped fade-out on close is watched through
// the pause hook, which init sets to a no-op.
class TestTransparency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowLayout();
    void openedOverMainWindow();
    void slider_data();
    void slider();
    void layeringOffAndOn();
    void closing_data();
    void closing();
    void fade_data();
    void fade();

private:
    // Opacity of the main window as a value from 0 to 255.
    int shownAlpha() const { return qRound(m_main->windowOpacity() * 255); }

    // Holds the fixture's directory; it is reset last in cleanup, after both windows are gone.
    std::unique_ptr<ScopedWorkingDir> m_dir;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmAlpha> m_alpha;
    // Texts passed to the error hook during one test; cleanup fails with all of them, one per
    // line.
    QStringList m_errors;
};

// Set once in initTestCase so that every message other than the opacity warning still reaches the
// handler that was in place before.
static QtMessageHandler previousHandler = nullptr;

// The offscreen platform has no window opacity and says so at every change; nothing else is
// kept from the output.
static void dropOpacityWarnings(QtMsgType type, const QMessageLogContext &context,
                                const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("support setting window opacity")))
        return;
    previousHandler(type, context, message);
}

void TestTransparency::initTestCase()
{
    // Installed once for the whole run rather than in init; installing it twice would make
    // previousHandler point at dropOpacityWarnings itself, and it would then call itself without
    // end.
    previousHandler = qInstallMessageHandler(dropOpacityWarnings);
}

void TestTransparency::init()
{
    m_errors.clear();
    // The hook captures this, so cleanup removes it before the next test object state is built.
    Dialogs::setErrorHook([this](const QString &text) { m_errors << text; });
    m_dir = std::make_unique<ScopedWorkingDir>();
    writeFixture(m_dir->file(QStringLiteral("Functions.mdb")), standardCategories(), standardRows());
    m_main = std::make_unique<TfrmMain>();
    m_alpha = std::make_unique<TfrmAlpha>();
    // Constructing the windows must set the globals frmMain and frmAlpha to them; cleanup checks
    // that the destructors clear them again.
    QCOMPARE(frmMain, m_main.get());
    QCOMPARE(frmAlpha, m_alpha.get());
    // The fade never really waits here.
    m_main->setFadePause([] {});
}

void TestTransparency::cleanup()
{
    // The dialog goes before the main window, and both go before the directory they were created
    // in.
    m_alpha.reset();
    m_main.reset();
    m_dir.reset();
    QVERIFY(!frmMain && !frmAlpha);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
    Dialogs::setErrorHook(nullptr);
}

void TestTransparency::windowLayout()
{
    const Ui::TfrmAlpha *ui = m_alpha->ui;
    QCOMPARE(m_alpha->windowTitle(), QStringLiteral("窗体透明度"));
    QCOMPARE(m_alpha->size(), QSize(366, 159));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(m_alpha->minimumSize(), m_alpha->maximumSize());
    QCOMPARE(m_alpha->windowType(), Qt::Dialog);
    QVERIFY(!(m_alpha->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
    QVERIFY(m_alpha->isHidden());

    QCOMPARE(ui->tkbAlpha->orientation(), Qt::Horizontal);
    QCOMPARE(ui->tkbAlpha->minimum(), 0);
    QCOMPARE(ui->tkbAlpha->maximum(), 255);
    QCOMPARE(ui->tkbAlpha->value(), 255);
    QCOMPARE(ui->tkbAlpha->tickPosition(), QSlider::TicksBelow);
    // Ticks at the two ends only.
    QCOMPARE(ui->tkbAlpha->tickInterval(), 255);
    QCOMPARE(ui->lblAlpha->text(), QStringLiteral("255"));
    QCOMPARE(ui->chkIsAlpha->text(), QStringLiteral("支持透明"));
    QVERIFY(ui->chkIsAlpha->isChecked());
    QCOMPARE(ui->btnOK->text(), QStringLiteral("确定(&Y)"));
    QVERIFY(ui->btnOK->isDefault());
    QCOMPARE(ui->Label1->text(), QStringLiteral("请用鼠标滑动滑块"));

    // Tab order: slider, button, check box.
    auto nextTabStop = [](QWidget *widget) {
        // The loop moves at least once off the start widget and skips widgets without Tab focus,
        // such as the labels.
        do
            widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus));
        return widget;
    };
    QCOMPARE(nextTabStop(ui->tkbAlpha), static_cast<QWidget *>(ui->btnOK));
    QCOMPARE(nextTabStop(ui->btnOK), static_cast<QWidget *>(ui->chkIsAlpha));
    // The third step checks that the chain closes back on the slider.
    QCOMPARE(nextTabStop(ui->chkIsAlpha), static_cast<QWidget *>(ui->tkbAlpha));

    // The main window starts layered and opaque.
    QVERIFY(m_main->isLayered());
    QCOMPARE(m_main->windowOpacity(), 1.0);
}

void TestTransparency::openedOverMainWindow()
{
    // The main window is placed and exposed first so that centring is measured against real
    // geometry.
    m_main->move(40, 30);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    m_alpha->show();
    const QPoint offset = m_alpha->frameGeometry().center() - m_main->frameGeometry().center();
    // Up to 2 pixels of total offset allow for rounding of the two centres; on failure the x,y
    // offset is printed.
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    QVERIFY(!m_alpha->isModal());

    // OK only hides it; what was chosen stays for the next showing.
    m_alpha->ui->tkbAlpha->setValue(90);
    m_alpha->ui->btnOK->click();
    QVERIFY(m_alpha->isHidden());
    // Hiding by OK keeps the same object and the global pointing at it.
    QCOMPARE(frmAlpha, m_alpha.get());
    m_alpha->show();
    QCOMPARE(m_alpha->ui->tkbAlpha->value(), 90);
    QCOMPARE(m_alpha->ui->lblAlpha->text(), QStringLiteral("90"));
}

void TestTransparency::slider_data()
{
    QTest::addColumn<int>("position");
    // Rows cover the middle, both ends and the value just above zero.
    QTest::newRow("half") << 128;
    QTest::newRow("invisible") << 0;
    QTest::newRow("almost invisible") << 1;
    QTest::newRow("opaque again") << 255;
}

void TestTransparency::slider()
{
    QFETCH(int, position);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    // The slider is first moved to 64 so that setting the row's value is a real change and the
    // slider reacts, even for 255, which is its starting value.
    m_alpha->ui->tkbAlpha->setValue(64);
    m_alpha->ui->tkbAlpha->setValue(position);

    QCOMPARE(m_alpha->ui->lblAlpha->text(), QString::number(position));
    // For example, 128 gives an opacity of about 0.502, which shownAlpha rounds back to 128.
    QCOMPARE(shownAlpha(), position);
    // However transparent, the window stays open.
    QVERIFY(m_main->isVisible());
}

void TestTransparency::layeringOffAndOn()
{
    m_alpha->ui->tkbAlpha->setValue(100);
    QCOMPARE(shownAlpha(), 100);

    // Unchecking drops layering, and the window shows fully opaque although the slider still reads
    // 100.
    m_alpha->ui->chkIsAlpha->click();
    QVERIFY(!m_main->isLayered());
    QCOMPARE(m_main->windowOpacity(), 1.0);

    // Without layering the slider only moves the label.
    m_alpha->ui->tkbAlpha->setValue(40);
    QCOMPARE(m_alpha->ui->lblAlpha->text(), QStringLiteral("40"));
    QCOMPARE(m_main->windowOpacity(), 1.0);

    // Re-checking applies the slider's current value, 40, not the 100 set before.
    m_alpha->ui->chkIsAlpha->click();
    QVERIFY(m_main->isLayered());
    QCOMPARE(shownAlpha(), 40);
}

void TestTransparency::closing_data()
{
    // Non-zero values are key codes sent to the focused slider.
    QTest::addColumn<int>("key");   // 0: the OK button clicked
    QTest::newRow("OK") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestTransparency::closing()
{
    QFETCH(int, key);
    m_alpha->show();
    // With focus on the slider, the keys go through the dialog; Return and Enter are expected to
    // reach the default OK button, and Escape is expected to close it.
    m_alpha->ui->tkbAlpha->setFocus();
    if (key)
        QTest::keyClick(m_alpha->ui->tkbAlpha, Qt::Key(key));
    else
        QTest::mouseClick(m_alpha->ui->btnOK, Qt::LeftButton);
    QVERIFY(m_alpha->isHidden());
    // Closing it changes nothing of the main window.
    QVERIFY(m_main->isLayered());
    // 255 because the slider has not moved since init.
    QCOMPARE(shownAlpha(), 255);
}

void TestTransparency::fade_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("layered");
    QTest::addColumn<QList<int>>("steps");

    // Each step drops 5, giving 250, 245, …, 0: 51 values, and the starting 255 is not recorded.
    QList<int> fromFull;
    for (int value = 250; value >= 0; value -= 5)
        fromFull << value;
    QCOMPARE(fromFull.size(), 51);

    QTest::newRow("from 255") << 255 << true << fromFull;
    // From 3 the one step is clamped to 0; from 7 it goes to 2, then 0; from 5 straight to 0; from
    // 0 there is no pause at all.
    QTest::newRow("from 3") << 3 << true << QList<int>{ 0 };
    QTest::newRow("from 7") << 7 << true << QList<int>{ 2, 0 };
    QTest::newRow("from 5") << 5 << true << QList<int>{ 0 };
    QTest::newRow("from 0") << 0 << true << QList<int>{};
    QTest::newRow("layering off, from 255") << 255 << false << fromFull;
    // With layering off, the fade still starts from the slider's value: 12 gives 7, 2, 0.
    QTest::newRow("layering off, from 12") << 12 << false << QList<int>{ 7, 2, 0 };
}

void TestTransparency::fade()
{
    QFETCH(int, start);
    QFETCH(bool, layered);
    QFETCH(QList<int>, steps);

    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    // The slider is set before layering is turned off, so the unlayered rows start from that
    // value.
    m_alpha->ui->tkbAlpha->setValue(start);
    if (!layered)
        m_alpha->ui->chkIsAlpha->click();
    QCOMPARE(m_main->isLayered(), layered);

    // What the window shows at each pause, and whether it is still on screen then.
    QList<int> seen;
    bool visibleThroughout = true;
    // Replaces the no-op pause from init; it records each step's alpha and whether the window was
    // still shown at that moment.
    m_main->setFadePause([&] {
        seen << shownAlpha();
        visibleThroughout = visibleThroughout && m_main->isVisible();
    });
    // The spy exists before close(), so the one closed emission is counted.
    QSignalSpy closed(m_main.get(), &TfrmMain::closed);

    QVERIFY(m_main->close());
    QCOMPARE(seen, steps);
    QVERIFY(visibleThroughout);
    QVERIFY(m_main->isHidden());
    QCOMPARE(closed.count(), 1);
    // After closing, the window is layered again even when layering was off, and its alpha is 0.
    QVERIFY(m_main->isLayered());
    QCOMPARE(m_main->alpha(), 0);
}

QTEST_MAIN(TestTransparency)
#include "tst_transparency.moc"
