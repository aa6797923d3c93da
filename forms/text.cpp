#include "text.h"
#include "ui_text.h"

#include "appearance.h"

TfrmText *frmText = nullptr;

TfrmText::TfrmText(QWidget *parent) : QWidget(parent, Qt::Window), ui(new Ui::TfrmText)
{
    if (!frmText)
        frmText = this;
    setFont(Appearance::windowFont());
    ui->setupUi(this);
}

TfrmText::~TfrmText()
{
    if (frmText == this)
        frmText = nullptr;
    delete ui;
}
