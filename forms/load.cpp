#include "load.h"
#include "ui_load.h"

#include "appearance.h"
#include "placement.h"

#include <QMouseEvent>
#include <QShowEvent>

TfrmAbout *frmAbout = nullptr;

namespace {

const int BannerPixelSize = 27;

QFont bannerFont()
{
    QFont font;
    font.setFamilies({ QStringLiteral("Tahoma"), QStringLiteral("Verdana"),
                       QStringLiteral("DejaVu Sans") });
    font.setPixelSize(BannerPixelSize);
    font.setBold(true);
    return font;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui(new Ui::TfrmAbout)
{
    if (!frmAbout)
        frmAbout = this;
    setFont(Appearance::windowFont());
    ui->setupUi(this);
    setFixedSize(425, 320);
    Appearance::setBackground(this, Appearance::Gray);
    Appearance::setBackground(ui->Panel1, Appearance::Silver);
    ui->Panel1->setFont(bannerFont());

    // The banner and the credit lines take no clicks of their own: a click on them is a
    // click on the window.
    for (QWidget *part : { static_cast<QWidget *>(ui->Panel1), static_cast<QWidget *>(ui->Label1),
                           static_cast<QWidget *>(ui->Label2), static_cast<QWidget *>(ui->Label3) })
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

TfrmAbout::~TfrmAbout()
{
    if (frmAbout == this)
        frmAbout = nullptr;
    delete ui;
}

void TfrmAbout::FormClick()
{
    close();
}

void TfrmAbout::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TfrmAbout::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a left press and release on the window; a press dragged off it is none.
    const bool click = m_pressed && event->button() == Qt::LeftButton
            && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        FormClick();
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        Placement::centreOn(this, parentWidget() ? parentWidget()->window() : nullptr);
    QDialog::showEvent(event);
}
