/*
 * Paints one row of the XML tree: state background, fold sign, icon and text. drawLine finds the
 * node by row index in the component's flattened model and takes colours and offsets from its
 * XMLTreeConfig. An icon mapper, a highlighter and a text collector can step in, and the icon
 * drawing itself is a replaceable callback.
 */
#include <orv/lumex/xmlComponent/XRendererLine.h>

#include <orv/Log.h>
#include <orv/lumex/XPainter.h>
#include <orv/lumex/xmlComponent/XMLTreeComponent.h>
#include <orv/lumex/xmlComponent/XMLTreeConfig.h>

#include <QTextOption>

namespace orv {

HighLighter::~HighLighter() = default;

// Without an icon renderer drawLine leaves out the icon and starts the text in its place.
XRendererLine::XRendererLine(XMLTreeComponent* component)
    : m_component(component), m_iconRenderer(&XRendererLine::standardIconRenderer)
{}

XRendererLine::~XRendererLine() = default;

namespace {

// The cross spans the 16 by 16 pixels of the icon. It leaves the pen black, so callers must set
// their own pen afterwards.
void cross(XPainter& painter, const QPoint& p, const QColor& color, int width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.drawLine(p.x(), p.y(), p.x() + 16, p.y() + 16);
    painter.drawLine(p.x() + 16, p.y(), p.x(), p.y() + 16);
    painter.setPen(Qt::black);
}

} // namespace

void XRendererLine::standardIconRenderer(XPainter& painter, FLAT_NODE_STATE, const XNode* node, const QIcon& icon,
                                         const QPoint& point)
{
    const QPixmap pix = icon.pixmap(16, 16, QIcon::Normal, QIcon::Off);
    painter.drawPixmap(point, pix);
    if (!node)
        return;
    // A missing key gives no mark. If both flags are false, the thin blue cross lies on top of the
    // wide red one.
    if (node->hasKey(QStringLiteral("enabled"))) {
        if (node->isEnabled(true))
            painter.drawPixmap(point, pix);
        else
            cross(painter, point, Qt::red, 3);
    }
    if (node->hasKey(QStringLiteral("visible"))) {
        if (node->getBool(QStringLiteral("visible"), true))
            painter.drawPixmap(point, pix);
        else
            cross(painter, point, Qt::blue, 1);
    }
}

void XRendererLine::drawLine(XPainter& painter, const QRect& client, const QRect& line, const QPoint&, LinePos,
                             int index)
{
    const ModelXMLFlatNodes& model = m_component->getModel();
    if (index >= model.count()) {
        logWarning("XRendererLine::drawLine - index:$", index);
        return;
    }
    XMLFlatNode* flat = model.getAt(index);
    if (!flat)
        return;
    XMLTreeConfig& cfg = m_component->cfg();
    const XNode* node = flat->node;
    const int depth = static_cast<int>(node->getDepth());
    const QIcon typeIcon = cfg.iconByType(node->getType(), cfg.iconDefault);

    // Later states override earlier ones in background and pen: a row both hovered and selected
    // shows the selection colours.
    QColor pen = cfg.vg;
    const QRect row(line.x(), line.y(), client.width(), line.height());
    if (flat->isMouseOver()) {
        painter.fillRect(row, cfg.bgMouseOver);
        pen = cfg.vgMouseOver;
    }
    if (flat->isDragOver()) {
        painter.fillRect(row, cfg.colBGMouseDrag);
        pen = cfg.colVGMouseDrag;
    }
    if (flat->isSelected()) {
        painter.fillRect(row, cfg.bgSelect);
        pen = cfg.vgSelect;
    }
    // Each level indents by 20 pixels: depth 3 with line.x() and xOffsetSign at 0 starts at 60.
    const int signX = line.x() + cfg.xOffsetSign + 20 * depth;
    // The sign takes 60 percent of the height and is centred: height 20 gives s = 12 and m = 4. A
    // height of 1 gives s = 0, hence the test for s before drawing.
    const int s = line.height() * 60 / 100;
    const int m = (line.height() - s) / 2;
    const QRect signBox(signX, line.y() + m, s, s);
    painter.setRenderHint(QPainter::Antialiasing, true);

    QString text;
    if (XNodeInfoCollector* collector = m_component->getXNodeInfoCollector()) {
        collector->setNode(node);
        collector->collectXNodeContents();
        text = collector->toString();
    } else {
        text = node->toStringForQTreeView();
    }
    // Runs after the backgrounds and before sign, icon and text, which are therefore painted over
    // the highlight.
    if (m_highLighter)
        m_highLighter->highLight(painter, text, line);
    if (node->size() > 0 && s > 0) {
        const QIcon& sign = flat->isCollapsed() ? cfg.iconPlus : cfg.iconMinus;
        painter.drawPixmap(signBox, sign.pixmap(s, s));
    }
    const QPoint iconPos(signX + cfg.xOffsetIcon, line.y() + m);
    if (m_iconRenderer) {
        QIcon icon = typeIcon;
        if (m_iconMapper) {
            const QIcon mapped = m_iconMapper->iconFor(node);
            // A null icon from the mapper means no opinion, and the type's icon stays.
            if (!mapped.isNull())
                icon = mapped;
        }
        m_iconRenderer(painter, static_cast<FLAT_NODE_STATE>(flat->state.flags()), node, icon, iconPos);
    }
    // With signX 60 and both offsets 20, the icon starts at 80 and the text at 100.
    const int textX = m_iconRenderer ? iconPos.x() + cfg.xOffsetText : iconPos.x();
    const QRectF textBox(textX, line.y() + 2 * cfg.yOffsetSign, client.width(), line.height());
    // Set only now, because the icon renderer may have left another pen.
    painter.setPen(pen);
    painter.drawText(textBox, text, QTextOption());
}

} // namespace orv
