/*
 * Adds colour lookup and typed child access to XNode, and supplies the creator that turns parsed
 * elements into XNodeGui objects.
 */
#include <orv/lumex/xmlComponent/XNodeGui.h>

#include <orv/Log.h>

namespace orv {

XNodeGui::XNodeGui()
{
    if (XNode::atomicFlagDebug)
        logTest("XNodeGui::XNodeGui()");
}

XNodeGui::~XNodeGui()
{
    if (XNode::atomicFlagDebug)
        logTest("XNodeGui::~XNodeGui()");
}

// The default covers a missing key only; an unreadable value gives an invalid colour.
QColor XNodeGui::color(const QString& key, const QColor& def) const
{
    return hasKey(key) ? QColor(getString(key, QString())) : def;
}

std::vector<XNodeGui*> XNodeGui::guiNodes()
{
    std::vector<XNodeGui*> out;
    for (XNode* child : children()) {
        if (auto* g = dynamic_cast<XNodeGui*>(child))
            out.push_back(g);
    }
    return out;
}

// Returns null if parsing fails or the root is not an XNodeGui; otherwise the caller gets the
// tree. Without a creator, CreatorXNodeGui is used, so the cast below succeeds.
XNodeGui* XNodeGui::parseFile(const QString& file, const XmlNodeCreator* creator)
{
    const CreatorXNodeGui local;
    if (creator) {
        for (int i = 0; i < 4; ++i)
            logTest("nodeCreator");
    }
    XNode* root = XNode::parseFile(file, creator ? creator : &local);
    if (!root)
        return nullptr;
    auto* gui = dynamic_cast<XNodeGui*>(root);
    if (!gui)
        delete root; // a creator that made plain nodes: not a GUI document
    return gui;
}

XNode* CreatorXNodeGui::create(const QString& type) const
{
    return createNodeGui(type);
}

QString CreatorXNodeGui::toString() const
{
    return QStringLiteral("CreatorXNodeGui");
}

XNodeGui* CreatorXNodeGui::createNodeGui(const QString& type) const
{
    logTest("CreatorXNodeGui::createNodeGui, strType '$'", type);
    auto* n = new XNodeGui;
    n->setType(type);
    return n;
}

} // namespace orv
