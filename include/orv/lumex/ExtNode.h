#ifndef ORV_LUMEX_EXTNODE_H
#define ORV_LUMEX_EXTNODE_H

#include <orv/Vector2.h>
#include <orv/Vector3.h>
#include <orv/lumex/Color4.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QString>

namespace orv {

struct XNode;

// GUI values in node attributes, each a comma list of floats: colours as red, green, blue,
// alpha (0..1), vectors as their components. A null node ends the program.
class ORV_LUMEX_EXPORT ExtNode
{
public:
    static Color4 getColor4(XNode* node, const QString& key, const Color4& def);
    static QColor getQColor(XNode* node, const QString& key, const QColor& def);
    static Vector2 getVector2(XNode* node, const QString& key, const Vector2& def);
    static Vector3 getVector3(XNode* node, const QString& key, const Vector3& def);

    // the stored value, or the default, which is then written into the node
    static Color4 getSetColor4(XNode* node, const QString& key, const Color4& def);
    static QColor getSetQColor(XNode* node, const QString& key, const QColor& def);

    static void setColor4(XNode* node, const QString& key, const Color4& color);
    static void setQColor(XNode* node, const QString& key, const QColor& color);
    static void setVector2(XNode* node, const QString& key, const Vector2& v);
    static void setVector3(XNode* node, const QString& key, const Vector3& v);
};

} // namespace orv

#endif
