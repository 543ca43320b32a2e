#ifndef TROSKAR_LISTEDITORPANELS_H
#define TROSKAR_LISTEDITORPANELS_H

#include <QString>

#include <functional>

class QAbstractItemModel;
class QBoxLayout;

namespace orv {
class XListView;
class XPanel;
} // namespace orv

namespace troskar {

// The panels the list editors are built of.
namespace ListEditorPanels {

// the framework's list view on the model, added to the panel: growable (horizontally expanding,
// vertically minimum-expanding, stretch 1), at least minWidth wide when minWidth > 0
orv::XListView* addListView(orv::XPanel* into, QAbstractItemModel* model, const QString& objectName, int minWidth);
// a vertical column for image buttons, added to the panel
orv::XPanel* addButtonColumn(orv::XPanel* into, bool sunken);
// the column's box layout, for the image-button helper
QBoxLayout* boxOf(orv::XPanel* panel);
// a horizontal row with "OK" ("btOK") and "Cancel" ("btCancel") at its left, added to the panel
orv::XPanel* addOkCancelRow(orv::XPanel* into, const std::function<void()>& onOk,
                            const std::function<void()>& onCancel);

} // namespace ListEditorPanels

} // namespace troskar

#endif
