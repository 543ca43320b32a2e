/*
 * Lets widget listeners ask a Qt key event which key it carries. The named tests go through isKey,
 * which compares key() with one Qt key code, so they differ only in that constant. Modifiers are a
 * separate query, since a modifier held down with another key does not change what key() reports.
 */
#ifndef ORV_LUMEX_EVENT_XORVKEYEVENT_H
#define ORV_LUMEX_EVENT_XORVKEYEVENT_H

#include <orv/lumex/event/XOrvEvent.h>
#include <orv/lumex/lumex_export.h>

#include <QKeyEvent>
#include <QString>

namespace orv {

// A key press or release.
class ORV_LUMEX_EXPORT XOrvKeyEvent : public XOrvEvent<QWidget, QKeyEvent>
{
public:
    using XOrvEvent::XOrvEvent;

    int key() const;
    int modifiers() const;
    bool hasModifiers() const { return modifiers() != 0; }
    bool isKey(int k) const { return key() == k; }

    // Tests the key of this event, not a held modifier: for A pressed while Alt is down key() is
    // Qt::Key_A, so this is false. The Control and Shift tests below behave the same way.
    bool isKeyAlt() const { return isKey(Qt::Key_Alt); }
    bool isKeyControl() const { return isKey(Qt::Key_Control); }
    bool isKeyShift() const { return isKey(Qt::Key_Shift); }
    bool isKeyDelete() const { return isKey(Qt::Key_Delete); }
    bool isKeyInsert() const { return isKey(Qt::Key_Insert); }
    bool isKeyEscape() const { return isKey(Qt::Key_Escape); }
    // the main Return key, not the keypad's Enter
    bool isKeyReturn() const { return isKey(Qt::Key_Return); }
    bool isKeySpace() const { return isKey(Qt::Key_Space); }
    bool isKeyF1() const { return isKey(Qt::Key_F1); }
    bool isKeyUp() const { return isKey(Qt::Key_Up); }
    bool isKeyDown() const { return isKey(Qt::Key_Down); }
    bool isKeyLeft() const { return isKey(Qt::Key_Left); }
    bool isKeyRight() const { return isKey(Qt::Key_Right); }
    bool isKeyPageUp() const { return isKey(Qt::Key_PageUp); }
    bool isKeyPageDown() const { return isKey(Qt::Key_PageDown); }

    // the right Control key by its X11 scan code; false for a null event
    bool isControlKeyRight() const;

    // "key:<code>"
    QString toString() const;

private:
    const QKeyEvent* checked() const;
};

} // namespace orv

#endif
