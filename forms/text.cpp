#include "text.h"
#include "ui_text.h"

#include "appearance.h"
#include "dialogs.h"
#include "main.h"
#include "report.h"
#include "ui_main.h"

#include <QCoreApplication>
#include <QMenu>
#include <QShowEvent>
#include <QStandardPaths>

TfrmText *frmText = nullptr;

namespace {

const QSize ClientSize(553, 437);
// A tab in the report is as wide as this many spaces, as in the main window's example.
constexpr int TabWidthInSpaces = 4;

const QString SaveDialogTitle = QStringLiteral("保存TXT");
const QString SaveDialogFilter = QStringLiteral("文本文件(*.txt)");
const QString SaveDialogSuffix = QStringLiteral("txt");

} // namespace

TfrmText::TfrmText(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui(new Ui::TfrmText),
      RightMenu(new QMenu(this))
{
    if (!frmText)
        frmText = this;

    setFont(Appearance::windowFont());
    ui->setupUi(this);
    setFixedSize(ClientSize);
    Appearance::setBackground(this, Appearance::InactiveCaptionText);

    QPlainTextEdit *edit = ui->rcEditInfo;
    // Titles and values line up as they do in the saved file.
    edit->setFont(Appearance::codeFont());
    edit->setTabStopDistance(TabWidthInSpaces * edit->fontMetrics().horizontalAdvance(u' '));
    // The selection stays visible while another control has the focus.
    QPalette palette = edit->palette();
    for (QPalette::ColorRole role : { QPalette::Highlight, QPalette::HighlightedText })
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    edit->setPalette(palette);

    RightMenu->setObjectName(QStringLiteral("RightMenu"));
    RightMenu->addAction(ui->mnuCut);
    RightMenu->addAction(ui->mnuCopy);
    RightMenu->addAction(ui->mnuPaste);
    RightMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    RightMenu->addAction(ui->mnuAllSelect);

    connect(edit, &QPlainTextEdit::textChanged, this, &TfrmText::rcEditInfoChange);
    connect(edit, &QWidget::customContextMenuRequested, this, &TfrmText::RightMenuPopup);
    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmText::btnSaveClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmText::btnCloseClick);
    connect(ui->mnuCut, &QAction::triggered, this, &TfrmText::mnuCutClick);
    connect(ui->mnuCopy, &QAction::triggered, this, &TfrmText::mnuCopyClick);
    connect(ui->mnuPaste, &QAction::triggered, this, &TfrmText::mnuPasteClick);
    connect(ui->mnuAllSelect, &QAction::triggered, this, &TfrmText::mnuAllSelectClick);

    FormCreate();
}

TfrmText::~TfrmText()
{
    if (frmText == this)
        frmText = nullptr;
    delete ui;
}

void TfrmText::FormCreate()
{
    m_initialDir = Report::initialFolder(
        QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

Report::Record TfrmText::currentRecord()
{
    Report::Record record;
    if (!frmMain)
        return record;
    const Ui::TfrmMain *main = frmMain->ui;
    // The raw text of a memo keeps every character; its line breaks become the report's.
    auto memo = [](const QPlainTextEdit *edit) { return edit->document()->toRawText(); };
    record.name = { main->lblFuncName->text(), main->edtFuncName->text() };
    record.category = { main->lblCategory->text(), main->edtCategory->text() };
    record.prototype = { main->lblFunc->text(), memo(main->rcEditFunc) };
    record.purpose = { main->lblFunction->text(), memo(main->rcEditFunction) };
    record.header = { main->lblHeader->text(), main->edtHeader->text() };
    record.example = { main->lblExam->text(), memo(main->rcEditExam) };
    return record;
}

void TfrmText::showEvent(QShowEvent *event)
{
    // Coming back from the task bar is no new show: the text and its edits stay.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TfrmText::FormShow()
{
    if (!m_placed && frmMain) {
        QRect frame = frameGeometry();
        frame.moveCenter(frmMain->frameGeometry().center());
        move(frame.topLeft());
        m_placed = true;
    }

    const Report::Record record = currentRecord();
    setWindowTitle(Report::caption(record.name.value));
    ui->rcEditInfo->setPlainText(Report::compose(record));
    m_fileName = Report::proposedFileName(record.name.value);
}

QString TfrmText::reportText() const
{
    // The raw text keeps every character as typed (a no-break space stays one); its
    // paragraph and line separators are line breaks of the report.
    return ui->rcEditInfo->document()->toRawText();
}

void TfrmText::rcEditInfoChange()
{
    ui->lblCharCount->setText(QStringLiteral("总字节数:%1").arg(Report::byteCount(reportText())));
}

void TfrmText::btnSaveClick()
{
    const Dialogs::SaveFileRequest request{ SaveDialogTitle, SaveDialogFilter, SaveDialogSuffix,
                                            m_initialDir, m_fileName };
    const QString path = Dialogs::askSaveFileName(request, this);
    if (path.isEmpty())
        return;
    // Until the next show the dialog proposes the file just chosen, in its folder.
    m_fileName = path;
    QString error;
    if (!Report::save(path, reportText(), &error))
        Dialogs::showError(error, this);
}

void TfrmText::btnCloseClick()
{
    close();
}

void TfrmText::mnuCutClick()
{
    ui->rcEditInfo->cut();
}

void TfrmText::mnuCopyClick()
{
    ui->rcEditInfo->copy();
}

void TfrmText::mnuPasteClick()
{
    ui->rcEditInfo->paste();
}

void TfrmText::mnuAllSelectClick()
{
    ui->rcEditInfo->selectAll();
}

void TfrmText::RightMenuPopup(const QPoint &position)
{
    QPlainTextEdit *edit = ui->rcEditInfo;
    const bool selection = edit->textCursor().hasSelection();
    ui->mnuCut->setEnabled(selection && !edit->isReadOnly());
    ui->mnuCopy->setEnabled(selection);
    ui->mnuPaste->setEnabled(edit->canPaste());
    ui->mnuAllSelect->setEnabled(!edit->document()->isEmpty());
    RightMenu->popup(edit->viewport()->mapToGlobal(position));
}
