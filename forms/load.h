#ifndef LOAD_H
#define LOAD_H

#include <QDialog>

namespace Ui {
class TfrmAbout;
}

// The About window: a frameless grey card with the program's banner and credits. A click
// anywhere on it closes it.
class TfrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget *parent = nullptr);
    ~TfrmAbout() override;

    Ui::TfrmAbout *const ui;

public slots:
    void FormClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_pressed = false;
};

// The About window while it exists, otherwise null.
extern TfrmAbout *frmAbout;

#endif // LOAD_H
