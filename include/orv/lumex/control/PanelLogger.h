#ifndef ORV_LUMEX_PANELLOGGER_H
#define ORV_LUMEX_PANELLOGGER_H

#include <orv/lumex/XPanel.h>
#include <orv/lumex/control/XProperties.h>
#include <orv/lumex/lumex_export.h>

#include <QString>

#include <vector>

namespace orv {

class XCheckBox;

// One check box per log level; yields the level mask the user chose. Switching QEVENT sets the store's
// property "QEVENT" at once.
class ORV_LUMEX_EXPORT PanelLogger : public XPanel
{
public:
    struct Item
    {
        unsigned int bit;
        QString name;
        bool checked;
    };

    explicit PanelLogger(bool vertical = true);
    ~PanelLogger() override;

    void setup(XProperties<QString>* store);
    // the OR of the checked items' bits
    unsigned int getMask() const;
    XCheckBox* boxOf(unsigned int bit) const;

    std::vector<Item> items;

private:
    std::vector<XCheckBox*> boxes;
};

} // namespace orv

#endif
