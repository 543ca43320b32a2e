#include "BookmarkActions.h"

#include "DiaBookmark.h"
#include "DiaEditBookmarks.h"

#include <orv/Log.h>
#include <orv/lumex/XTools.h>

namespace troskar {

namespace BookmarkActions {

bool add_bookmark(QWidget* parent, const QFileInfo& file)
{
    DiaBookmark dialog(parent);
    dialog.setWindowTitle(orv::xt(QStringLiteral("Bookmark")));
    dialog.setup({file.fileName(), file.absoluteFilePath()});
    if (dialog.exec() != QDialog::Accepted)
        return false;
    orv::logDebug("WinTroskar::on_add_bookmark, aha");
    Bookmarks::add_bookmark(Bookmarks::get_tree(), dialog.bookmark());
    Bookmarks::save(Bookmarks::get_tree());
    return true;
}

bool edit_bookmark(QWidget* parent, const BookmarkPair& pair)
{
    DiaBookmark dialog(parent);
    dialog.setWindowTitle(orv::xt(QStringLiteral("Bookmark")));
    dialog.setup(pair);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const BookmarkPair result = dialog.bookmark();
    if (result.first.trimmed().isEmpty())
        return false;
    Bookmarks::set_bookmark(Bookmarks::get_tree(), result);
    Bookmarks::save(Bookmarks::get_tree());
    return true;
}

void remove_bookmark(const QFileInfo& file)
{
    Bookmarks::remove_bookmark(Bookmarks::get_tree(), file.absoluteFilePath());
}

bool edit_bookmarks(QWidget* parent)
{
    DiaEditBookmarks dialog(parent);
    dialog.setWindowTitle(orv::xt(QStringLiteral("Edit Bookmarks")));
    dialog.setup();
    dialog.setGeometry(50, 50, 800, 600);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace BookmarkActions

} // namespace troskar
