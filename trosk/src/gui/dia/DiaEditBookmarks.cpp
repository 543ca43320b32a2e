#include "DiaEditBookmarks.h"

#include "DiaBookmark.h"
#include "ListEditorPanels.h"
#include "ListModelBookmarks.h"
#include "ListViewTools.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XListView.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XTools.h>

#include <QBoxLayout>
#include <QPushButton>

namespace troskar {

using namespace ListViewTools;

DiaEditBookmarks::DiaEditBookmarks(QWidget* parent) : orv::XDialog(parent) {}

DiaEditBookmarks::~DiaEditBookmarks()
{
    if (m_listView)
        m_listView->setModel(nullptr);
}

void DiaEditBookmarks::setup()
{
    m_model.reset(new ListModelBookmarks(Bookmarks::from_tree(Bookmarks::get_tree())));

    orv::XMainPanel& main = create_main_panelRef(Qt::Vertical);
    orv::XPanel* top = main.createPanelHorizontal(true);
    m_listView = ListEditorPanels::addListView(top, m_model.get(), QStringLiteral("listBookmarks"), 480);

    orv::XPanel* column = ListEditorPanels::addButtonColumn(top, false);
    QBoxLayout* box = ListEditorPanels::boxOf(column);
    auto add = [&](const char* image, const char* tip, const char* name, void (DiaEditBookmarks::*slot)()) {
        addImageButton(box, column, image, tip, name, [this, slot] { (this->*slot)(); });
    };
    add("ar_up.svg", "Move Bookmark up", "btUp", &DiaEditBookmarks::on_move_up);
    add("ar_down.svg", "Move Bookmark down", "btDown", &DiaEditBookmarks::on_move_down);
    add("edit.svg", "Edit Bookmark", "btEdit", &DiaEditBookmarks::on_edit_bookmark);
    add("delete.svg", "Delete Bookmark", "btDelete", &DiaEditBookmarks::delete_row);
    box->addStretch(1);
    add("delete_all.svg", "Delete all Bookmark", "btDeleteAll", &DiaEditBookmarks::delete_all);

    ListEditorPanels::addOkCancelRow(&main, [this]() { on_accept(); }, [this]() { reject(); });
}

void DiaEditBookmarks::on_move_up()
{
    if (m_model->rowCount() < 2)
        return;
    const int r = selectedRow(m_listView);
    orv::logDebug("DiaEditBookmarks::setup, up, row:$", r);
    if (r < 1)
        return;
    m_model->swap(r, r - 1);
    selectRow(m_listView, r - 1);
}

void DiaEditBookmarks::on_move_down()
{
    const int r = selectedRow(m_listView);
    if (m_model->rowCount() < 2 || r < 0 || r + 1 >= m_model->rowCount())
        return;
    m_model->swap(r, r + 1);
    selectRow(m_listView, r + 1);
}

void DiaEditBookmarks::on_edit_bookmark()
{
    auto* model = dynamic_cast<ListModelBookmarks*>(m_listView->model());
    if (model == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("model == NULL"));
    const int r = selectedRow(m_listView);
    if (r < 0)
        return;
    DiaBookmark dialog(this);
    dialog.setWindowTitle(QStringLiteral("Bookmark"));
    dialog.setup(model->bmark_at(r));
    if (dialog.exec() != QDialog::Accepted)
        return;
    orv::logDebug("WinTroskar::DiaEditBookmarks::on_edit_bookmark");
    const BookmarkPair pair = dialog.bookmark();
    orv::logDebug("bm:$", Bookmarks::toString(pair));
    if (pair.first.trimmed().isEmpty())
        return;
    orv::logDebug("DiaEditBookmarks::on_edit_bookmark, got bm <$>", Bookmarks::toString(pair));
    model->set_bmark_at(r, pair);
}

void DiaEditBookmarks::delete_row()
{
    if (m_listView->selectionModel() == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("selModel == NULL"));
    const int r = currentRow(m_listView);
    const int count = m_model->rowCount();
    if (r < 0 || r >= count)
        return;
    const int next = r == count - 1 ? count - 2 : r;
    orv::logDebug("DiaEditBookmarks::delete_row, row:$", r);
    m_model->remove_at(r);
    selectRow(m_listView, next);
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
    m_model->remove_all();
}

void DiaEditBookmarks::on_accept()
{
    orv::logDebug("DiaEditBookmarks::on_accept");
    auto* model = dynamic_cast<ListModelBookmarks*>(m_listView->model());
    if (model == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("model == NULL"));
    Bookmarks::to_tree(Bookmarks::get_tree(), model->bookmarks());
    Bookmarks::save(Bookmarks::get_tree());
    accept();
}

} // namespace troskar
