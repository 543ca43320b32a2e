#ifndef ORV_LUMEX_EDITORS_XTYPEINFO_H
#define ORV_LUMEX_EDITORS_XTYPEINFO_H

#include <orv/XNode.h>
#include <orv/lumex/lumex_export.h>

class QWidget;

namespace orv {

class Attr;

// A description of a panel of typed editors built in code.
class ORV_LUMEX_EXPORT XTypeInfo : public XNode
{
public:
    XTypeInfo();
    ~XTypeInfo() override;
    XNode* createSeparator();
    // an "Attr" element of type "userDefined"; the widget's address is kept only as text
    Attr* createUserDefined(QWidget* widget, const QString& name, const QString& label, const QString& toolTip);
};

} // namespace orv

#endif
