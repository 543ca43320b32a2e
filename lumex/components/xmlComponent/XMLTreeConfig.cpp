/*
 * Turns an XML document into the settings a tree view draws with: font, colours, margins, offsets,
 * icons and type descriptions. readTreeConfiguration parses a file, lets fromXML fill the fields,
 * then records the file's location and checks its types. The config owns the parsed document and
 * keeps pointers into it, so the two have to live together. Icons are resolved by iconByType on
 * demand and cached per type. The type checks are passed on to orvTypesXML and fail while that is
 * null.
 */
#include <orv/lumex/xmlComponent/XMLTreeConfig.h>

#include <orv/Log.h>
#include <orv/XNevicTypes.h>
#include <orv/XNode.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/editors/EditorDescription.h>

#include <QFileInfo>
#include <QSet>

namespace orv {

namespace {

// An integer attribute; a missing or unreadable one gets the default written back.
int readIntRepair(XNode* n, const QString& key, int def)
{
    bool ok = false;
    const int v = n->getString(key, QString()).toInt(&ok, 10);
    // toInt leaves ok false for empty or non-numeric text, so "abc" ends at the default, while a
    // stored "0" is returned as it is.
    if (n->hasKey(key) && ok)
        return v;
    n->setInt(key, def);
    return def;
}

// Unlike readIntRepair this leaves the node unchanged. The default stands in for a missing key
// only; a name that QColor cannot read gives an invalid colour.
QColor readColor(const XNode* n, const char* key, const char* def)
{
    return QColor(n->getString(QString::fromLatin1(key), QString::fromLatin1(def)));
}

} // namespace

// The three icons set here are fallbacks: fromXML hands them to iconByType, which returns them
// when the document names no usable icon.
XMLTreeConfig::XMLTreeConfig() : font(XTools::getMonoFont(24))
{
    const bool dark = XTools::isOrvStyleDark();
    const QString base = dark ? QStringLiteral(":/res/icons/default/dark/") : QStringLiteral(":/res/icons/default/");
    iconDefault = QIcon(base + QStringLiteral("default.svg"));
    iconPlus = QIcon(base + QStringLiteral("plus1.svg"));
    iconMinus = QIcon(base + QStringLiteral("minus1.svg"));
}

// A copy shares the XType entries and the orvTypesXML pointer with its source, so an icon cached
// through one config is seen by the other until fromXML clears one of the maps.
XMLTreeConfig::XMLTreeConfig(const XMLTreeConfig& other) = default;
XMLTreeConfig& XMLTreeConfig::operator=(const XMLTreeConfig& other) = default;
XMLTreeConfig::~XMLTreeConfig() = default;

// Builds a new tree and hands it to the caller; nothing here keeps a pointer to it. It has no
// XNevicTypes element, which fromXML needs before it can return true.
XNode* XMLTreeConfig::createDefaultConfig()
{
    const bool dark = XTools::isOrvStyleDark();
    XNode* root = XNode::createRoot(QStringLiteral("XTreeConfig"), QString());
    XNode* f = root->createNode(QStringLiteral("XFont"), QString());
    f->setString(QStringLiteral("family"), QStringLiteral("mono"));
    f->setInt(QStringLiteral("size"), 16);
    f->setBool(QStringLiteral("bold"), false);
    f->setBool(QStringLiteral("italic"), false);
    XNode* dim = root->createNode(QStringLiteral("Dimensions"), QString());
    XNode* vp = dim->createNode(QStringLiteral("ViewPort"), QString());
    for (const char* k : {"borderLeft", "borderTop", "borderRight", "borderBottom"})
        vp->setInt(QString::fromLatin1(k), 0);
    XNode* line = dim->createNode(QStringLiteral("Line"), QString());
    line->setInt(QStringLiteral("lineHeight"), 20);
    line->setInt(QStringLiteral("lineDist"), 0);
    line->setInt(QStringLiteral("xOffsetSign"), 0);
    line->setInt(QStringLiteral("xOffsetIcon"), 20);
    line->setInt(QStringLiteral("xOffsetText"), 20);
    line->setInt(QStringLiteral("yOffsetSign"), 1);
    line->setInt(QStringLiteral("yOffsetIcon"), 2);
    line->setInt(QStringLiteral("yOffsetText"), 14);
    XNode* types = dim->createNode(QStringLiteral("Types"), QString());
    // The icon paths are fixed to the style in force at creation, unlike the colours, which are
    // written for both styles.
    const QString prefix = dark ? QStringLiteral(":/res/icons/dark/") : QStringLiteral(":/res/icons/");
    types->createNode(QStringLiteral("Default"), QString())->setString(QStringLiteral("icon"), prefix + "default.png");
    types->createNode(QStringLiteral("Plus"), QString())->setString(QStringLiteral("icon"), prefix + "plus1.svg");
    types->createNode(QStringLiteral("Minus"), QString())->setString(QStringLiteral("icon"), prefix + "minus1.svg");
    // Both colour sets are always written, so a later style change finds its section; fromXML
    // picks one of them.
    XNode* light = root->createNode(QStringLiteral("Colors"), QString());
    light->setString(QStringLiteral("bg"), QStringLiteral("white"));
    light->setString(QStringLiteral("vg"), QStringLiteral("black"));
    // name() gives "#dedede" here (222 is hex de), so the alpha part is not stored.
    light->setString(QStringLiteral("bgMouseOver"), QColor(222, 222, 222, 255).name());
    light->setString(QStringLiteral("vgMouseOver"), QStringLiteral("black"));
    light->setString(QStringLiteral("colBGMouseDrag"), QStringLiteral("black"));
    light->setString(QStringLiteral("colVGMouseDrag"), QStringLiteral("white"));
    // Pure green already has full brightness, so lighter(150) lowers the saturation instead and
    // gives a pale green.
    light->setString(QStringLiteral("bgSelect"), QColor(Qt::green).lighter(150).name());
    light->setString(QStringLiteral("vgSelect"), QStringLiteral("black"));
    XNode* darkNode = root->createNode(QStringLiteral("ColorsDark"), QString());
    darkNode->setString(QStringLiteral("bg"), QStringLiteral("#1d2125"));
    darkNode->setString(QStringLiteral("vg"), QStringLiteral("white"));
    darkNode->setString(QStringLiteral("bgMouseOver"), QStringLiteral("gray"));
    darkNode->setString(QStringLiteral("vgMouseOver"), QStringLiteral("white"));
    darkNode->setString(QStringLiteral("colBGMouseDrag"), QStringLiteral("black"));
    darkNode->setString(QStringLiteral("colVGMouseDrag"), QStringLiteral("white"));
    // darker(200) halves the brightness, so the red channel drops from 255 to about half and the
    // white text stays readable.
    darkNode->setString(QStringLiteral("bgSelect"), QColor(Qt::red).darker(200).name());
    darkNode->setString(QStringLiteral("vgSelect"), QStringLiteral("white"));
    return root;
}

// Reading also changes the tree: missing sections are created and unusable integers are replaced
// by their defaults. A false result does not mean an untouched config, because fonts, colours and
// offsets are set before the type section is looked at.
bool XMLTreeConfig::fromXML(XNode* root)
{
    if (!root)
        return false;
    // Entries of an earlier document must go first, since their cached icons would win in
    // iconByType.
    types.clear();
    resourcePrefix = root->getString(QStringLiteral("resourcePrefix"), QString());
    XNode* f = root->getCreateNode(QStringLiteral("XFont"), QString());
    XNode* dim = root->getCreateNode(QStringLiteral("Dimensions"), QString());
    XNode* vp = dim->getCreateNode(QStringLiteral("ViewPort"), QString());
    XNode* line = dim->getCreateNode(QStringLiteral("Line"), QString());
    // Only the section for the current style is read; the other one is left as it is.
    XNode* colors = root->getCreateNode(
        XTools::isOrvStyleDark() ? QStringLiteral("ColorsDark") : QStringLiteral("Colors"), QString());
    // The bound applies to the font, not to the document: a size of 0 gives a font of size 1 and
    // 1000 gives 400, while the node keeps its number.
    font = XTools::getMonoFont(qBound(1, readIntRepair(f, QStringLiteral("size"), 16), 400));
    bg = readColor(colors, "bg", "white");
    vg = readColor(colors, "vg", "black");
    bgMouseOver = readColor(colors, "bgMouseOver", "black");
    vgMouseOver = readColor(colors, "vgMouseOver", "white");
    colBGMouseDrag = readColor(colors, "colBGMouseDrag", "black");
    colVGMouseDrag = readColor(colors, "colVGMouseDrag", "white");
    bgSelect = readColor(colors, "bgSelect", "yellow");
    vgSelect = readColor(colors, "vgSelect", "black");
    borderLeft = readIntRepair(vp, QStringLiteral("borderLeft"), 20);
    borderTop = readIntRepair(vp, QStringLiteral("borderTop"), 20);
    borderRight = readIntRepair(vp, QStringLiteral("borderRight"), 20);
    borderBottom = readIntRepair(vp, QStringLiteral("borderBottom"), 20);
    lineDist = readIntRepair(line, QStringLiteral("lineDist"), 0);
    xOffsetSign = readIntRepair(line, QStringLiteral("xOffsetSign"), 0);
    xOffsetIcon = readIntRepair(line, QStringLiteral("xOffsetIcon"), 14);
    xOffsetText = readIntRepair(line, QStringLiteral("xOffsetText"), 16);
    yOffsetSign = readIntRepair(line, QStringLiteral("yOffsetSign"), 1);
    yOffsetIcon = readIntRepair(line, QStringLiteral("yOffsetIcon"), 0);
    yOffsetText = readIntRepair(line, QStringLiteral("yOffsetText"), 14);

    XNode* nevic = root->query(QStringLiteral("XNevicTypes"));
    if (!nevic)
        return false;
    // If a type name occurs twice, the later element replaces the earlier one.
    for (XNode* child : nevic->children())
        types[child->getType()] = std::make_shared<XType>(child);
    // These entries are stored after the type descriptions, so a MainIcons element overrides a
    // description of the same name.
    if (XNode* mainIcons = root->query(QStringLiteral("MainIcons"))) {
        for (XNode* child : mainIcons->children())
            types[child->getType()] = std::make_shared<XType>(child);
    }
    // This has to follow the filling of types and resourcePrefix, which iconByType reads. The
    // present icon serves as its own fallback.
    iconDefault = iconByType(QStringLiteral("Default"), iconDefault);
    iconPlus = iconByType(QStringLiteral("Plus"), iconPlus);
    iconMinus = iconByType(QStringLiteral("Minus"), iconMinus);
    // The cast works only if the parser's node creator built this element as an XNevicTypes; a
    // plain XNode gives null.
    orvTypesXML = dynamic_cast<XNevicTypes*>(nevic);
    if (!orvTypesXML) {
        logError("XTreeConfig::fromXML, <XNevicTypes> ?");
        // A wrong node class still counts as success here, so callers that need the types must
        // test orvTypesXML themselves.
        return true;
    }
    if (!orvTypesXML->checkDescription()) {
        logError("XTreeConfig::fromXML, <XNevicTypes> and children are not consistent");
        return false;
    }
    return true;
}

// Loads file into cfg step by step, so after a false result cfg may already hold part of the new
// settings.
bool XMLTreeConfig::readTreeConfiguration(XMLTreeConfig& cfg, const QString& file)
{
    logDebug("XTreeConfig::readTreeConfiguration, file '$'", file);
    const XNevicTypeCreator creator;
    XNode* doc = XNode::parseFile(file, &creator);
    // The config takes ownership before fromXML stores pointers into this tree.
    cfg.document.reset(doc);
    if (!doc)
        logError("XTreeConfig::readTreeConfiguration, cannot parse treeConfig '$' !", file);
    // After a failed parse doc is null; fromXML refuses it, so both errors are logged and the
    // function ends here.
    if (!cfg.fromXML(doc)) {
        logError("XTreeConfig::readTreeConfiguration, treeCfg.fromXML failed !");
        return false;
    }
    // Needed although fromXML succeeded, because it also returns true when the type element has
    // the wrong class.
    if (!cfg.orvTypesXML) {
        logError("XTreeConfig::readTreeConfiguration, no nevic Types ?");
        return false;
    }
    const QFileInfo info(file);
    // Stored as absolute paths so that a later change of the working directory does no harm:
    // "/a/b/tree.xml" gives the dir "/a/b", which XmlEditor puts before icon names.
    cfg.absoluteFile = info.absoluteFilePath();
    cfg.dir = info.absolutePath();
    if (!cfg.checkStandardTypes()) {
        logError("XTreeConfig::readTreeConfiguration, Standard Type Checking failed");
        return false;
    }
    return true;
}

// Finds the icon of a type and caches the outcome in its entry. An unknown type returns the
// fallback uncached. For a known type without a usable icon a non-null fallback is cached too, so
// later calls get that one whatever fallback they pass. The cache lasts until fromXML rebuilds the
// map.
QIcon XMLTreeConfig::iconByType(const QString& type, QIcon fallback)
{
    const auto it = types.find(type);
    if (it == types.end() || !it->second)
        return fallback;
    XType* entry = it->second.get();
    if (!entry->icon.isNull())
        return entry->icon;
    QString path = entry->node->getString(QStringLiteral("icon"), QString());
    // In the dark style iconDark wins as soon as the key exists, even if it is empty, which then
    // leads to the fallback.
    if (XTools::isOrvStyleDark() && entry->node->hasKey(QStringLiteral("iconDark")))
        path = entry->node->getString(QStringLiteral("iconDark"), QString());
    if (path.isEmpty()) {
        entry->icon = fallback;
        return entry->icon;
    }
    if (entry->node->isResourceFile()) {
        // The two parts are joined without a separator, so the prefix must end with its own slash:
        // ":/x/" and "a.svg" give ":/x/a.svg".
        path = resourcePrefix + path;
        if (!QFileInfo::exists(path)) {
            entry->icon = fallback;
            logWarning("XTreeConfig::iconByType, (res) problems with icon:'$' - set to default", path);
        } else {
            const QIcon icon(path);
            if (icon.isNull()) {
                entry->icon = fallback;
                logWarning("XTreeConfig::iconByType, (res, icon.isNull() ) problems with icon:'$' - set to default",
                           path);
            } else {
                entry->icon = icon;
            }
        }
        return entry->icon;
    }
    const QString file = entry->node->getDir().absolutePath() + QLatin1Char('/') + path;
    // A leading colon marks a Qt resource path, used as it stands; other paths are taken relative
    // to the directory of the node's document.
    const QString source = path.startsWith(QLatin1Char(':')) ? path : file;
    QIcon icon;
    // A missing file or a directory leaves the icon null, so the test below picks the fallback.
    if (QFileInfo(source).isFile())
        icon = QIcon(source);
    // A QIcon made from a path can be non-null although its image does not decode, so a small
    // pixmap is rendered as proof.
    if (icon.isNull() || icon.pixmap(16, 16).isNull()) {
        entry->icon = fallback;
        logWarning("XTreeConfig::iconByType, problems with icon: '$' - set to default", file);
    } else {
        entry->icon = icon;
    }
    return entry->icon;
}

// Compares the document's types with those EditorDescription knows, logging the name of each type
// it turns down.
bool XMLTreeConfig::checkStandardTypes()
{
    if (!orvTypesXML) {
        logWarning("XTreeConfig::checkStandardTypes, orvTypesXML == nullptr");
        return false;
    }
    const EditorDescription known;
    return orvTypesXML->checkTypes([&known](const QString& type) {
        if (known.hasType(type))
            return true;
        logError("XTreeConfig::checkStandardTypes, Type '$' not found", type);
        return false;
    });
}

// The same check with a rule supplied by the caller, who also does any reporting of refused types.
bool XMLTreeConfig::checkTypes(const std::function<bool(const QString&)>& accept)
{
    if (!orvTypesXML) {
        logWarning("XTreeConfig::checkTypes, orvTypesXML == nullptr");
        return false;
    }
    return orvTypesXML->checkTypes(accept);
}

// The parent comes first; both arguments are strings, so swapped ones would still compile. Without
// type descriptions the answer is false, which makes XmlEditor::dragDrop refuse the drop.
bool XMLTreeConfig::checkTypeRelation(const QString& parentType, const QString& childType)
{
    if (!orvTypesXML) {
        logError("XTreeConfig::checkTypeRelation, orvTypesXML == nullptr");
        return false;
    }
    return orvTypesXML->checkTypeRelation(parentType, childType);
}

void XMLTreeConfig::show(unsigned int indent, bool withTypes)
{
    logTest(indent, "XTreeConfig");
    const unsigned int in = indent + 4;
    logTest(in, "font:$", XTools::fontAsString(font));
    logTest(in, "lineDist:$", lineDist);
    logTest(in, "borderLeft:$", borderLeft);
    logTest(in, "borderRight:$", borderRight);
    logTest(in, "borderBottom:$", borderBottom);
    logTest(in, "dir: '$'", dir);
    logTest(in, "absolute file: '$'", absoluteFile);
    if (!withTypes)
        return;
    logTest(in, ":XNevicTypes");
    if (orvTypesXML)
        orvTypesXML->showContents(indent + 8, 32, XRecord::kvAsString);
    else
        logTest(in, "orvTypesXML == nullptr");
}

} // namespace orv
