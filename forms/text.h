#ifndef TEXT_H
#define TEXT_H

#include <QWidget>

namespace Ui {
class TfrmText;
}

namespace Report {
struct Record;
}

class QMenu;

// The text report of the record shown in the main window: composed afresh each time the
// window is shown, editable, and saved as a text file.
class TfrmText : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmText(QWidget *parent = nullptr);
    ~TfrmText() override;

    // The folder the save dialog starts in, fixed when the window is made.
    QString initialDir() const { return m_initialDir; }
    // The file name the save dialog proposes: the name of the function shown, or the file
    // last chosen since the window was shown.
    QString fileName() const { return m_fileName; }

    // The report as the main window's labels and detail editors give it now.
    static Report::Record currentRecord();

    Ui::TfrmText *const ui;
    QMenu *const RightMenu;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void rcEditInfoChange();
    void btnSaveClick();
    void btnCloseClick();
    void mnuCutClick();
    void mnuCopyClick();
    void mnuPasteClick();
    void mnuAllSelectClick();
    void RightMenuPopup(const QPoint &position);

private:
    void FormCreate();
    void FormShow();
    QString reportText() const;

    QString m_initialDir;
    QString m_fileName;
    bool m_placed = false;
};

extern TfrmText *frmText;

#endif // TEXT_H
