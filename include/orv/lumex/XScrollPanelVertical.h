#ifndef ORV_LUMEX_XSCROLLPANELVERTICAL_H
#define ORV_LUMEX_XSCROLLPANELVERTICAL_H

#include <orv/lumex/lumex_export.h>

#include <QScrollArea>
#include <QString>

namespace orv {

class XPanel;

// A scroll area around a vertical panel that always keeps exactly the size of its contents.
class ORV_LUMEX_EXPORT XScrollPanelVertical : public QScrollArea
{
public:
    explicit XScrollPanelVertical(QWidget* parent);
    ~XScrollPanelVertical() override;

    XPanel* getPanel() const { return panel; }
    // scrolls the last child into view; nothing without children
    void ensureLastWidgetIsVisible();

    QString toString() const;

private:
    XPanel* panel;
};

} // namespace orv

#endif
