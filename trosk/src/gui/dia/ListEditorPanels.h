#ifndef TROSKAR_LISTEDITORPANELS_H
#define TROSKAR_LISTEDITORPANELS_H

#include <QString>

#include <functional>
#include <vector>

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
// One image button of a column: image file, tool tip (translated when added), object name.
struct ImageButton
{
    const char* image;
    const char* toolTip;
    const char* objectName;
    std::function<void()> onClick;
};
// the column with its image buttons from top to bottom, a stretch before the last one
orv::XPanel* addButtonColumn(orv::XPanel* into, bool sunken, const std::vector<ImageButton>& buttons);
// the column's box layout, for the image-button helper
QBoxLayout* boxOf(orv::XPanel* panel);
// a horizontal row with "OK" ("btOK") and "Cancel" ("btCancel") at its left, added to the panel
orv::XPanel* addOkCancelRow(orv::XPanel* into, const std::function<void()>& onOk,
                            const std::function<void()>& onCancel);

} // namespace ListEditorPanels

} // namespace troskar

#endif
