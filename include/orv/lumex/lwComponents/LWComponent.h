/*
 * Base for controls that live inside one owner widget and are painted through an XPainter.
 * Yes-or-no state is packed into one int of bits behind the set_ and is_ methods, while geometry
 * sits in a single rectangle that layout fills in. Mouse handling starts with a collecting pass
 * that stacks up candidate components, each with its own copy of the event in local coordinates.
 * The parent pointer links components upwards into a tree, which path names and the root lookup
 * depend on.
 */
#ifndef ORV_LUMEX_LWCOMPONENTS_LWCOMPONENT_H
#define ORV_LUMEX_LWCOMPONENTS_LWCOMPONENT_H

#include <orv/NameAble.h>
#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>
#include <orv/lumex/lwComponents/LWMouseEvent.h>

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringRef>

#include <functional>

namespace orv {

class XPainter;

namespace LW {

class Panel;

// A control painted by its owner widget; not a QWidget.
class ORV_LUMEX_EXPORT Component : public NameAble
{
public:
    // Each value is its own bit, so states combine freely: a visible, selectable and selected
    // component holds 2 + 0x20 + 0x40 = 0x62. A new flag must take an unused bit.
    enum Flag {
        VISIBLE = 2,
        GROW_WIDTH = 4,
        GROW_HEIGHT = 8,
        HOOVER = 0x10,
        SELECTABLE = 0x20,
        SELECTED = 0x40,
    };

    Component();
    ~Component() override;
    // A copy would carry the parent pointer without being in that panel's list of children.
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The cast selects the const overload; a plain toString() call here would pick this same
    // function and recurse without end. Subclasses override the const one, and this forwards to it
    // virtually.
    QString toString() override { return static_cast<const Component*>(this)->toString(); }
    virtual QString toString() const;
    virtual bool isPanel() const { return false; }
    virtual bool eatsMouseEvents() const { return true; }
    virtual void do_layout(QSize extra);
    virtual QString type() const { return QStringLiteral("Component"); }
    virtual QSize prefSize() const;
    virtual void draw(XPainter& p);
    virtual void drawBorder(XPainter& p);
    // hit collection: push the components under the event's local position
    virtual void lw_mouse_action(HitStack& hits, const LWMouseEvent& ev);
    virtual void clicked();
    virtual QFont font() const;
    virtual QString text() const { return QString(); }
    // The base drops the text and text() returns a null string, so both can be called on a
    // component that has no text.
    virtual void setText(const QString&) {}
    virtual QRect bounding_rect_text() const;
    // Width, height and size come from the stored rectangle, which is 0 by 0 until one is set;
    // before layout, prefSize() is the one to ask.
    virtual int width() const { return rect.width(); }
    virtual int height() const { return rect.height(); }
    virtual QSize size() const { return rect.size(); }
    virtual void dump(unsigned indent, bool withQuery) const;
    virtual Component* from_tok(const QStringRef& tok);

    Component* setName(const QString& name);
    void setFont(const QFont& f) { fnt = f; }
    // These setters return Component*, so in a chain a call that exists only in a subclass has to
    // come first.
    Component* set_visible(bool on) { return setFlag(VISIBLE, on); }
    Component* set_can_grow_width(bool on) { return setFlag(GROW_WIDTH, on); }
    Component* set_can_grow_height(bool on) { return setFlag(GROW_HEIGHT, on); }
    Component* set_hoover(bool on) { return setFlag(HOOVER, on); }
    Component* set_selectable(bool on) { return setFlag(SELECTABLE, on); }
    Component* set_selected(bool on) { return setFlag(SELECTED, on); }
    bool is_visible() const { return flags & VISIBLE; }
    bool is_can_grow_width() const { return flags & GROW_WIDTH; }
    bool is_can_grow_height() const { return flags & GROW_HEIGHT; }
    bool is_hoover() const { return flags & HOOVER; }
    bool is_selectable() const { return flags & SELECTABLE; }
    bool is_selected() const { return flags & SELECTED; }
    int getFlags() const { return flags; }

    Component* setArgs(const QColor& background, const QColor& text, const QColor& border, Qt::PenStyle style);
    Component* setWBorder(int width);

    // "Type@name" or "Type"
    QString type_name() const;
    // "/Type@name/..." from the top-most ancestor down to this component
    QString createQuery() const;
    bool is_tok(const QStringRef& tok) const;
    bool is_type_name(const QString& type, const QString& name) const;
    // this component when it is a panel without parent, else the top-most panel ancestor
    Panel* root();

    Panel* parent() const { return par; }
    // Stores the pointer only: the panel's list of children is not touched, so the two sides must
    // be kept in step by the caller.
    void setParent(Panel* p) { par = p; }

    const QRect& getRect() const { return rect; }
    void setRect(const QRect& r) { rect = r; }

    static bool isDebug() { return atomicFlagDebug; }
    static void setDebug(bool on) { atomicFlagDebug = on; }

    XEventListener<std::function<void()>> listenerClicked;

    int insetLeft = 10;
    int insetTop = 10;
    int insetRight = 10;
    int insetBottom = 10;
    // The fourth number is alpha: 120 of 255 is about 47 percent opaque, so what lies behind
    // shines through.
    QColor colorBackground = QColor(222, 222, 222, 120);
    QColor colorHoover = QColor(222, 50, 50, 120);
    QColor colorText = Qt::black;
    QColor colorBorder = Qt::black;
    int wBorder = 1;
    Qt::PenStyle penStyleBorder = Qt::SolidLine;

    void setInsets(int left, int top, int right, int bottom);

protected:
    Component* setFlag(int bit, bool on);
    // pushes this component with the event made relative to its rectangle
    void push_self(HitStack& hits, const LWMouseEvent& ev, const char* who);
    // a point or pixel size above 5 counts as an own font
    static bool hasOwnSize(const QFont& f);

    // Starts with only the visible bit; growing, hover and selection are opt-in.
    int flags = VISIBLE;
    QRect rect;
    QFont fnt;

private:
    Panel* par = nullptr;
    static XAtomic<bool> atomicFlagDebug;
};

} // namespace LW
} // namespace orv

#endif
