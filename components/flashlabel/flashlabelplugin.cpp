/*
 * Describes TFlashLabel to Qt Designer: the name, group, texts and include file for the widget
 * box, an icon drawn at run time, and the XML of a new label. Its factory makes labels that stay
 * still on the form.
 */
#include "flashlabelplugin.h"

#include "flashlabel.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <iterator>

TFlashLabelPlugin::TFlashLabelPlugin(QObject *parent)
    : QObject(parent)
{
}

QString TFlashLabelPlugin::name() const
{
    return QStringLiteral("TFlashLabel");
}

QString TFlashLabelPlugin::group() const
{
    return QStringLiteral("Samples");
}

QString TFlashLabelPlugin::toolTip() const
{
    return QStringLiteral("闪烁标签");
}

QString TFlashLabelPlugin::whatsThis() const
{
    return QStringLiteral("按 FlashRate 毫秒的间隔交替隐藏和显示的标签；"
                          "设置 FlashLimit 后，每闪烁这么多次发出一次 OnLimitReached 信号。");
}

QString TFlashLabelPlugin::includeFile() const
{
    return QStringLiteral("flashlabel.h");
}

// A transparent 22 by 22 pixmap: a bold 16-pixel "A" in the left 15 pixels and an eight-point
// orange star centred on (18, 6).
QIcon TFlashLabelPlugin::icon() const
{
    // A letter with a small spark beside it.
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    painter.drawText(QRect(0, 2, 15, 20), Qt::AlignCenter, QStringLiteral("A"));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf0, 0xa0, 0x00));
    const QPointF spark[] = {{18, 0}, {19.5, 4.5}, {22, 6}, {19.5, 7.5},
                             {18, 12}, {16.5, 7.5}, {14, 6}, {16.5, 4.5}};
    painter.drawPolygon(spark, int(std::size(spark)));
    // The painter is ended before the pixmap is wrapped in the icon.
    painter.end();
    return QIcon(pixmap);
}

bool TFlashLabelPlugin::isContainer() const
{
    return false;
}

QString TFlashLabelPlugin::domXml() const
{
    // The object name and text that a label dropped on a form starts with.
    return QStringLiteral(
        "<ui language=\"c++\">\n"
        " <widget class=\"TFlashLabel\" name=\"flashLabel\">\n"
        "  <property name=\"text\">\n"
        "   <string>闪烁标签</string>\n"
        "  </property>\n"
        " </widget>\n"
        "</ui>\n");
}

QWidget *TFlashLabelPlugin::createWidget(QWidget *parent)
{
    auto *label = new TFlashLabel(parent);
    // Without design mode the label would blink on the form, since its constructor starts the
    // timer.
    label->setDesignMode(true);
    return label;
}

void TFlashLabelPlugin::initialize(QDesignerFormEditorInterface *)
{
    // Nothing to set up; the flag is what isInitialized() reports.
    m_initialized = true;
}
