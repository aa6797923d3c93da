#ifndef WNDALPHA_H
#define WNDALPHA_H

#include <QWidget>

namespace Ui {
class TfrmAlpha;
}

// Sets the main window's opacity and switches its transparency off and on.
class TfrmAlpha : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmAlpha(QWidget *parent = nullptr);
    ~TfrmAlpha() override;

    Ui::TfrmAlpha *const ui;
};

extern TfrmAlpha *frmAlpha;

#endif // WNDALPHA_H
