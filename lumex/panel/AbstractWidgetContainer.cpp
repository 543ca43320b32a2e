/*
 * Provides do-nothing defaults for a widget container. The two walk methods never call the
 * function they are given, so a container without its own version looks empty to a visitor.
 */
#include <orv/lumex/AbstractWidgetContainer.h>

namespace orv {

AbstractWidgetContainer::~AbstractWidgetContainer() = default;

QString AbstractWidgetContainer::type_as_string()
{
    return QStringLiteral("AbstractWidgetContainer");
}

void AbstractWidgetContainer::showPanels(unsigned int, bool) {}

void AbstractWidgetContainer::walkPanelHierarchy(unsigned int, std::function<bool(XPanel*, unsigned int)>, unsigned int)
{}

void AbstractWidgetContainer::walkWidgetHierarchy(unsigned int, std::function<bool(QWidget*, unsigned int)>,
                                                  unsigned int)
{}

} // namespace orv
