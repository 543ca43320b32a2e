#ifndef ORV_XMLNODECREATOR_H
#define ORV_XMLNODECREATOR_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

struct XNode;

// The node factory of a parse: makes the node of an element by its name.
class ORV_BASE_EXPORT XmlNodeCreator
{
public:
    XmlNodeCreator() = default;
    XmlNodeCreator(const XmlNodeCreator&) = default;
    XmlNodeCreator& operator=(const XmlNodeCreator&) = default;
    virtual ~XmlNodeCreator();

    // A new node (owned by the caller) whose type is the element name.
    virtual XNode* create(const QString& type) const;
    virtual void show(unsigned int indent) const;
    virtual QString toString() const;
};

} // namespace orv

#endif
