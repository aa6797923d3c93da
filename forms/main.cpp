/*
 * Runs the main window: the search fields build a Statement, the function list is filled from it,
 * and picking a name opens that function's record for the data-bound editors to show and, unless
 * read-only, write back. Every step shares the one query adoKeep: each fill closes it, sets its
 * statement and opens it, and the editors follow whatever adoKeep holds through rsKeep. A right
 * mouse-up on bare panel surface opens a popup for the About card and the transparency window.
 * Closing fades the window to fully transparent before hiding it.
 */
#include "main.h"
#include "ui_main.h"
#include "ui_wndalpha.h"

#include "appearance.h"
#include "dataerror.h"
#include "datasource.h"
#include "dialogs.h"
#include "load.h"
#include "schema.h"
#include "searchconditions.h"
#include "sharedquery.h"
#include "text.h"
#include "wndalpha.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>

// Set by the first TfrmMain made and cleared when that window is destroyed.
TfrmMain *frmMain = nullptr;

static void initResources()
{
    Q_INIT_RESOURCE(zorvik);
}

TfrmMain::TfrmMain(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui(new Ui::TfrmMain),
      adoKeep(new SharedQuery(this)),
      rsKeep(new DataSource(this))
{
    if (!frmMain)
        frmMain = this;

    initResources();
    setFont(Appearance::windowFont());
    ui->setupUi(this);
    setFixedSize(688, 489);
    for (QWidget *panel : { ui->PanelTop, ui->PanelLeft, ui->PanelClient })
        Appearance::setBackground(panel, Appearance::SkyBlue);
    Appearance::setBackground(ui->edtCategory, Appearance::InactiveCaptionText);

    QPalette gauge = ui->pbQuery->palette();
    gauge.setColor(QPalette::Highlight, Appearance::MenuHighlight);
    ui->pbQuery->setPalette(gauge);
    ui->pbQuery->setAlignment(Qt::AlignCenter);
    // The gauge stays hidden except while FillFunctionList takes over rows.
    ui->pbQuery->hide();

    ui->rcEditFunc->setFont(Appearance::codeFont());
    ui->rcEditExam->setFont(Appearance::codeFont());
    // A tab in an example is as wide as four spaces.
    ui->rcEditExam->setTabStopDistance(4 * ui->rcEditExam->fontMetrics().horizontalAdvance(QLatin1Char(' ')));

    // The editors show the current row of whatever statement adoKeep has open, read through
    // rsKeep.
    rsKeep->setDataSet(adoKeep);
    for (DBLineEdit *edit : { ui->edtFuncName, ui->edtCategory, ui->edtHeader })
        edit->setDataSource(rsKeep);
    for (DBPlainTextEdit *memo : { ui->rcEditFunc, ui->rcEditFunction, ui->rcEditExam })
        memo->setDataSource(rsKeep);

    connect(ui->chkReadOnly, &QCheckBox::clicked, this, &TfrmMain::chkReadOnlyClick);
    connect(ui->btnQuery, &QPushButton::clicked, this, &TfrmMain::btnQueryClick);
    // An editable combo box keeps Enter to itself: pass it on to the default button.
    connect(ui->cboQHeader->lineEdit(), &QLineEdit::returnPressed, ui->btnQuery, &QPushButton::animateClick);
    connect(ui->cboFuncList, &SimpleComboBox::itemSelected, this, &TfrmMain::cboFuncListSelect);
    connect(ui->btnUpdate, &QPushButton::clicked, this, &TfrmMain::btnUpdateClick);
    connect(ui->btnText, &QPushButton::clicked, this, &TfrmMain::btnTextClick);
    setupPopupMenu();

    // A failure while the window is made is shown, and the window still opens.
    try {
        FormCreate();
    } catch (const std::exception &error) {
        Dialogs::showException(error, this);
    }
}

TfrmMain::~TfrmMain()
{
    if (frmMain == this)
        frmMain = nullptr;
    delete ui;
}

void TfrmMain::FormCreate()
{
    // Opacity is derived from both fields; alpha 255 gives 1.0, so the window starts fully opaque.
    setLayered(true);
    SetAlpha(255);
    SetReadOnlyMode(ui->chkReadOnly->isChecked());
    // The editors are bound last, after every fill has closed adoKeep again.
    FillFunctionList({ Statements::allNames(), {} });
    FillHeaderList();
    FillCategoryList();
    BindDataFields(true);
}

void TfrmMain::SetReadOnlyMode(bool readOnly)
{
    ui->edtFuncName->setReadOnly(readOnly);
    ui->edtHeader->setReadOnly(readOnly);
    ui->rcEditFunc->setReadOnly(readOnly);
    ui->rcEditFunction->setReadOnly(readOnly);
    ui->rcEditExam->setReadOnly(readOnly);
    ui->btnUpdate->setEnabled(!readOnly);
}

void TfrmMain::chkReadOnlyClick()
{
    SetReadOnlyMode(ui->chkReadOnly->isChecked());
}

void TfrmMain::BindDataFields(bool bind)
{
    // An empty field name unbinds an editor; btnUpdateClick drops that empty key.
    auto column = [bind](const QString &name) { return bind ? name : QString(); };
    ui->edtFuncName->setDataField(column(Schema::FunctionName));
    ui->edtCategory->setDataField(column(Schema::CategoryName));
    ui->edtHeader->setDataField(column(Schema::Header));
    ui->rcEditFunc->setDataField(column(Schema::Prototype));
    ui->rcEditFunction->setDataField(column(Schema::Purpose));
    ui->rcEditExam->setDataField(column(Schema::Example));
}

void TfrmMain::SetAlpha(int alpha)
{
    // Out-of-range values are pinned: 300 becomes 255, -5 becomes 0.
    m_alpha = std::clamp(alpha, 0, 255);
    applyOpacity();
}

void TfrmMain::setLayered(bool layered)
{
    m_layered = layered;
    applyOpacity();
}

void TfrmMain::applyOpacity()
{
    // Alpha 128 gives 128 / 255, about 0.50; unlayered, the window is opaque whatever m_alpha
    // holds.
    setWindowOpacity(m_layered ? m_alpha / 255.0 : 1.0);
}

void TfrmMain::FillFunctionList(const Statement &statement)
{
    // The list is cleared before the query runs, so a failing Open() leaves it empty.
    ui->cboFuncList->clear();
    adoKeep->Close();
    adoKeep->setStatement(statement);
    adoKeep->Open();

    const int count = adoKeep->RecordCount();
    // A maximum of at least 1 keeps the range valid for an empty result, while the label still
    // shows 0.
    ui->pbQuery->setMaximum(std::max(count, 1));
    ui->lblQResult->setText(QStringLiteral("查询结果(%1):").arg(count));
    ui->pbQuery->setValue(0);
    ui->pbQuery->show();

    // Hand the names to the list; the gauge moves (and is drawn) at every whole percent
    // while the rows are taken over.
    const int nameColumn = adoKeep->fieldIndex(Schema::FunctionName);
    if (nameColumn < 0)
        throw DataError(QStringLiteral("查询结果中没有字段“%1”。").arg(Schema::FunctionName));
    // With 250 rows step is 2, so the gauge is set to 1, 3, 5 ... 249, then to 250; below 200 rows
    // step is 1.
    const int step = std::max(1, count / 100);
    for (int i = 0; i < count; i += step) {
        ui->pbQuery->setValue(i + 1);
        // repaint() draws at once, because the loop never returns to the event loop between steps.
        if (ui->pbQuery->isVisible())
            ui->pbQuery->repaint();
    }
    ui->pbQuery->setValue(count);
    // The column stays valid after the Close() below, so the list can keep it.
    ui->cboFuncList->setItems(adoKeep->columnValues(nameColumn));

    adoKeep->Close();
    ui->pbQuery->hide();
}

void TfrmMain::FillDistinctList(QComboBox *box, const QString &column, const QString &table,
                                bool clearFirst)
{
    if (clearFirst)
        box->clear();
    adoKeep->Close();
    adoKeep->setStatement({ Statements::distinctValues(column, table), {} });
    adoKeep->Open();
    auto *sorted = qobject_cast<SortedComboBox *>(box);
    const int count = adoKeep->RecordCount();
    for (int i = 0; i < count; ++i) {
        const QString value = adoKeep->FieldByName(column).AsString();
        if (sorted)
            sorted->addSortedItem(value);
        else
            box->addItem(value);
        adoKeep->FindNext();
    }
    adoKeep->Close();
    // Editable boxes start blank, so no value is pre-filled as a search criterion.
    if (box->isEditable())
        box->setEditText(QString());
}

void TfrmMain::FillHeaderList()
{
    FillDistinctList(ui->cboQHeader, Schema::Header, Schema::FunctionTable, true);
}

void TfrmMain::FillCategoryList()
{
    // Stays false if a step below throws, so BuildQuerySql treats the category as unavailable.
    m_categoryListLoaded = false;
    ui->cboQCategory->clear();
    // "All categories" carries no number: it is no filter. Every other entry carries its
    // category's own number.
    ui->cboQCategory->addItem(QStringLiteral("所有类别"));
    ui->cboQCategory->setCurrentIndex(0);
    adoKeep->Close();
    adoKeep->setStatement({ Statements::categoryList(), {} });
    adoKeep->Open();
    const int count = adoKeep->RecordCount();
    for (int i = 0; i < count; ++i) {
        ui->cboQCategory->addItem(adoKeep->FieldByName(Schema::CategoryName).AsString(),
                                  adoKeep->FieldByName(Schema::CategoryId).AsString().toLongLong());
        adoKeep->FindNext();
    }
    adoKeep->Close();
    m_categoryListLoaded = true;
}

Statement TfrmMain::BuildQuerySql() const
{
    SearchCriteria criteria;
    criteria.name = ui->edtQFuncName->text();
    criteria.header = ui->cboQHeader->currentText();
    criteria.purpose = ui->edtQFunction->text();
    criteria.fuzzy = ui->chkBlur->isChecked();
    // Each category entry carries its category's own number; the first entry is "all".
    const int index = ui->cboQCategory->currentIndex();
    // Three cases: list not loaded or nothing selected; the "all" entry at index 0, which leaves
    // the category as SearchCriteria sets it; or a real category, whose number is the item data.
    if (!m_categoryListLoaded || index < 0) {
        criteria.category = SearchCriteria::Category::Unavailable;
    } else if (index > 0) {
        criteria.category = SearchCriteria::Category::Number;
        criteria.categoryNumber = ui->cboQCategory->itemData(index).toLongLong();
    }
    return SearchConditions::build(criteria);
}

void TfrmMain::btnQueryClick()
{
    // A criterion the engine would refuse is turned down before anything changes.
    const Statement statement = BuildQuerySql();
    // The editors are unbound while the list query is open, so they never read list rows as a
    // record; if FillFunctionList throws, the rebinding below does not run.
    BindDataFields(false);
    FillFunctionList(statement);
    BindDataFields(true);
}

void TfrmMain::cboFuncListSelect()
{
    // -1 when the list has no current item.
    const int index = ui->cboFuncList->currentIndex();
    if (index < 0)
        return;
    // The item's own text, not what the edit field above the list holds.
    const QString name = ui->cboFuncList->itemText(index);
    adoKeep->Close();
    adoKeep->setStatement(Statements::detail(name));
    adoKeep->Open();
    // Marks that adoKeep holds a detail row, which btnUpdateClick needs before it writes.
    bDetailOpen = true;
}

void TfrmMain::btnUpdateClick()
{
    if (!bDetailOpen)
        return;
    // Anything but Yes, from the box or a hook, leaves the row untouched.
    if (Dialogs::askYesNo(QStringLiteral("确定要更新内容?"), QStringLiteral("修改提示"), this)
        != QMessageBox::Yes)
        return;
    QHash<QString, QString> edits;
    // The keys are the editors' bound columns; the category editor is left out, as its column is
    // not editable.
    for (const DBLineEdit *edit : { ui->edtFuncName, ui->edtHeader })
        edits.insert(edit->dataField(), edit->text());
    for (const DBPlainTextEdit *memo : { ui->rcEditFunc, ui->rcEditFunction, ui->rcEditExam })
        edits.insert(memo->dataField(), memo->toPlainText());
    edits.remove(QString());   // editors that are not bound have nothing to write
    // A DataError from UpdateBatch is not caught here.
    adoKeep->UpdateBatch(edits);
}

void TfrmMain::keyPressEvent(QKeyEvent *event)
{
    // Enter anywhere that does not take it itself runs the default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && ui->btnQuery->isEnabled()) {
        // animateClick shows the press and then emits clicked, which runs btnQueryClick.
        ui->btnQuery->animateClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    // FormCloseQuery fades and hides the window before the close goes on, and always allows it.
    FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // closed() is emitted only when the base handler left the event accepted.
    if (event->isAccepted())
        emit closed();
}

void TfrmMain::btnTextClick()
{
    if (!frmText)
        return;
    // Hidden first, so that showing composes the report again even when it is open.
    frmText->hide();
    // Clearing the minimized bit makes show() bring a minimized report back up.
    frmText->setWindowState(frmText->windowState() & ~Qt::WindowMinimized);
    frmText->show();
    frmText->raise();
    frmText->activateWindow();
}

namespace {

// Passes mouse-ups on the bare surface of a panel (not on one of its controls) to a handler.
class PanelMouseUpFilter : public QObject
{
public:
    using Handler = std::function<void(QWidget *panel, QMouseEvent *event)>;

    PanelMouseUpFilter(Handler handler, QObject *parent)
        : QObject(parent), m_handler(std::move(handler))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *panel = static_cast<QWidget *>(watched);
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A release that a control let through to its panel is no release on the panel.
            if (!panel->childAt(mouse->position().toPoint()))
                m_handler(panel, mouse);
        }
        // Returning false lets the panel still receive every event, the release included.
        return false;
    }

private:
    Handler m_handler;
};

} // namespace

