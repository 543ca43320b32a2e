/*
 * Groups components under one parent and leaves their arrangement to an exchangeable Layout. It
 * overrides the base's sizing, drawing, hit collection and dumping because a container has to
 * account for its children as well as itself. Descendants can be looked up by a whole path, by
 * tokens or by type and name.
 */
#ifndef ORV_LUMEX_LWCOMPONENTS_LWPANEL_H
#define ORV_LUMEX_LWCOMPONENTS_LWPANEL_H

#include <orv/lumex/lwComponents/LWComponent.h>
#include <orv/lumex/lwComponents/LWLayout.h>

#include <QMargins>

#include <vector>

namespace orv {

class XTokenizer;

namespace LW {

// A container of components with a layout; the children are not owned.
class ORV_LUMEX_EXPORT Panel : public Component
{
public:
    Panel();
    ~Panel() override;

    QString toString() const override;
    QString type() const override { return QStringLiteral("Panel"); }
    bool isPanel() const override { return true; }
    bool eatsMouseEvents() const override { return false; }
    void do_layout(QSize extra) override;
    QSize prefSize() const override;
    void draw(XPainter& p) override;
    void lw_mouse_action(HitStack& hits, const LWMouseEvent& ev) override;
    void dump(unsigned indent, bool withQuery) const override;
    Component* from_tok(const QStringRef& tok) override;

    Component* add(Component* c);
    // add() returns the base type; this returns the argument with its own type, so the caller can
    // go on using subclass members without a cast.
    template <typename T>
    T* addT(T* c)
    {
        add(c);
        return c;
    }
    Layout* setLayout(Layout* lay);
    Layout* setLayoutHorz(unsigned int distance, const QMargins& insets);
    Layout* setLayoutVert(unsigned int distance, const QMargins& insets);
    Panel* setArgs(Layout::TypeLayout type, unsigned int distance, const QMargins& insets);
    Panel* setArgs(const QMargins& insets);
    Panel* setArgs(const QString& name);
    void setDistance(unsigned int distance);
    Layout* layout() const { return lay; }

    // This is the live list, not a copy: adding a child during a walk can invalidate the
    // iterators.
    const std::vector<Component*>& children() const { return items; }
    int count_can_grow_width() const;
    int count_can_grow_height() const;
    bool isRoot() const { return parent() == nullptr; }

    // "/ContentPanel/Panel@info/Label"; "." is this panel
    Component* query(const QString& path);
    Component* fromTokens(XTokenizer& tok);
    Component* from_type_name(const QString& type, const QString& name);

private:
    // Null as long as no layout has been set, in which case layout() returns null too.
    Layout* lay = nullptr;
    std::vector<Component*> items;
};

} // namespace LW
} // namespace orv

#endif
