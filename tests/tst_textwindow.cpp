// The text report window: what it shows for the record of the main window, its live byte
// count, the clipboard commands, and saving through the save dialog.

#include "dialogs.h"
#include "fixture.h"
#include "main.h"
#include "sharedquery.h"
#include "text.h"
#include "ui_main.h"
#include "ui_text.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QtTest>

namespace {

// Tests the text report window TfrmText as the main window's text button fills it: the composed
// report for the current detail record, the byte-count caption that follows every edit, the
// context-menu clipboard commands, and saving through the save-file dialog. Each test builds a
// Program, so the fixture database exists before the main window and the report window comes last.
// init replaces the error and save dialogs with hooks: the save hook records each request and
// returns m_chosenFile, where an empty result acts as a cancelled dialog. Expected reports are
// compared as whole strings, with byte counts taken from their saved form. Field values begin in
// one column: the three-character label gets two more spaces than the four-character ones.
const QString FopenReport = QStringLiteral(
    "函数名称:    fopen\n"
    "\n"
    "函数分类:    文件操作\n"
    "\n"
    "函数原型:    FILE *fopen(const char * restrict filename, const char * restrict mode);\n"
    "\n"
    "函数功能:    打开文件，返回文件指针。\n"
    "\n"
    "头文件:      stdio.h\n"
    "\n"
    "使用示例:\n"
    "#include <stdio.h>\n"
    "int main(void)\n"
    "{\n"
    "\tFILE *f = fopen(\"a.txt\", \"r\");\n"
    "\treturn f == NULL;\n"
    "}");
// Its bytes in the report file: GB18030, CR LF.
constexpr int FopenReportBytes = 305;

// Report composed when no detail record is open: every label is present and every value is empty.
const QString EmptyReport = QStringLiteral(
    "函数名称:    \n\n函数分类:    \n\n函数原型:    \n\n函数功能:    \n\n头文件:      \n\n使用示例:");
// The empty report's saved size; byteCountFollowsEdits adds each typed text's bytes to it.
constexpr int EmptyReportBytes = 94;

// Fixture rows plus "multi", whose prototype, purpose and example contain LF, CR LF and a tab, so
// line breaks inside values can be checked.
QVector<FixtureRow> rows()
{
    QVector<FixtureRow> result = standardRows();
    result.append({ QStringLiteral("multi"), 2, QStringLiteral("multi.h"),
                    QStringLiteral("int a(void);\nint b(void);"), QStringLiteral("第一行\r\n第二行"),
                    QStringLiteral("x\n\ty") });
    return result;
}

// Closes the detail query first, so the helper can switch from one record to another within a
// single test.
void openDetail(TfrmMain &main, const QString &name)
{
    main.adoKeep->Close();
    main.adoKeep->setStatement(Statements::detail(name));
    main.adoKeep->Open();
}

QString countCaption(int bytes)
{
    // Builds the caption as the report window shows it, for comparison with lblCharCount.
    return QStringLiteral("总字节数:%1").arg(bytes);
}

// A working folder with the fixture database in it.
struct FixtureFolder : ScopedWorkingDir
{
    FixtureFolder() { writeFixture(file(QStringLiteral("Functions.mdb")), standardCategories(), rows()); }
};

// The database, the main window and the report window of one test, made in that order.
struct Program
{
    // Members are constructed in declaration order: fixture, then main window, then report window;
    // they are destroyed in reverse.
    FixtureFolder dir;
    TfrmMain main;
    TfrmText text;
};

} // namespace

class TestTextWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowLayout();
    void reportForRecord();
    void reportWithoutRecord();
    void multiLineRecord();
    void recomposeReplacesEdits();
    void byteCountFollowsEdits_data();
    void byteCountFollowsEdits();
    void clipboardCommands();
    void menuFollowsSelection();
    void closeKeepsReport();
    void saveThroughDialog();
    void cancelledSave();
    void failedSaveKeepsText_data();
    void failedSaveKeepsText();
    void saveDialog_data();
    void saveDialog();

private:
    QStringList m_errors;
    // Every save-dialog request the window made during the test, in order.
    QList<Dialogs::SaveFileRequest> m_requests;
    // What the save hook answers; left empty it reports a cancelled dialog.
    QString m_chosenFile;
};

void TestTextWindow::init()
{
    m_errors.clear();
    m_requests.clear();
    m_chosenFile.clear();
    Dialogs::setErrorHook([this](const QString &text) { m_errors << text; });
    // Instead of showing a dialog, the hook records the request and returns the chosen file.
    Dialogs::setSaveFileHook([this](const Dialogs::SaveFileRequest &request) {
        m_requests << request;
        return m_chosenFile;
    });
}

