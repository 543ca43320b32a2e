/*
 * Edits the bookmark list on a copy held by a list model. setup fills the model from the
 * process-wide tree and has to run before the other methods, which work on the view and the model
 * it creates. Moving, retitling and deleting change the model alone; accepting writes it back to
 * the tree and saves, while cancelling drops it.
 */
#include "DiaEditBookmarks.h"

#include "BookmarkActions.h"
#include "DiaBookmark.h"
#include "ListEditorPanels.h"
#include "ListModelBookmarks.h"
#include "ListViewTools.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XListView.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XModal.h>
#include <orv/lumex/XTools.h>


namespace troskar {

using namespace ListViewTools;

DiaEditBookmarks::DiaEditBookmarks(QWidget* parent) : orv::XDialog(parent) {}

DiaEditBookmarks::~DiaEditBookmarks()
{
    // The model is a member and is destroyed before the base class deletes its child widgets, so
    // the view must let go of it first. The pointer is null when setup was not called.
    if (m_listView)
        m_listView->setModel(nullptr);
}

void DiaEditBookmarks::setup()
{
    m_model.reset(new ListModelBookmarks(Bookmarks::from_tree(Bookmarks::get_tree())));

    orv::XMainPanel& main = create_main_panelRef(Qt::Vertical);
    orv::XPanel* top = main.createPanelHorizontal(true);
    m_listView = ListEditorPanels::addListView(top, m_model.get(), QStringLiteral("listBookmarks"), 480);

    // The row helper knows nothing of bookmarks: it gets the view and two callbacks that change
    // the model. They reach the model through this, so the helper must not be used after the
    // dialog is gone.
    m_rows.attach(
        m_listView, [this](int a, int b) { m_model->swap(a, b); }, [this](int r) { m_model->remove_at(r); });
    ListEditorPanels::addButtonColumn(
        top, false,
        {{"ar_up.svg", "Move Bookmark up", "btUp", [this] { on_move_up(); }},
         {"ar_down.svg", "Move Bookmark down", "btDown", [this] { on_move_down(); }},
         {"edit.svg", "Edit Bookmark", "btEdit", [this] { on_edit_bookmark(); }},
         {"delete.svg", "Delete Bookmark", "btDelete", [this] { delete_row(); }},
         {"delete_all.svg", "Delete all Bookmark", "btDeleteAll", [this] { delete_all(); }}});

    ListEditorPanels::addOkCancelRow(
        &main, [this]() { on_accept(); }, [this]() { reject(); });
}

void DiaEditBookmarks::on_move_up()
{
    // With fewer than two rows there is no place to move to.
    if (m_rows.rowCount() < 2)
        return;
    const int r = selectedRow(m_listView);
    orv::logDebug("DiaEditBookmarks::setup, up, row:$", r);
    m_rows.move(r, -1);
}

void DiaEditBookmarks::on_move_down()
{
    m_rows.move(selectedRow(m_listView), 1);
}

void DiaEditBookmarks::on_edit_bookmark()
{
    auto* model = dynamic_cast<ListModelBookmarks*>(m_listView->model());
    if (model == nullptr)
        ORV_FATAL_NULL(QStringLiteral("model == NULL"));
    // A negative row means that nothing is selected.
    const int r = selectedRow(m_listView);
    if (r < 0)
        return;
    orv::XModal<DiaBookmark> dialog(this);
    dialog->setWindowTitle(orv::xt(QStringLiteral("Bookmark")));
    dialog->setup(model->bmark_at(r));
    if (dialog.exec() != QDialog::Accepted || !dialog.alive())
        return;
    orv::logDebug("WinTroskar::DiaEditBookmarks::on_edit_bookmark");
    const BookmarkPair pair = dialog->bookmark();
    orv::logDebug("bm:$", Bookmarks::toString(pair));
    // A blank title leaves the row as it was, the same rule edit_bookmark applies to a single
    // bookmark.
    if (pair.first.trimmed().isEmpty())
        return;
    orv::logDebug("DiaEditBookmarks::on_edit_bookmark, got bm <$>", Bookmarks::toString(pair));
    model->set_bmark_at(r, pair);
}

void DiaEditBookmarks::delete_row()
{
    // The row is fetched once and checked, because removal shifts the rows below it.
    const int r = m_rows.current();
    if (r < 0)
        return;
    orv::logDebug("DiaEditBookmarks::delete_row, row:$", r);
    m_rows.removeAt(r);
    orv::logDebug("DiaEditBookmarks::setup, delete row:$", r);
}

void DiaEditBookmarks::delete_all()
{
    if (orv::XBox::ask_yes_no(this, orv::xt(QStringLiteral("Delete Bookmarks")),
                              orv::xt(QStringLiteral("Do you really want to delete\nall Bookmarks ?")))
        != orv::XBox::YES)
        return;
    orv::logDebug("delete all bookmarks");
    orv::logDebug("DiaEditBookmarks::delete_all");
    // Empties the copy; the stored bookmarks remain until the dialog is accepted.
    m_model->remove_all();
}

void DiaEditBookmarks::on_accept()
{
    orv::logDebug("DiaEditBookmarks::on_accept");
    auto* model = dynamic_cast<ListModelBookmarks*>(m_listView->model());
    if (model == nullptr)
        ORV_FATAL_NULL(QStringLiteral("model == NULL"));
    // The tree has to receive the list before the save, which writes the tree and not the model.
    Bookmarks::to_tree(Bookmarks::get_tree(), model->bookmarks());
    // The result is not used: save itself informs the user of a failure, and the dialog closes
    // with the new list kept in the tree.
    BookmarkActions::save(this);
    accept();
}

} // namespace troskar