void TfrmMain::setupPopupMenu()
{
    mnuMainPopup = new QMenu(this);
    // Object names let findChild find the menu and its actions.
    mnuMainPopup->setObjectName(QStringLiteral("mnuMainPopup"));
    mnuAbout = mnuMainPopup->addAction(QStringLiteral("关于..."));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    N1 = mnuMainPopup->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    mnuAlpha = mnuMainPopup->addAction(QStringLiteral("设置透明..."));
    mnuAlpha->setObjectName(QStringLiteral("mnuAlpha"));
    connect(mnuAbout, &QAction::triggered, this, &TfrmMain::mnuAboutClick);
    connect(mnuAlpha, &QAction::triggered, this, &TfrmMain::mnuAlphaClick);

    auto *filter = new PanelMouseUpFilter(
            [this](QWidget *panel, QMouseEvent *event) {
                const QPoint at = event->position().toPoint();
                PanelTopMouseUp(panel, event->button(), event->modifiers(), at.x(), at.y());
            },
            this);
    // One filter serves all three panels; the handler receives the panel it watched as sender.
    for (QWidget *panel : { ui->PanelTop, ui->PanelLeft, ui->PanelClient })
        panel->installEventFilter(filter);
}

void TfrmMain::PanelTopMouseUp(QWidget *sender, Qt::MouseButton button,
                               Qt::KeyboardModifiers shift, int x, int y)
{
    Q_UNUSED(shift);
    // Only a right-button release opens the menu, at the release point mapped from panel to screen
    // coordinates.
    if (button != Qt::RightButton)
        return;
    mnuMainPopup->popup(sender->mapToGlobal(QPoint(x, y)));
}

