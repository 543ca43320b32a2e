#ifndef ORV_LUMEX_XMLCOMPONENT_XRENDERERLINE_H
#define ORV_LUMEX_XMLCOMPONENT_XRENDERERLINE_H

#include <orv/lumex/lumex_export.h>
#include <orv/lumex/xmlComponent/ModelXMLFlatNodes.h>

#include <QIcon>
#include <QPoint>
#include <QRect>

#include <functional>

namespace orv {

class XMLTreeComponent;
class XPainter;

// Decorates the text of a painted line (called before sign and text are drawn).
class ORV_LUMEX_EXPORT HighLighter
{
public:
    virtual void highLight(XPainter& painter, const QString& text, const QRect& line) = 0;
    virtual ~HighLighter();
};

// Picks an icon per node; a null icon keeps the type icon.
class ORV_LUMEX_EXPORT IconMapper
{
public:
    virtual QIcon iconFor(const XNode* node) = 0;

protected:
    ~IconMapper() = default;
};

// 0 for the first line of the document, 1 for every other line
enum LinePos { LINE_POS_FIRST = 0, LINE_POS_OTHER = 1 };

using IconRenderer = std::function<void(XPainter&, FLAT_NODE_STATE, const XNode*, const QIcon&, const QPoint&)>;

// Paints one visible line of the tree: highlight, sign, icon and text.
class ORV_LUMEX_EXPORT XRendererLine
{
public:
    explicit XRendererLine(XMLTreeComponent* component);
    XRendererLine(const XRendererLine&) = default;
    XRendererLine& operator=(const XRendererLine&) = default;
    virtual ~XRendererLine();
    virtual void drawLine(XPainter& painter, const QRect& client, const QRect& line, const QPoint& mouse, LinePos pos,
                          int index);

    // the 16 x 16 icon, crossed out in red when disabled and in blue when not visible
    static void standardIconRenderer(XPainter& painter, FLAT_NODE_STATE state, const XNode* node, const QIcon& icon,
                                     const QPoint& point);

    void setIconRenderer(const IconRenderer& renderer) { m_iconRenderer = renderer; }
    void setHighLighter(HighLighter* h) { m_highLighter = h; }
    HighLighter* getHighLighter() const { return m_highLighter; }
    void setIconMapper(IconMapper* m) { m_iconMapper = m; }
    IconMapper* getIconMapper() const { return m_iconMapper; }

private:
    XMLTreeComponent* m_component;
    IconRenderer m_iconRenderer;
    HighLighter* m_highLighter = nullptr;
    IconMapper* m_iconMapper = nullptr;
};

} // namespace orv

#endif
