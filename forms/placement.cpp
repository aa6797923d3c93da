#include "placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Placement {

static QMargins frameMargins(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

void centreOn(QWidget *window, const QWidget *over)
{
    QRect target;
    if (over)
        target = over->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        target = screen->availableGeometry();
    else
        return;

    // A window that has not been shown yet has no frame; guess it as wide as the frame of
    // the window it centres on.
    QMargins margins = frameMargins(window);
    if (margins.isNull() && over && !(window->windowFlags() & Qt::FramelessWindowHint))
        margins = frameMargins(over);
    QRect frame = QRect(QPoint(), window->size()).marginsAdded(margins);
    frame.moveCenter(target.center());
    window->move(frame.topLeft());
}

} // namespace Placement