void TfrmMain::mnuAboutClick()
{
    // Modal and on the stack: exec() returns once a click closes the card, which is then destroyed
    // here.
    TfrmAbout about(this);
    about.exec();
}

void TfrmMain::mnuAlphaClick()
{
    // Does nothing while the transparency window does not exist.
    if (!frmAlpha)
        return;
    frmAlpha->show();
    frmAlpha->raise();
    frmAlpha->activateWindow();
}

void TfrmMain::FormCloseQuery(bool &CanClose)
{
    // Starts from the value the transparency window shows, else from the current alpha; label text
    // that is not a number reads as 0, and then no fade step runs.
    int alpha = frmAlpha ? frmAlpha->ui->lblAlpha->text().toInt() : m_alpha;
    // The fade runs even when transparency was switched off.
    setLayered(true);
    SetAlpha(alpha);
    // With a step of 50, 255 falls to 205, 155, 105, 55, 5, then 0, where max() stops it going
    // below zero.
    while (alpha > 0) {
        alpha = std::max(alpha - FadeStep, 0);
        SetAlpha(alpha);
        pauseAfterFadeStep();
    }
    hide();
    CanClose = true;
}

void TfrmMain::setFadePause(FadePause pause)
{
    // A set pause replaces the sync and sleep, so a fade can run without real waiting.
    m_fadePause = std::move(pause);
}

void TfrmMain::pauseAfterFadeStep()
{
    if (m_fadePause) {
        m_fadePause();
        return;
    }
    // Nothing on screen to pace.
    if (!isVisible())
        return;
    // The new opacity is only seen once the display server has it: send it there and wait
    // for the answer, then give the screen a moment to show it. Nothing else is handled
    // meanwhile.
    QGuiApplication::sync();
    // The sleep blocks the GUI thread; a full fade takes one pause for each step down to 0.
    QThread::msleep(FadePauseMs);
}