void TestTextWindow::cleanup()
{
    Dialogs::setErrorHook(nullptr);
    Dialogs::setSaveFileHook(nullptr);
}

void TestTextWindow::windowLayout()
{
    Program program;
    TfrmText &text = program.text;
    // The global frmText points at this report window once it exists.
    QCOMPARE(frmText, &text);
    QVERIFY(text.isHidden());
    QCOMPARE(text.size(), QSize(553, 437));
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(text.minimumSize(), text.maximumSize());
    QVERIFY(!(text.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(text.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(text.palette().color(QPalette::Window), QColor(0xD4, 0xD0, 0xC8));

    QCOMPARE(text.ui->rcEditInfo->geometry(), QRect(8, 8, 537, 353));
    QCOMPARE(text.ui->lblCharCount->pos(), QPoint(8, 368));
    QCOMPARE(text.ui->lblCharCount->text(), QStringLiteral("lblCharCount"));
    QCOMPARE(text.ui->btnSave->geometry(), QRect(187, 392, 75, 25));
    QCOMPARE(text.ui->btnSave->text(), QStringLiteral("保存TXT..."));
    QCOMPARE(text.ui->btnClose->geometry(), QRect(291, 392, 75, 25));
    QCOMPARE(text.ui->btnClose->text(), QStringLiteral("关闭(&X)"));
    QVERIFY(text.ui->btnClose->isDefault());

    QPlainTextEdit *edit = text.ui->rcEditInfo;
    QCOMPARE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!edit->tabChangesFocus());
    QVERIFY(!edit->isReadOnly());
    QCOMPARE(edit->contextMenuPolicy(), Qt::CustomContextMenu);
    // The selection highlight stays the same when the window loses focus.
    QCOMPARE(edit->palette().color(QPalette::Inactive, QPalette::Highlight),
             edit->palette().color(QPalette::Active, QPalette::Highlight));

    // Tab order: the text, Close, Save.
    QList<QWidget *> order;
    const QList<QWidget *> stops{ edit, text.ui->btnClose, text.ui->btnSave };
    // Walks the focus chain from the text editor, recording each stop the first time it is
    // reached, until all three are found.
    for (QWidget *w = edit; order.size() < stops.size(); w = w->nextInFocusChain()) {
        if (stops.contains(w) && !order.contains(w))
            order << w;
    }
    QCOMPARE(order, stops);

    QStringList items;
    for (QAction *action : text.RightMenu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items, (QStringList{ QStringLiteral("剪切(&Cut)"), QStringLiteral("复制(C&opy)"),
                                  QStringLiteral("粘贴(&Paste)"), QStringLiteral("-"),
                                  QStringLiteral("全选(&All Select)") }));
    QVERIFY(m_errors.isEmpty());
}

void TestTextWindow::reportForRecord()
{
    Program program;
    openDetail(program.main, QStringLiteral("fopen"));
    program.main.ui->btnText->click();

    TfrmText &text = program.text;
    QVERIFY(text.isVisible());
    QCOMPARE(text.windowTitle(), QStringLiteral("函数信息 - [fopen]"));
    QCOMPARE(text.ui->rcEditInfo->toPlainText(), FopenReport);
    QCOMPARE(text.ui->lblCharCount->text(), countCaption(FopenReportBytes));
    QCOMPARE(text.fileName(), QStringLiteral("fopen"));
    // Shown over the middle of the main window.
    QCOMPARE(text.frameGeometry().center(), program.main.frameGeometry().center());
    QVERIFY(m_errors.isEmpty());
}

void TestTextWindow::reportWithoutRecord()
{
    Program program;
    program.main.ui->btnText->click();

    TfrmText &text = program.text;
    QCOMPARE(text.windowTitle(), QStringLiteral("函数信息 - []"));
    QCOMPARE(text.ui->rcEditInfo->toPlainText(), EmptyReport);
    QCOMPARE(text.ui->lblCharCount->text(), countCaption(EmptyReportBytes));
    // With no record there is no name to propose for saving.
    QCOMPARE(text.fileName(), QString());
}

void TestTextWindow::multiLineRecord()
{
    Program program;
    openDetail(program.main, QStringLiteral("multi"));
    program.main.ui->btnText->click();

    // The purpose's CR LF turns into a single line break, so every value line appears once.
    const QStringList lines = program.text.ui->rcEditInfo->toPlainText().split(u'\n');
    QCOMPARE(lines, (QStringList{ QStringLiteral("函数名称:    multi"), QString(),
                                  QStringLiteral("函数分类:    字符串处理"), QString(),
                                  QStringLiteral("函数原型:    int a(void);"), QStringLiteral("int b(void);"),
                                  QString(), QStringLiteral("函数功能:    第一行"), QStringLiteral("第二行"),
                                  QString(), QStringLiteral("头文件:      multi.h"), QString(),
                                  QStringLiteral("使用示例:"), QStringLiteral("x"), QStringLiteral("\ty") }));
    QCOMPARE(program.text.ui->lblCharCount->text(), countCaption(163));
}

void TestTextWindow::recomposeReplacesEdits()
{
    Program program;
    openDetail(program.main, QStringLiteral("fopen"));
    QPushButton *btnText = program.main.ui->btnText;
    QPlainTextEdit *edit = program.text.ui->rcEditInfo;
    btnText->click();
    edit->selectAll();
    edit->insertPlainText(QStringLiteral("用户的修改"));
    // The replacement has five Chinese characters at two bytes each, so 10 bytes.
    QCOMPARE(program.text.ui->lblCharCount->text(), countCaption(10));

    // Pressed again while the window is open: the edits give way to a fresh report.
    btnText->click();
    QVERIFY(program.text.isVisible());
    QCOMPARE(edit->toPlainText(), FopenReport);
    QCOMPARE(program.text.ui->lblCharCount->text(), countCaption(FopenReportBytes));

    // Another record, with edits made in the main window, is what the next report shows.
    openDetail(program.main, QStringLiteral("strlen"));
    // The read-only box is toggled before the main window's purpose editor is changed.
    program.main.ui->chkReadOnly->click();
    program.main.ui->rcEditFunction->setPlainText(QStringLiteral("计算长度。"));
    btnText->click();
    QCOMPARE(program.text.windowTitle(), QStringLiteral("函数信息 - [strlen]"));
    QCOMPARE(program.text.fileName(), QStringLiteral("strlen"));
    // The report takes the purpose from the main window's editor, not from the stored record.
    QVERIFY(edit->toPlainText().contains(QStringLiteral("\n函数功能:    计算长度。\n")));
}

void TestTextWindow::byteCountFollowsEdits_data()
{
    QTest::addColumn<QString>("typed");
    // Bytes the typed text adds to the saved size, per character class.
    QTest::addColumn<int>("added");

    QTest::newRow("Latin letter") << QStringLiteral("a") << 1;
    QTest::newRow("Chinese character") << QStringLiteral("中") << 2;
    QTest::newRow("tab") << QStringLiteral("\t") << 1;
    // A line break is saved as CR LF, hence two bytes; the line separator counts the same.
    QTest::newRow("line break") << QStringLiteral("\n") << 2;
    QTest::newRow("line separator") << QStringLiteral("\u2028") << 2;
    // Characters that need a four-byte sequence in GB18030 add 4.
    QTest::newRow("emoji") << QStringLiteral("😀") << 4;
    QTest::newRow("copyright sign") << QStringLiteral("©") << 4;
    QTest::newRow("no-break space") << QStringLiteral("\u00a0") << 4;
}

void TestTextWindow::byteCountFollowsEdits()
{
    QFETCH(QString, typed);
    QFETCH(int, added);
    Program program;
    program.main.ui->btnText->click();
    QPlainTextEdit *edit = program.text.ui->rcEditInfo;
    edit->moveCursor(QTextCursor::End);
    edit->insertPlainText(typed);
    QCOMPARE(program.text.ui->lblCharCount->text(), countCaption(EmptyReportBytes + added));

    // An empty editor counts zero bytes, with no report labels left.
    edit->clear();
    QCOMPARE(program.text.ui->lblCharCount->text(), countCaption(0));
}

void TestTextWindow::clipboardCommands()
{
    Program program;
    openDetail(program.main, QStringLiteral("fopen"));
    program.main.ui->btnText->click();
    TfrmText &text = program.text;
    QPlainTextEdit *edit = text.ui->rcEditInfo;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Clears the clipboard, so what the copy command puts there is what is compared.
    clipboard->clear();

    text.ui->mnuAllSelect->trigger();
    QCOMPARE(edit->textCursor().selectedText().size(), FopenReport.size());
    text.ui->mnuCopy->trigger();
    QCOMPARE(clipboard->text(), FopenReport);
    QCOMPARE(edit->toPlainText(), FopenReport);

    edit->moveCursor(QTextCursor::End);
    text.ui->mnuPaste->trigger();
    // Pasting at the end appends a second copy, and the caption doubles.
    QCOMPARE(edit->toPlainText(), FopenReport + FopenReport);
    QCOMPARE(text.ui->lblCharCount->text(), countCaption(2 * FopenReportBytes));

    text.ui->mnuAllSelect->trigger();
    text.ui->mnuCut->trigger();
    QVERIFY(edit->toPlainText().isEmpty());
    // Cutting removes everything but leaves the cut text on the clipboard.
    QCOMPARE(clipboard->text(), FopenReport + FopenReport);
    QCOMPARE(text.ui->lblCharCount->text(), countCaption(0));
}

void TestTextWindow::menuFollowsSelection()
{
    Program program;
    program.main.ui->btnText->click();
    TfrmText &text = program.text;
    QPlainTextEdit *edit = text.ui->rcEditInfo;
    // A non-empty clipboard makes the paste item enabled even without a selection.
    QGuiApplication::clipboard()->setText(QStringLiteral("剪贴板"));

    edit->moveCursor(QTextCursor::End);
    // Emitting the signal directly opens the menu without a real right click.
    emit edit->customContextMenuRequested(QPoint(10, 10));
    QVERIFY(text.RightMenu->isVisible());
    // With only a cursor and no selection, cut and copy are disabled.
    QVERIFY(!text.ui->mnuCut->isEnabled());
    QVERIFY(!text.ui->mnuCopy->isEnabled());
    QVERIFY(text.ui->mnuPaste->isEnabled());
    QVERIFY(text.ui->mnuAllSelect->isEnabled());
    text.RightMenu->close();

    edit->selectAll();
    emit edit->customContextMenuRequested(QPoint(10, 10));
    QVERIFY(text.ui->mnuCut->isEnabled());
    QVERIFY(text.ui->mnuCopy->isEnabled());
    text.RightMenu->close();
}

void TestTextWindow::closeKeepsReport()
{
    Program program;
    openDetail(program.main, QStringLiteral("fopen"));
    program.main.ui->btnText->click();
    program.text.ui->rcEditInfo->appendPlainText(QStringLiteral("备注"));
    const QString edited = program.text.ui->rcEditInfo->toPlainText();

    // Close hides the window but keeps its text and the window object.
    program.text.ui->btnClose->click();
    QVERIFY(program.text.isHidden());
    QCOMPARE(program.text.ui->rcEditInfo->toPlainText(), edited);
    QVERIFY(frmText == &program.text);
}

void TestTextWindow::saveThroughDialog()
{
    Program program;
    openDetail(program.main, QStringLiteral("fopen"));
    program.main.ui->btnText->click();
    TfrmText &text = program.text;
    // What the user changed in the window is what is saved.
    text.ui->rcEditInfo->moveCursor(QTextCursor::End);
    // These add 2 + 4 + 4 bytes: CR LF for the line break and four bytes for each symbol.
    text.ui->rcEditInfo->insertPlainText(QStringLiteral("\n©😀"));

    m_chosenFile = program.dir.file(QStringLiteral("fopen.txt"));
    text.ui->btnSave->click();

    QCOMPARE(m_requests.size(), 1);
    const Dialogs::SaveFileRequest &request = m_requests.first();
    QCOMPARE(request.title, QStringLiteral("保存TXT"));
    QCOMPARE(request.nameFilter, QStringLiteral("文本文件(*.txt)"));
    QCOMPARE(request.defaultSuffix, QStringLiteral("txt"));
    QCOMPARE(request.fileName, QStringLiteral("fopen"));
    // The test program's own folder can be written to, so the dialog starts there.
    QCOMPARE(request.folder, QCoreApplication::applicationDirPath());
    QCOMPARE(text.initialDir(), QCoreApplication::applicationDirPath());

    const QByteArray bytes = fileBytes(m_chosenFile);
    // The file holds the report plus the added 2 + 8 bytes, so the edited text is what gets
    // written.
    QCOMPARE(bytes.size(), FopenReportBytes + 2 + 8);
    // The file starts with the first two report lines as encoded text, each ending in CR LF.
    QVERIFY(bytes.startsWith("\xba\xaf\xca\xfd\xc3\xfb\xb3\xc6:    fopen\r\n\r\n"
                             "\xba\xaf\xca\xfd\xb7\xd6\xc0\xe0:    \xce\xc4\xbc\xfe\xb2\xd9\xd7\xf7\r\n"));
    // The file ends with the example's closing brace, the CR LF from the inserted break and eight
    // bytes for the two symbols, with no trailing line break.
    QVERIFY(bytes.endsWith("\treturn f == NULL;\r\n}\r\n\x81\x30\x84\x38\x94\x39\xfc\x36"));
    // Every LF is part of a CR LF pair and so is every CR, so the file has no bare line ends.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    // After saving, the caption equals the file's real size.
    QCOMPARE(text.ui->lblCharCount->text(), countCaption(bytes.size()));
    QVERIFY(m_errors.isEmpty());

    // Saving again proposes the file just saved; showing anew proposes the function's name.
    m_chosenFile.clear();
    text.ui->btnSave->click();
    QCOMPARE(m_requests.size(), 2);
    // The second request proposes the full path just saved.
    QCOMPARE(m_requests.at(1).fileName, program.dir.file(QStringLiteral("fopen.txt")));
    program.main.ui->btnText->click();
    // Showing the report again resets the proposed name to the function's name.
    QCOMPARE(text.fileName(), QStringLiteral("fopen"));
}

void TestTextWindow::cancelledSave()
{
    Program program;
    program.main.ui->btnText->click();
    const QStringList before = QDir(program.dir.path()).entryList(QDir::Files);
    program.text.ui->btnSave->click();
    QCOMPARE(m_requests.size(), 1);
    // With no record the save dialog proposes an empty name.
    QCOMPARE(m_requests.first().fileName, QString());
    // Cancelling leaves the folder's files as they were.
    QCOMPARE(QDir(program.dir.path()).entryList(QDir::Files), before);
    QVERIFY(m_errors.isEmpty());
}

void TestTextWindow::failedSaveKeepsText_data()
{
    QTest::addColumn<QString>("target");

    // An existing folder as target cannot be opened as a file, and a missing parent folder is not
    // created.
    QTest::newRow("a folder") << QStringLiteral("reports");
    QTest::newRow("a missing folder") << QStringLiteral("missing/fopen.txt");
}

void TestTextWindow::failedSaveKeepsText()
{
    QFETCH(QString, target);
    Program program;
    QVERIFY(QDir(program.dir.path()).mkpath(QStringLiteral("reports")));
    openDetail(program.main, QStringLiteral("fopen"));
    program.main.ui->btnText->click();
    program.text.ui->rcEditInfo->appendPlainText(QStringLiteral("还没保存的修改"));
    const QString edited = program.text.ui->rcEditInfo->toPlainText();

    m_chosenFile = program.dir.file(target);
    program.text.ui->btnSave->click();

    // A failed save raises exactly one error dialog and leaves the text and the window as they
    // were.
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().startsWith(QStringLiteral("无法保存文件")), qPrintable(m_errors.first()));
    QCOMPARE(program.text.ui->rcEditInfo->toPlainText(), edited);
    QVERIFY(program.text.isVisible());
    QVERIFY(QDir(program.dir.file(QStringLiteral("reports"))).isEmpty());
    QVERIFY(!QFile::exists(program.dir.file(QStringLiteral("missing"))));
}

void TestTextWindow::saveDialog_data()
{
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("name without extension") << QStringLiteral("fopen") << QStringLiteral("fopen.txt");
    QTest::newRow("name with extension") << QStringLiteral("fopen.txt") << QStringLiteral("fopen.txt");
}

void TestTextWindow::saveDialog()
{
    QFETCH(QString, proposed);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QFileDialog dialog;
    // A non-native dialog keeps its settings readable and can be accepted without user input.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialogs::setUpSaveDialog(dialog, { QStringLiteral("保存TXT"), QStringLiteral("文本文件(*.txt)"),
                                       QStringLiteral("txt"), dir.path(), proposed });
    QCOMPARE(dialog.windowTitle(), QStringLiteral("保存TXT"));
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog.nameFilters(), QStringList{ QStringLiteral("文本文件(*.txt)") });
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("txt"));
    // Overwriting an existing file still asks for confirmation.
    QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());

    // Accepting the proposed name as it stands.
    static_cast<QDialog &>(dialog).accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedFiles().size(), 1);
    QCOMPARE(QFileInfo(dialog.selectedFiles().first()).fileName(), chosen);
    // The chosen file lies in the folder that was set up for the dialog.
    QCOMPARE(QFileInfo(QFileInfo(dialog.selectedFiles().first()).absolutePath()).canonicalFilePath(),
             QDir(dir.path()).canonicalPath());
}

// Runs every private slot of TestTextWindow, with init and cleanup around each.
QTEST_MAIN(TestTextWindow)
#include "tst_textwindow.moc"
