#ifndef TROSKAR_FOLDERTABLE_H
#define TROSKAR_FOLDERTABLE_H

#include <orv/XEventListener.h>

#include <QTableView>

#include <functional>

namespace troskar {

class FolderTableModel;

// The folder table of the directory preview: a view over a model of its own, with the header
// clicks and context-menu requests as listener lists and the cell signals of an item table.
class FolderTable : public QTableView
{
    Q_OBJECT

public:
    FolderTable();
    ~FolderTable() override;

    FolderTableModel* folderModel() const { return rows; }
    int rowCount() const;
    // the down (descending) or up arrow on the column, no arrow elsewhere
    void set_sort_column(int column, bool descending);

    orv::XEventListener<std::function<void(int)>> listenerHeaderClicked;
    orv::XEventListener<std::function<void(int)>> listenerContextMenu;

signals:
    void cellDoubleClicked(int row, int column);
    void cellEntered(int row, int column);

private:
    FolderTableModel* rows;
};

} // namespace troskar

#endif
