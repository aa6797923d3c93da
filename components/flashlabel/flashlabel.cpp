#include "flashlabel.h"

#include <QPointer>
#include <QSizePolicy>
#include <QTimer>
#include <QtDebug>

TFlashLabel::TFlashLabel(QWidget *parent)
    : QLabel(parent),
      m_timer(new QTimer(this))
{
    // Hiding a widget normally gives its room in a layout to its neighbours; a blinking
    // label would make them jump back and forth.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);

    m_timer->setInterval(m_flashRate);
    connect(m_timer, &QTimer::timeout, this, &TFlashLabel::OnTimer);
    m_timer->start();
}

void TFlashLabel::SetFlashEnabled(bool value)
{
    m_flashEnabled = value;
    if (m_designMode)
        return;
    if (!value) {
        m_timer->stop();
        reveal();
    } else if (!m_timer->isActive()) {
        m_timer->start();
    }
}

void TFlashLabel::SetFlashRate(int value)
{
    if (value <= 0) {
        qWarning("TFlashLabel: FlashRate must be above 0 ms, %d ignored", value);
        return;
    }
    m_flashRate = value;
    m_timer->setInterval(value);
}

void TFlashLabel::SetFlashLimit(int value)
{
    m_flashLimit = value;
}

void TFlashLabel::setDesignMode(bool on)
{
    m_designMode = on;
    if (on) {
        m_timer->stop();
        reveal();
    } else {
        SetFlashEnabled(m_flashEnabled);
    }
}

void TFlashLabel::OnTimer()
{
    if (m_designMode) {
        m_timer->stop();
        return;
    }

    const bool appearing = isSwitchedOff();
    setVisible(appearing);

    if (m_flashLimit != 0 && appearing) {
        ++m_blinkCount;
        if (m_blinkCount >= m_flashLimit) {
            m_blinkCount = 0;
            LimitReached();
        }
    }
}

void TFlashLabel::LimitReached()
{
    bool stop = false;
    const QPointer<TFlashLabel> alive(this);
    emit OnLimitReached(this, &stop);
    if (!alive) // a handler deleted the label
        return;
    SetFlashEnabled(!stop);
}

bool TFlashLabel::isSwitchedOff() const
{
    // isVisible() is false for every child of a window that is not on screen yet, so it
    // cannot tell whether the label itself is off. isHidden() can, but it is also true for a
    // widget nobody has shown yet (a window, or a child added to a window already on
    // screen); only an explicit hide() counts as "off", so that stopping the blinking never
    // pops up a label that was not meant to be shown.
    return isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void TFlashLabel::reveal()
{
    if (isSwitchedOff())
        setVisible(true);
}
