#include <orv/lumex/editors/XTypeInfo.h>

#include <orv/XNevicTypes.h>

#include <QWidget>

namespace orv {

XTypeInfo::XTypeInfo()
{
    setBool(QStringLiteral("autoLabel"), true);
}

XTypeInfo::~XTypeInfo() = default;

XNode* XTypeInfo::createSeparator()
{
    return createNode(QStringLiteral("Separator"), QString());
}

Attr* XTypeInfo::createUserDefined(QWidget* widget, const QString& name, const QString& label, const QString& toolTip)
{
    const XNevicTypeCreator creator;
    auto* attr = dynamic_cast<Attr*>(creator.create(QStringLiteral("Attr")));
    attr->setType(QStringLiteral("Attr"));
    if (!name.isEmpty())
        attr->setName(name);
    if (widget)
        attr->setULong(QStringLiteral("_pointer_x_"), reinterpret_cast<quintptr>(widget));
    attr->setString(QStringLiteral("type"), QStringLiteral("userDefined"));
    if (!label.isEmpty())
        attr->setString(QStringLiteral("label"), label);
    if (!toolTip.isEmpty()) {
        attr->setString(QStringLiteral("toolTip"), toolTip);
        if (widget)
            widget->setToolTip(QString(toolTip).replace(QLatin1Char('|'), QLatin1Char('\n')));
    }
    if (!addNode(attr, true)) {
        delete attr;
        return nullptr;
    }
    return attr;
}

} // namespace orv
