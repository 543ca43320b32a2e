/*
 * Holds the state and default behaviour shared by the lightweight components: rectangle, colours,
 * insets, flags, font, name and parent link. The parent link drives the upward walks: font() looks
 * for an inherited font, createQuery() builds a path and root() finds the topmost panel. Mouse
 * handling relies on push_self(), which records a component on the hit stack, and on clicked(),
 * which toggles the selection and then notifies listeners. The base versions of draw(), prefSize()
 * and do_layout() mostly log, as subclasses are expected to replace them.
 */
#include <orv/lumex/lwComponents/LWComponent.h>

#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/QtTextForms.h>
#include <orv/XPrint.h>
#include <orv/lumex/XPainter.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/lwComponents/LWPanel.h>

#include <QFontMetrics>

namespace orv {
namespace LW {

XAtomic<bool> Component::atomicFlagDebug(false);

Component::Component()
{
    // Size 5 marks a font that was not set: hasOwnSize() accepts only sizes above 5, so an
    // untouched component falls through to its ancestors in font().
    fnt.setPointSize(5);
}

Component::~Component() = default;

QString Component::toString() const
{
    return QStringLiteral("Component");
}

void Component::do_layout(QSize)
{
    logDebug("Component::do_layout, should not be here");
}

QSize Component::prefSize() const
{
    logDebug("Component::prefSize, overwrite me");
    return QSize(20, 20);
}

void Component::draw(XPainter& p)
{
    logDebug("Component::draw, overwrite me, rect:$", qt::toString(rect));
    p.drawXRect(rect, wBorder, colorBorder, Qt::SolidLine);
}

void Component::drawBorder(XPainter& p)
{
    if (wBorder <= 0)
        return;
    QPen pen(QBrush(colorBorder, Qt::SolidPattern), wBorder, penStyleBorder, Qt::SquareCap, Qt::BevelJoin);
    p.setPen(pen);
    p.drawRect(rect);
}

void Component::lw_mouse_action(HitStack&, const LWMouseEvent& ev)
{
    if (isDebug())
        logDebug(unsigned(qMax(0, ev.depth)), xprintF("Component::lw_mouse_action, lwEV:$", ev.toString()));
}

void Component::clicked()
{
    logDebug("Component::clicked, '$'", createQuery());
    // The selection flips before the listeners fire, so a callback such as the one installed by
    // GroupSelectable::add() already sees the new state.
    if (is_selectable())
        set_selected(!is_selected());
    listenerClicked.fire();
}

bool Component::hasOwnSize(const QFont& f)
{
    // QFont reports -1 for the unit that was not used to set the size, so both units have to be
    // tested.
    return f.pointSize() > 5 || f.pixelSize() > 5;
}

QFont Component::font() const
{
    if (hasOwnSize(fnt))
        return fnt;
    // The nearest ancestor with a font of its own wins; the monospaced font of size 14 is used
    // only when the whole chain has none.
    for (const Panel* p = par; p; p = p->parent()) {
        if (hasOwnSize(p->fnt))
            return p->fnt;
    }
    Logger::printToCout("Component::font, return standard mono font 14");
    return XTools::getMonoFont(14);
}

QRect Component::bounding_rect_text() const
{
    const QFontMetrics fm(font());
    const QString t = text();
    // The width is the advance, which includes the spacing around the glyphs, while the height
    // comes from the bounding rectangle of this particular text.
    return QRect(0, 0, fm.horizontalAdvance(t), fm.boundingRect(t).height());
}

void Component::dump(unsigned indent, bool withQuery) const
{
    if (withQuery)
        logDebug(indent, xprintF("$, '$'", toString(), createQuery()));
    else
        logDebug(indent, toString());
}

Component* Component::from_tok(const QStringRef& tok)
{
    logDebug("Component::from_tok, tok '$'", tok.toString());
    return nullptr;
}

Component* Component::setName(const QString& name)
{
    NameAble::setName(name);
    return this;
}

Component* Component::setFlag(int bit, bool on)
{
    if (on)
        flags |= bit;
    else
        flags &= ~bit;
    return this;
}

Component* Component::setArgs(const QColor& background, const QColor& text, const QColor& border, Qt::PenStyle style)
{
    colorBackground = background;
    colorText = text;
    colorBorder = border;
    penStyleBorder = style;
    return this;
}

Component* Component::setWBorder(int width)
{
    wBorder = width;
    return this;
}

void Component::setInsets(int left, int top, int right, int bottom)
{
    insetLeft = left;
    insetTop = top;
    insetRight = right;
    insetBottom = bottom;
}

void Component::push_self(HitStack& hits, const LWMouseEvent& ev, const char* who)
{
    if (isDebug())
        logDebug(unsigned(qMax(0, ev.depth)),
                 xprintF("$::lw_mouse_action,$@$,  lwEV:$", who, type(), getName(), ev.toString()));
    LWMouseEvent local(ev);
    local.localPos -= rect.topLeft();
    hits.push(Component_Event_Pair{this, local});
}

QString Component::type_name() const
{
    return hasName() ? type() + QLatin1Char('@') + getName() : type();
}

// Walks from this component up to the root and prepends each step. A component of type T named ok
// inside an unnamed root of type R gives "/R/T@ok", the form that Panel::query() resolves.
QString Component::createQuery() const
{
    QString path;
    for (const Component* c = this; c; c = c->parent())
        path.prepend(QLatin1Char('/') + c->type_name());
    return path;
}

bool Component::is_tok(const QStringRef& tok) const
{
    const int at = tok.indexOf(QLatin1Char('@'));
    const QString t = (at < 0 ? tok : tok.left(at)).toString();
    const QString n = at < 0 ? QString() : tok.mid(at + 1).toString();
    if (isDebug()) {
        if (at < 0)
            logDebug("Component::is_tok, '$'", t);
        else
            logDebug("Component::is_tok, '$@$'", t, n);
    }
    if (t != type())
        return false;
    // Without '@' the type alone decides. With '@' the name must be equal, so "T@" matches only an
    // unnamed T, whereas is_type_name() takes an empty name as a wildcard.
    return at < 0 || n == getName();
}

bool Component::is_type_name(const QString& t, const QString& n) const
{
    return t == type() && (n.isEmpty() || n == getName());
}

Panel* Component::root()
{
    // A component without a parent is its own root only if it is a panel, since the result is cast
    // to Panel; a detached leaf yields nullptr.
    if (!par)
        return isPanel() ? static_cast<Panel*>(this) : nullptr;
    Panel* top = par;
    while (top->parent())
        top = top->parent();
    return top;
}

} // namespace LW
} // namespace orv
