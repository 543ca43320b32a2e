/*
 * Edits a list of history texts on a copy and hands the result back to the caller; nothing is
 * stored here. edit_history builds the dialog, runs it modally and reads the model after
 * acceptance. The button handlers change the model that setup creates, so setup has to come first.
 */
#include "DiaHistory.h"

#include "ListEditorPanels.h"
#include "ListModelHistory.h"
#include "ListViewTools.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XListView.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XTools.h>


namespace troskar {

using namespace ListViewTools;

DiaHistory::DiaHistory(QWidget* parent) : orv::XDialog(parent) {}

DiaHistory::~DiaHistory()
{
    // The view is a child widget and outlives this destructor body, so it is detached before the
    // model is deleted. Without setup both pointers are null, and deleting null does nothing.
    if (m_listView)
        m_listView->setModel(nullptr);
    delete m_model;
}

std::pair<QStringList, bool> DiaHistory::edit_history(QWidget* caller, const QStringList& list)
{
    Q_UNUSED(caller);
    DiaHistory dialog(nullptr);
    dialog.setup(list);
    dialog.setWindowTitle(orv::xt(QStringLiteral("History Editor")));
    // The entries are taken while the dialog, which owns the model, still exists. The flag is
    // needed because an accepted list may be empty as well: empty with true means the history was
    // cleared, empty with false means cancelled.
    if (dialog.exec() == QDialog::Accepted)
        return {dialog.m_model->entries(), true};
    return {QStringList(), false};
}

void DiaHistory::setup(const QStringList& list)
{
    orv::logDebug("DiaHistory::setup");
    // Owned by the dialog and freed in its destructor, so setup is meant to run once per dialog.
    m_model = new ListModelHistory(list);

    orv::XMainPanel& main = create_main_panelRef(Qt::Vertical);
    orv::XPanel* top = main.createPanelHorizontal(true);
    m_listView = ListEditorPanels::addListView(top, m_model, QStringLiteral("listHistory"), 480);

    // Attached after the view has its model, with callbacks that carry out swaps and removals on
    // it.
    m_rows.attach(
        m_listView, [this](int a, int b) { m_model->swap(a, b); }, [this](int r) { m_model->remove_at(r); });
    ListEditorPanels::addButtonColumn(
        top, false,
        {{"ar_up.svg", "Move History Item up", "btUp", [this] { on_move_up(); }},
         {"ar_down.svg", "Move History Item down", "btDown", [this] { on_move_down(); }},
         {"edit.svg", "Edit History Item", "btEdit", [this] { on_edit(); }},
         {"delete.svg", "Delete History Item", "btDelete", [this] { on_delete(); }},
         {"delete_all.svg", "Delete all History Items", "btDeleteAll", [this] { on_delete_all(); }}});

    ListEditorPanels::addOkCancelRow(
        &main, [this]() { accept(); }, [this]() { reject(); });
}

void DiaHistory::on_move_up()
{
    m_rows.move(selectedRow(m_listView), -1);
}

void DiaHistory::on_move_down()
{
    m_rows.move(selectedRow(m_listView), 1);
}

void DiaHistory::on_edit()
{
    auto* model = dynamic_cast<ListModelHistory*>(m_listView->model());
    if (model == nullptr)
        ORV_FATAL_NULL(QStringLiteral("model == NULL"));
    const int r = selectedRow(m_listView);
    if (r < 0)
        return;
    const QString old = model->hist_at(r);
    orv::logDebug(old);
    const QString answer = orv::XBoxInput::get_text(orv::xt(QStringLiteral("Edit History")), old, QString());
    // An empty answer counts as no change, so an entry cannot be blanked here, and an identical
    // answer does not touch the model.
    if (!answer.isEmpty() && answer != old)
        model->set_hist_at(r, answer);
}

void DiaHistory::on_delete()
{
    // A negative row means there is no current row to delete.
    const int r = m_rows.current();
    if (r >= 0)
        m_rows.removeAt(r);
}

void DiaHistory::on_delete_all()
{
    // Anything but a yes keeps the entries. Even after a yes, cancelling the dialog leaves the
    // caller's list untouched.
    if (orv::XBox::ask_yes_no(this, orv::xt(QStringLiteral("Delete History")),
                              orv::xt(QStringLiteral("Do you really want to delete\nall History Elements ?")))
        == orv::XBox::YES)
        m_model->remove_all();
}

} // namespace troskar
