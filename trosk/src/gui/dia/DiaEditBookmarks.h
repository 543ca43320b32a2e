#ifndef TROSKAR_DIAEDITBOOKMARKS_H
#define TROSKAR_DIAEDITBOOKMARKS_H

#include <orv/lumex/XDialog.h>

#include "ListEditorRows.h"

#include <memory>

namespace orv {
class XListView;
}

namespace troskar {

class ListModelBookmarks;

// The bookmark list editor: reorders, retitles and deletes bookmarks on a copy of the store;
// only "OK" writes the list back into the store and saves it.
class DiaEditBookmarks : public orv::XDialog
{
public:
    explicit DiaEditBookmarks(QWidget* parent = nullptr);
    ~DiaEditBookmarks() override;

    void setup();

    orv::XListView* listView() const { return m_listView; }
    ListModelBookmarks* model() const { return m_model.get(); }

    void on_move_up();
    void on_move_down();
    void on_edit_bookmark();
    void delete_row();
    void delete_all();
    void on_accept();

private:
    // created without a Qt parent; lives as long as the dialog and so as long as the view
    std::unique_ptr<ListModelBookmarks> m_model;
    orv::XListView* m_listView = nullptr;
    ListEditorRows m_rows;
};

} // namespace troskar

#endif
