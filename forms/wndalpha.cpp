#include "wndalpha.h"
#include "ui_wndalpha.h"

#include "appearance.h"
#include "main.h"
#include "placement.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QWindow>

TfrmAlpha *frmAlpha = nullptr;

TfrmAlpha::TfrmAlpha(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      ui(new Ui::TfrmAlpha)
{
    if (!frmAlpha)
        frmAlpha = this;
    setFont(Appearance::windowFont());
    ui->setupUi(this);
    setFixedSize(366, 159);
    Appearance::setBackground(this, Appearance::ButtonFace);

    connect(ui->tkbAlpha, &QSlider::valueChanged, this, &TfrmAlpha::tkbAlphaChange);
    connect(ui->chkIsAlpha, &QCheckBox::toggled, this, &TfrmAlpha::chkIsAlphaClick);
    connect(ui->btnOK, &QPushButton::clicked, this, &TfrmAlpha::btnOKClick);
}

TfrmAlpha::~TfrmAlpha()
{
    if (frmAlpha == this)
        frmAlpha = nullptr;
    delete ui;
}

void TfrmAlpha::tkbAlphaChange()
{
    const int position = ui->tkbAlpha->value();
    ui->lblAlpha->setText(QString::number(position));
    // Without layering the main window stays opaque; it takes the value once layered again.
    if (frmMain)
        frmMain->SetAlpha(position);
}

void TfrmAlpha::chkIsAlphaClick()
{
    if (!frmMain)
        return;
    if (ui->chkIsAlpha->isChecked()) {
        frmMain->setLayered(true);
        frmMain->SetAlpha(ui->lblAlpha->text().toInt());
    } else {
        frmMain->setLayered(false);
    }
}

void TfrmAlpha::btnOKClick()
{
    close();
}

void TfrmAlpha::showEvent(QShowEvent *event)
{
    // Opens in the middle of the main window and stays in front of it.
    if (!event->spontaneous()) {
        Placement::centreOn(this, frmMain);
        if (frmMain && frmMain->windowHandle() && windowHandle())
            windowHandle()->setTransientParent(frmMain->windowHandle());
    }
    QWidget::showEvent(event);
}

void TfrmAlpha::keyPressEvent(QKeyEvent *event)
{
    // Enter runs the default button (the window closes at once, so the press needs no
    // animation); Escape closes the window as a dialog's does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ui->btnOK->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
