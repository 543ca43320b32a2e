#ifndef TROSKAR_LISTVIEWTOOLS_H
#define TROSKAR_LISTVIEWTOOLS_H

#include <QBrush>
#include <QIcon>
#include <QString>

#include <functional>

class QBoxLayout;

class QAbstractButton;
class QListView;
class QPushButton;
class QWidget;

namespace troskar {

// Small helpers shared by the list editors.
namespace ListViewTools {

// the selected row, -1 when none
int selectedRow(const QListView* view);
// selects the row and makes it current; nothing for a row that does not exist
void selectRow(QListView* view, int row);
// the current row of the selection model, -1 when none
int currentRow(const QListView* view);
// the alternating row background of the list models
QBrush rowBrush(int row);
// the icon of an image file or resource, an empty icon when it does not exist
QIcon iconIfPresent(const QString& path);
// a flat button with a 16 x 16 image and a tool tip
QPushButton* imageButton(QWidget* parent, const QString& image, const QString& toolTip, const QString& objectName);
// an image button (the tool tip translated) appended to the layout, calling onClick when clicked
QPushButton* addImageButton(QBoxLayout* into, QWidget* parent, const char* image, const char* toolTip,
                            const char* objectName, const std::function<void()>& onClick);
// a text button with an image
QPushButton* textButton(QWidget* parent, const QString& text, const QString& image, const QString& objectName);
// the "OK" and "Cancel" buttons ("btOK", "btCancel") in a row at the end of the layout
void addOkCancelRow(QBoxLayout* into, QWidget* parent, const std::function<void()>& onOk,
                    const std::function<void()>& onCancel);

} // namespace ListViewTools

} // namespace troskar

#endif
