#ifndef ORV_LUMEX_XMLCOMPONENT_XNODEGUI_H
#define ORV_LUMEX_XMLCOMPONENT_XNODEGUI_H

#include <orv/XNode.h>
#include <orv/XmlNodeCreator.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>

#include <vector>

namespace orv {

// An element of a GUI document.
struct ORV_LUMEX_EXPORT XNodeGui : public XNode
{
    XNodeGui();
    ~XNodeGui() override;

    // the colour named by the attribute, else def
    QColor color(const QString& key, const QColor& def) const;
    // the direct children that are GUI nodes, in child order
    std::vector<XNodeGui*> guiNodes();
    // the root of the parsed file (null on failure), owned by the caller; a foreign document
    static XNodeGui* parseFile(const QString& file, const XmlNodeCreator* creator);
};

// Makes every element of a parse an XNodeGui.
class ORV_LUMEX_EXPORT CreatorXNodeGui : public XmlNodeCreator
{
public:
    XNode* create(const QString& type) const override;
    QString toString() const override;
    virtual XNodeGui* createNodeGui(const QString& type) const;
};

} // namespace orv

#endif
