#ifndef FLASHLABEL_H
#define FLASHLABEL_H

#include <QLabel>
#include <QtGlobal>

#if defined(ZORVIK_FLASHLABEL_LIBRARY)
#  define ZORVIK_FLASHLABEL_EXPORT Q_DECL_EXPORT
#else
#  define ZORVIK_FLASHLABEL_EXPORT Q_DECL_IMPORT
#endif

class QTimer;

// A label that blinks: every FlashRate milliseconds it hides itself or shows itself again.
// It starts blinking as soon as it is created.
//
// With FlashLimit above zero, every FlashLimit-th time the label reappears it emits
// OnLimitReached(); a handler connected directly may set *stop to true, and the label then
// stays visible and FlashEnabled turns false. Without a handler, or when no handler sets
// *stop, the count starts again and the label keeps blinking. The count is not reset when
// the limit changes, so lowering the limit below the current count fires the event on the
// next reappearance.
//
// While the label is being edited in Qt Designer (design mode) it never blinks; property
// changes are only stored.
//
// The label keeps its place in a layout while it is hidden, so the widgets around it do not
// move with every blink.
class ZORVIK_FLASHLABEL_EXPORT TFlashLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool FlashEnabled READ FlashEnabled WRITE SetFlashEnabled DESIGNABLE true)
    Q_PROPERTY(int FlashRate READ FlashRate WRITE SetFlashRate DESIGNABLE true)
    Q_PROPERTY(int FlashLimit READ FlashLimit WRITE SetFlashLimit DESIGNABLE true)

public:
    explicit TFlashLabel(QWidget *parent = nullptr);

    // Blinking on or off. Switching it off shows the label, so a stopped label is never
    // left hidden.
    bool FlashEnabled() const { return m_flashEnabled; }
    void SetFlashEnabled(bool value);

    // Milliseconds between two visibility changes. A value of 0 or below is refused with a
    // warning and the rate stays as it was.
    int FlashRate() const { return m_flashRate; }
    void SetFlashRate(int value);

    // Number of reappearances after which OnLimitReached() is emitted; 0 means no limit.
    // A negative limit fires on every reappearance.
    int FlashLimit() const { return m_flashLimit; }
    void SetFlashLimit(int value);

    // Design mode, switched on by the Qt Designer plugin: the timer stops and the label is
    // shown. Leaving design mode starts the timer again if FlashEnabled is true.
    bool isDesignMode() const { return m_designMode; }
    void setDesignMode(bool on);

signals:
    // Emitted when the label has reappeared FlashLimit times. *stop is false on entry; a
    // handler sets it to true to stop the blinking. The pointer is only valid during the
    // emission, so connect with a direct connection (the default within one thread).
    void OnLimitReached(TFlashLabel *sender, bool *stop);

public slots:
    // One tick of the timer: hides or shows the label and counts reappearances. Called by
    // the label's own timer; public so that the blinking can also be stepped by hand.
    void OnTimer();

protected:
    // Called when the limit is reached: emits OnLimitReached() and then keeps blinking
    // unless a handler asked to stop.
    virtual void LimitReached();

private:
    // True when the label has been hidden on purpose (by a blink or by hide()), as opposed
    // to not having been shown yet.
    bool isSwitchedOff() const;
    void reveal();

    bool m_flashEnabled = true;
    int m_flashRate = 800;
    int m_flashLimit = 0;
    int m_blinkCount = 0;
    bool m_designMode = false;
    QTimer *m_timer;
};

#endif // FLASHLABEL_H
