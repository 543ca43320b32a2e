/*
 * Writes the gesture limits to an XNode and reads them back, putting defaults in place of entries
 * that are absent or not numeric.
 */
#include <orv/lumex/event/XTouchParameter.h>

#include <orv/ErrorHandling.h>
#include <orv/XNode.h>
#include <orv/XPrint.h>

namespace orv {

namespace {

XNode* checked(XNode* node)
{
    if (!node)
        ORV_FATAL_NULL("n == NULL");
    return node;
}

// the whole number of the attribute, or the default written into the node
quint64 readOrWrite(XNode* node, const QString& key, quint64 def)
{
    // Text such as "12px" fails the conversion, so the default is returned and also replaces that
    // text in the node. After a read the node therefore holds a usable number for the key.
    bool ok = false;
    const quint64 v = node->getString(key, QString()).toULongLong(&ok, 10);
    if (node->hasAttribute(key) && ok)
        return v;
    node->setULong(key, def);
    return def;
}

} // namespace

void XTouchParameter::fromNode(XNode* node)
{
    checked(node);
    // A default-built object supplies the fallback values, so they are defined in a single place.
    const XTouchParameter defaults;
    timeout = readOrWrite(node, QStringLiteral("timeout"), defaults.timeout);
    minLenLine = static_cast<unsigned>(readOrWrite(node, QStringLiteral("minLenLine"), defaults.minLenLine));
    degreeTolerance =
        static_cast<unsigned>(readOrWrite(node, QStringLiteral("degreeTolerance"), defaults.degreeTolerance));
}

void XTouchParameter::toNode(XNode* node) const
{
    checked(node);
    node->setULong(QStringLiteral("timeout"), timeout);
    node->setUInt(QStringLiteral("minLenLine"), minLenLine);
    node->setUInt(QStringLiteral("degreeTolerance"), degreeTolerance);
}

QString XTouchParameter::toString() const
{
    return xprintF("degreeTolerance:$, minLen:$, timeout:$", degreeTolerance, minLenLine, timeout);
}

} // namespace orv
