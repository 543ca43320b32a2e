/*
 * Runs the bookmark commands: it shows a dialog where one is needed, changes the process-wide
 * bookmark tree and then saves it. Because the tree is changed first, a failed write leaves the
 * change in memory. Adding and editing report whether the change was made, while removing reports
 * whether the save succeeded.
 */
#include "BookmarkActions.h"

#include "DiaBookmark.h"
#include "DiaEditBookmarks.h"

#include <orv/Log.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XModal.h>
#include <orv/lumex/XTools.h>

namespace troskar {

namespace BookmarkActions {

bool add_bookmark(QWidget* parent, const QFileInfo& file)
{
    orv::logDebug("WinTroskar::on_add_bookmark, fi <<<$>>>", file.absoluteFilePath());
    orv::XModal<DiaBookmark> dialog(parent);
    dialog->setWindowTitle(orv::xt(QStringLiteral("Bookmark")));
    dialog->setup({file.fileName(), file.absoluteFilePath()});
    // alive() is tested after exec and before the dialog is read, since the dialog may be gone
    // once its event loop returns.
    if (dialog.exec() != QDialog::Accepted || !dialog.alive())
        return false;
    orv::logDebug("WinTroskar::on_add_bookmark, aha");
    Bookmarks::add_bookmark(Bookmarks::get_tree(), dialog->bookmark());
    save(parent);
    return true;
}

bool edit_bookmark(QWidget* parent, const BookmarkPair& pair)
{
    orv::logDebug("WinTroskar::on_edit_bookmark, path <<<$>>>", pair.second);
    orv::XModal<DiaBookmark> dialog(parent);
    dialog->setWindowTitle(orv::xt(QStringLiteral("Bookmark")));
    dialog->setup(pair);
    if (dialog.exec() != QDialog::Accepted || !dialog.alive())
        return false;
    // the path is the key: an edited path would retitle another bookmark
    const BookmarkPair result{dialog->bookmark().first, pair.second};
    orv::logDebug("WinTroskar::on_edit_bookmark, aha");
    orv::logDebug("bm:$", Bookmarks::toString(result));
    if (result.first.trimmed().isEmpty())
        return false;
    Bookmarks::set_bookmark(Bookmarks::get_tree(), result);
    save(parent);
    return true;
}

bool save(QWidget* parent)
{
    orv::XTree& tree = Bookmarks::get_tree();
    QString why;
    if (Bookmarks::save(tree, &why))
        return true;
    // A failed save of a settled tree stays silent, so the same loss is not reported twice. The
    // tree is settled before the box opens, so a further failed save during the message finds the
    // mark already set.
    if (Bookmarks::isSettled(tree))
        return false;
    Bookmarks::settle(tree);
    orv::XBox::warn(parent, orv::xt(QStringLiteral("Bookmark")),
                    orv::xt(QStringLiteral("The bookmarks could not be saved.")) + QStringLiteral("\n\n")
                        + (why.isEmpty() ? QString() : why + QStringLiteral("\n\n"))
                        + Bookmarks::file().absoluteFilePath());
    return false;
}

bool remove_bookmark(QWidget* parent, const QFileInfo& file)
{
    // The absolute path is the key, the same form add_bookmark stores.
    Bookmarks::remove_bookmark(Bookmarks::get_tree(), file.absoluteFilePath());
    return save(parent);
}

bool edit_bookmarks(QWidget* parent)
{
    orv::logDebug("WinTroskar::on_edit_bookmarks");
    orv::XModal<DiaEditBookmarks> dialog(parent);
    dialog->setWindowTitle(orv::xt(QStringLiteral("Edit Bookmarks")));
    dialog->setup();
    dialog->setGeometry(50, 50, 800, 600);
    // On acceptance the editor has already written its list to the tree and tried to save it, so
    // the caller need not save again.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace BookmarkActions

} // namespace troskar
