#ifndef TEXT_H
#define TEXT_H

#include <QWidget>

namespace Ui {
class TfrmText;
}

// The text report of the record shown in the main window.
class TfrmText : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmText(QWidget *parent = nullptr);
    ~TfrmText() override;

    Ui::TfrmText *const ui;
};

extern TfrmText *frmText;

#endif // TEXT_H
