/*
 * Declares a list model that owns a copy of the bookmarks, so edits reach the caller's vector only
 * if the caller takes the result back through bookmarks().
 */
#ifndef TROSKAR_LISTMODELBOOKMARKS_H
#define TROSKAR_LISTMODELBOOKMARKS_H

#include "gui/apps/Bookmarks.h"

#include <QAbstractListModel>

#include <vector>

namespace troskar {

// The working list of the bookmark editor: (title, path) pairs.
class ListModelBookmarks : public QAbstractListModel
{
public:
    explicit ListModelBookmarks(const std::vector<BookmarkPair>& list);
    ~ListModelBookmarks() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Refers to the live list: copy it if it must outlast the model or a later change.
    const std::vector<BookmarkPair>& bookmarks() const { return m_list; }
    BookmarkPair bmark_at(int row) const;
    void set_bmark_at(int row, const BookmarkPair& pair);
    void swap(int row1, int row2);
    void remove_at(int row);
    void remove_all();

private:
    std::vector<BookmarkPair> m_list;
};

} // namespace troskar

#endif
