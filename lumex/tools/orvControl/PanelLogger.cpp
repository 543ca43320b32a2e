/*
 * Shows one check box per log level and turns the ticks into a bit mask. setup() fills items from
 * the logger's present level and ties each box to its item; getMask() then reads the items, not
 * the boxes. The logger itself is left unchanged here.
 */
#include <orv/lumex/control/PanelLogger.h>

#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/lumex/XCheckBox.h>

namespace orv {

PanelLogger::PanelLogger(bool vertical) : XPanel(vertical) {}

PanelLogger::~PanelLogger() = default;

void PanelLogger::setup(XProperties<QString>* store)
{
    logDebug("PanelLogger::setup");
    items = {{2, QStringLiteral("FATAL"), false},     {4, QStringLiteral("ERROR"), false},
             {8, QStringLiteral("WARNING"), false},   {16, QStringLiteral("INFO"), false},
             {32, QStringLiteral("DEBUG"), false},    {64, QStringLiteral("TEST"), false},
             {128, QStringLiteral("COMMAND"), false}, {256, QStringLiteral("SEND"), false},
             {512, QStringLiteral("RECEIVE"), false}, {1024, QStringLiteral("QEVENT"), false},
             {2048, QStringLiteral("STATE"), false},  {4096, QStringLiteral("DESTRUCT"), false}};
    boxes.clear();
    const unsigned int mask = Logger::getLogLevel();
    XPanel* columns = createPanelHorizontal(false);
    XPanel* column = columns->createPanelVertical(false);
    for (size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        item.checked = (mask & item.bit) != 0;
        XCheckBox* box = column->createCheckBox(item.name, item.checked, QString());
        box->setObjectName(item.name);
        // The index is captured instead of a reference to the item, so the callback looks the item
        // up anew on each click. Only bit 1024 is also reported to the store, which may be null.
        const size_t index = i;
        *box = [this, index, store](bool on) {
            items[index].checked = on;
            if (items[index].bit == 1024 && store)
                store->setProperty(QStringLiteral("QEVENT"),
                                   XOrvProperty<QString>{QStringLiteral("QEVENT"), QVariant(on)});
        };
        boxes.push_back(box);
        // Four boxes to a column: i = 3 gives 4 % 4 == 0, so DEBUG at i = 4 heads the second one.
        if ((i + 1) % 4 == 0)
            column = columns->createPanelVertical(false);
    }
}

// FATAL, ERROR and INFO ticked give 2 | 4 | 16 = 22; no tick gives 0.
unsigned int PanelLogger::getMask() const
{
    unsigned int mask = 0;
    for (const Item& item : items) {
        if (item.checked)
            mask |= item.bit;
    }
    return mask;
}

// The argument must equal one item's bit exactly: 6 matches neither 2 nor 4 and gives nullptr.
XCheckBox* PanelLogger::boxOf(unsigned int bit) const
{
    for (size_t i = 0; i < items.size() && i < boxes.size(); ++i) {
        if (items[i].bit == bit)
            return boxes[i];
    }
    return nullptr;
}

} // namespace orv
