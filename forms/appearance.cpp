/*
 * Builds the fonts the windows share, each a list of families tried in order at 12 pixels, and
 * paints a widget's background in a single colour.
 */
#include "appearance.h"

#include <QPalette>
#include <QWidget>

namespace Appearance {

QFont windowFont()
{
    QFont font;
    font.setFamilies({ QStringLiteral("宋体"), QStringLiteral("SimSun"),
                       QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                       QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei") });
    font.setPixelSize(12);
    return font;
}

QFont codeFont()
{
    QFont font;
    font.setFamilies({ QStringLiteral("新宋体"), QStringLiteral("NSimSun"),
                       QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("WenQuanYi Micro Hei Mono"),
                       QStringLiteral("DejaVu Sans Mono") });
    // The monospace hint lets font matching fall back to a fixed-width face when none of the
    // listed families is installed.
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    return font;
}

void setBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without auto-fill the widget does not paint its Window colour, so the palette change alone
    // would not show.
    widget->setAutoFillBackground(true);
}

} // namespace Appearance
