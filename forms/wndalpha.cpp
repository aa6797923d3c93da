#include "wndalpha.h"
#include "ui_wndalpha.h"

#include "appearance.h"

TfrmAlpha *frmAlpha = nullptr;

TfrmAlpha::TfrmAlpha(QWidget *parent) : QWidget(parent, Qt::Dialog), ui(new Ui::TfrmAlpha)
{
    if (!frmAlpha)
        frmAlpha = this;
    setFont(Appearance::windowFont());
    ui->setupUi(this);
}

TfrmAlpha::~TfrmAlpha()
{
    if (frmAlpha == this)
        frmAlpha = nullptr;
    delete ui;
}
