/*
 * Keeps colours and small vectors in XNode attributes as comma-separated floats. The setters pass
 * a float array to setFloats, and the getters rebuild the value from getFloats. The default is
 * returned only when the attribute is missing; one that is present but damaged gives zeros
 * instead. The getSet methods also store the default, so the attribute exists afterwards.
 */
#include <orv/lumex/ExtNode.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XNode.h>

#include <QRegularExpression>
#include <QStringList>

namespace orv {

namespace {

// Hands the node back so that the test can stand inside the expression that uses it.
XNode* checked(XNode* node)
{
    if (!node)
        ORV_FATAL_NULL("node == NULL");
    return node;
}

void setFloats(XNode* node, const QString& key, const float* values, int count)
{
    QStringList parts;
    // Nine significant digits bring every float back unchanged; 0.1f is written as 0.100000001.
    for (int i = 0; i < count; ++i)
        parts << QString::number(static_cast<double>(values[i]), 'g', 9);
    node->setString(key, parts.join(QLatin1Char(',')));
}

// Fills count floats from the attribute: split at commas, blanks and tabs; a missing token or
// one that is not a number gives 0, surplus ones are dropped. False when there is no attribute.
bool getFloats(const XNode* node, const QString& key, float* out, int count)
{
    if (!node->hasAttribute(key))
        return false;
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const QStringList tokens = node->getString(key, QString()).split(separators, Qt::SkipEmptyParts);
    if (tokens.size() > count)
        logDebug("ExtNode, too many tokens, expected $ but we have $, truncate....", count, tokens.size());
    else if (tokens.size() < count)
        logDebug("ExtNode, too less tokens, expected $ but we have $, fill up with '0' ", count, tokens.size());
    // Fills the whole array whatever the text holds: "1 x" with a count of 3 gives 1, 0, 0.
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        const float v = i < tokens.size() ? tokens.at(i).toFloat(&ok) : 0.0f;
        out[i] = ok ? v : 0.0f;
    }
    return true;
}

QColor qcolorFrom(const float* f)
{
    QColor c;
    // setRgbF expects components from 0 to 1, so 1.5 becomes 1 and -0.2 becomes 0. getColor4 does
    // no such clamping.
    c.setRgbF(qBound(0.0f, f[0], 1.0f), qBound(0.0f, f[1], 1.0f), qBound(0.0f, f[2], 1.0f), qBound(0.0f, f[3], 1.0f));
    return c;
}

} // namespace

Color4 ExtNode::getColor4(XNode* node, const QString& key, const Color4& def)
{
    float f[4];
    if (!getFloats(checked(node), key, f, 4))
        return def;
    return Color4(f[0], f[1], f[2], f[3]);
}

QColor ExtNode::getQColor(XNode* node, const QString& key, const QColor& def)
{
    // Alpha is the fourth token, and a missing one counts as 0: "1,0,0" reads as a fully
    // transparent red.
    float f[4];
    if (!getFloats(checked(node), key, f, 4))
        return def;
    return qcolorFrom(f);
}

Vector2 ExtNode::getVector2(XNode* node, const QString& key, const Vector2& def)
{
    float f[2];
    if (!getFloats(checked(node), key, f, 2))
        return def;
    return Vector2(f[0], f[1]);
}

Vector3 ExtNode::getVector3(XNode* node, const QString& key, const Vector3& def)
{
    float f[3];
    if (!getFloats(checked(node), key, f, 3))
        return def;
    return Vector3(f[0], f[1], f[2]);
}

Color4 ExtNode::getSetColor4(XNode* node, const QString& key, const Color4& def)
{
    // Tested here because a default returned by getColor4 could not be told from a stored value
    // equal to it.
    if (checked(node)->hasAttribute(key))
        return getColor4(node, key, def);
    logTest("ExtNode::getSetColor4, no attribute '$'", key);
    setColor4(node, key, def);
    return def;
}

QColor ExtNode::getSetQColor(XNode* node, const QString& key, const QColor& def)
{
    if (checked(node)->hasAttribute(key))
        return getQColor(node, key, def);
    setQColor(node, key, def);
    return def;
}

void ExtNode::setColor4(XNode* node, const QString& key, const Color4& color)
{
    // Needs four floats from getAsArray, in the order in which getColor4 passes them to the
    // constructor.
    setFloats(checked(node), key, color.getAsArray(), 4);
}

void ExtNode::setQColor(XNode* node, const QString& key, const QColor& color)
{
    const float f[4] = {static_cast<float>(color.redF()), static_cast<float>(color.greenF()),
                        static_cast<float>(color.blueF()), static_cast<float>(color.alphaF())};
    setFloats(checked(node), key, f, 4);
}

void ExtNode::setVector2(XNode* node, const QString& key, const Vector2& v)
{
    const float f[2] = {v.x, v.y};
    setFloats(checked(node), key, f, 2);
}

void ExtNode::setVector3(XNode* node, const QString& key, const Vector3& v)
{
    const float f[3] = {v.x, v.y, v.z};
    setFloats(checked(node), key, f, 3);
}

} // namespace orv
