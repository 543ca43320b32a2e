/*
 * Groups components into a tree and passes layout, drawing, hit testing and dumping down to them.
 * Sizes and positions come from the attached Layout, so one must be set before prefSize() or
 * do_layout() is called. Children use coordinates relative to their panel's corner, and both
 * draw() and lw_mouse_action() shift by that corner on the way down. query() finds a component by
 * the kind of path that createQuery() produces, starting at the root of the tree.
 */
#include <orv/lumex/lwComponents/LWPanel.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XPrint.h>
#include <orv/XTokenizer.h>
#include <orv/lumex/XPainter.h>
#include <orv/lumex/lwComponents/LWLayoutHorz.h>
#include <orv/lumex/lwComponents/LWLayoutVert.h>

namespace orv {
namespace LW {

Panel::Panel()
{
    wBorder = 0;
    colorBackground = Qt::transparent;
}

Panel::~Panel()
{
    // The panel owns its layout; the components in items are not deleted here.
    delete lay;
}

QString Panel::toString() const
{
    return hasName() ? xprintF("Panel@$", getName()) : QStringLiteral("Panel");
}

void Panel::do_layout(QSize extra)
{
    if (!lay)
        ORV_FATAL_NULL("layout == NULL");
    lay->do_layout(extra);
}

QSize Panel::prefSize() const
{
    if (!lay)
        ORV_FATAL_NULL("layout == NULL");
    return lay->prefSize();
}

void Panel::draw(XPainter& p)
{
    // Later children are painted over earlier ones, which agrees with hit testing, where the last
    // one pushed ends on top.
    for (Component* c : items) {
        if (!c->is_visible())
            continue;
        p.save();
        if (c->isPanel()) {
            // The border uses the child's rectangle in this panel's coordinates, so it has to come
            // before the shift that the nested panel's children need. Other components draw with
            // their own rectangle and need no shift.
            c->drawBorder(p);
            p.translate(c->getRect().topLeft());
        }
        c->draw(p);
        p.restore();
    }
}

void Panel::lw_mouse_action(HitStack& hits, const LWMouseEvent& ev)
{
    if (isDebug())
        logDebug(unsigned(qMax(0, ev.depth)), xprintF("$@$::lw_mouse_action:$", type(), getName(), ev.toString()));
    // Pushed before the children, so the panel is the hit when none of them reports one.
    hits.push(Component_Event_Pair{this, ev});
    for (Component* c : items) {
        if (!c->getRect().contains(ev.localPos))
            continue;
        LWMouseEvent local(ev);
        // A nested panel compares its children with positions relative to its own corner: (50, 40)
        // inside a child at (30, 10) becomes (20, 30).
        local.localPos -= c->getRect().topLeft();
        local.depth += 4;
        hits.push(Component_Event_Pair{this, local});
        c->lw_mouse_action(hits, local);
    }
}

void Panel::dump(unsigned indent, bool withQuery) const
{
    Component::dump(indent, withQuery);
    for (const Component* c : items)
        c->dump(indent + 4, withQuery);
}

Component* Panel::add(Component* c)
{
    if (!c)
        ORV_FATAL_NULL("c == NULL");
    // The parent link is what font(), root() and createQuery() follow upwards.
    c->setParent(this);
    items.push_back(c);
    return c;
}

Layout* Panel::setLayout(Layout* layout)
{
    if (!layout)
        ORV_FATAL_NULL("lay == NULL");
    // Setting the current layout again must not delete it, as it is still used below.
    if (layout != lay)
        delete lay;
    lay = layout;
    // Without an owner, place() does nothing and preferred() returns an invalid size.
    lay->owner = this;
    return lay;
}

Layout* Panel::setLayoutHorz(unsigned int distance, const QMargins& insets)
{
    // Insets belong to the panel, not to the layout, so they survive a change of layout.
    setArgs(insets);
    auto* layout = new LayoutHorz;
    layout->distance = distance;
    return setLayout(layout);
}

Layout* Panel::setLayoutVert(unsigned int distance, const QMargins& insets)
{
    setArgs(insets);
    auto* layout = new LayoutVert;
    layout->distance = distance;
    return setLayout(layout);
}

Panel* Panel::setArgs(Layout::TypeLayout type, unsigned int distance, const QMargins& insets)
{
    switch (type) {
    case Layout::HORIZONTAL:
        setLayoutHorz(distance, insets);
        break;
    case Layout::VERTICAL:
        setLayoutVert(distance, insets);
        break;
    default:
        // For an unsupported type the insets still take effect, but the existing layout stays as
        // it is.
        setArgs(insets);
        logError("Panel::setArgs, layout <$>  not supported", int(type));
        break;
    }
    return this;
}

Panel* Panel::setArgs(const QMargins& insets)
{
    setInsets(insets.left(), insets.top(), insets.right(), insets.bottom());
    return this;
}

Panel* Panel::setArgs(const QString& name)
{
    setName(name);
    return this;
}

void Panel::setDistance(unsigned int distance)
{
    if (!lay)
        ORV_FATAL_NULL("layout == NULL");
    lay->distance = distance;
}

// Counts through all levels: a growing panel with two growing children yields 3. A hidden panel is
// skipped together with everything inside it.
int Panel::count_can_grow_width() const
{
    int n = 0;
    for (const Component* c : items) {
        if (!c->is_visible())
            continue;
        if (c->is_can_grow_width())
            ++n;
        if (c->isPanel())
            n += static_cast<const Panel*>(c)->count_can_grow_width();
    }
    return n;
}

int Panel::count_can_grow_height() const
{
    int n = 0;
    for (const Component* c : items) {
        if (!c->is_visible())
            continue;
        if (c->is_can_grow_height())
            ++n;
        if (c->isPanel())
            n += static_cast<const Panel*>(c)->count_can_grow_height();
    }
    return n;
}

Component* Panel::query(const QString& path)
{
    if (isDebug())
        logDebug("Panel::query, query: '$'", path);
    if (path.isEmpty())
        return nullptr;
    if (path == QLatin1String("."))
        return this;
    XTokenizer tok(path, QStringLiteral("/"), true, false);
    return fromTokens(tok);
}

// Resolves from root(), whichever panel was asked. For "/R/T@ok" the first slash is required, R
// must match the root itself, and T@ok is then looked up among the root's direct children. A lone
// "/" returns the root.
Component* Panel::fromTokens(XTokenizer& tok)
{
    if (!tok.hasMoreToken() || tok.nextToken() != QLatin1String("/")) {
        logError("Panel::fromTokens, relative queries actually not supported");
        return nullptr;
    }
    Component* c = root();
    if (!c)
        ORV_FATAL_NULL("c == NULL");
    if (!tok.hasMoreToken())
        return c;
    if (!c->is_tok(tok.nextToken()))
        return nullptr;
    while (tok.hasMoreToken()) {
        const QStringRef& t = tok.nextToken();
        if (t == QLatin1String("/"))
            continue;
        logDebug(4u, xprintF("'$'", t.toString()));
        // Each token descends one level. Component::from_tok() returns nullptr, so a path that
        // continues below a plain component finds nothing.
        c = c->from_tok(t);
        if (!c)
            return nullptr;
    }
    return c;
}

Component* Panel::from_tok(const QStringRef& tok)
{
    const int at = tok.indexOf(QLatin1Char('@'));
    const QString t = (at < 0 ? tok : tok.left(at)).toString();
    const QString n = at < 0 ? QString() : tok.mid(at + 1).toString();
    return from_type_name(t, n);
}

Component* Panel::from_type_name(const QString& t, const QString& n)
{
    // The first match in insertion order wins, so siblings of the same type need distinct names to
    // be reachable.
    for (Component* c : items) {
        if (c->is_type_name(t, n))
            return c;
    }
    return nullptr;
}

} // namespace LW
} // namespace orv
