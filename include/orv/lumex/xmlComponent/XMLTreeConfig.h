#ifndef ORV_LUMEX_XMLCOMPONENT_XMLTREECONFIG_H
#define ORV_LUMEX_XMLCOMPONENT_XMLTREECONFIG_H

#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace orv {

struct XNode;
class XNevicTypes;

// One entry of the per-type icon table: the type's element and its icon once looked up.
struct ORV_LUMEX_EXPORT XType
{
    XType() = default;
    explicit XType(XNode* n) : node(n) {}
    XNode* node = nullptr;
    QIcon icon;
};

// The look of the XML tree: borders, line offsets, colours, signs, icons per type and the type
// description of the document kind, read from a tree-configuration document.
class ORV_LUMEX_EXPORT XMLTreeConfig
{
public:
    XMLTreeConfig();
    XMLTreeConfig(const XMLTreeConfig& other);
    XMLTreeConfig& operator=(const XMLTreeConfig& other);
    virtual ~XMLTreeConfig();

    // a new default configuration document, owned by the caller
    static XNode* createDefaultConfig();
    // reads a configuration document's root; missing integers are written back into it
    bool fromXML(XNode* node);
    // parses the file (kept alive for the rest of the run) and fills cfg
    static bool readTreeConfiguration(XMLTreeConfig& cfg, const QString& file);
    QIcon iconByType(const QString& type, QIcon fallback);
    bool checkStandardTypes();
    bool checkTypes(const std::function<bool(const QString&)>& accept);
    bool checkTypeRelation(const QString& parentType, const QString& childType);
    void show(unsigned int indent, bool withTypes);
    void setDarkColors() {}

    XNevicTypes* orvTypesXML = nullptr;
    QFont font;
    int lineHeight = 20;
    int lineDist = 0;
    int borderLeft = 10;
    int borderTop = 10;
    int borderRight = 10;
    int borderBottom = 10;
    int xOffsetSign = 0;
    int xOffsetIcon = 18;
    int xOffsetText = 26;
    int yOffsetSign = 1;
    int yOffsetIcon = 0;
    int yOffsetText = 14;
    QString absoluteFile;
    QString dir;
    QString resourcePrefix;
    QColor bg = Qt::white;
    QColor vg = Qt::black;
    QColor bgMouseOver = Qt::darkGray;
    QColor vgMouseOver = Qt::white;
    QColor colBGMouseDrag = Qt::darkBlue;
    QColor colVGMouseDrag = Qt::white;
    QColor bgSelect = Qt::blue;
    QColor vgSelect = Qt::white;
    // shared by copies of the configuration
    std::map<QString, std::shared_ptr<XType>> types;
    // the document read by readTreeConfiguration; the type entries point into it
    std::shared_ptr<XNode> document;
    QIcon iconDefault;
    QIcon iconPlus;
    QIcon iconMinus;
};

} // namespace orv

#endif
