#ifndef WNDALPHA_H
#define WNDALPHA_H

#include <QWidget>

namespace Ui {
class TfrmAlpha;
}

// Sets the main window's opacity and switches its transparency off and on. The opacity
// chosen here is kept as the text of lblAlpha, where the main window reads it back.
class TfrmAlpha : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmAlpha(QWidget *parent = nullptr);
    ~TfrmAlpha() override;

    Ui::TfrmAlpha *const ui;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void tkbAlphaChange();
    void chkIsAlphaClick();
    void btnOKClick();
};

extern TfrmAlpha *frmAlpha;

#endif // WNDALPHA_H
