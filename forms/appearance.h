#ifndef APPEARANCE_H
#define APPEARANCE_H

#include <QColor>
#include <QFont>

class QWidget;

// The look shared by the program's windows.
namespace Appearance {

inline const QColor SkyBlue(0xA6, 0xCA, 0xF0);
inline const QColor Silver(0xC0, 0xC0, 0xC0);
inline const QColor Gray(0x80, 0x80, 0x80);
inline const QColor ButtonFace(0xF0, 0xF0, 0xF0);
inline const QColor InactiveCaptionText(0xD4, 0xD0, 0xC8);
inline const QColor MenuHighlight(0x33, 0x99, 0xFF);

// "宋体" at 12 pixels, falling back to an installed CJK font.
QFont windowFont();

// The same size in a font whose Latin letters are all one width and Chinese characters two,
// for prototypes, examples and reports, where columns should line up.
QFont codeFont();

// Gives a widget a plain background of the colour.
void setBackground(QWidget *widget, const QColor &color);

} // namespace Appearance

#endif // APPEARANCE_H
