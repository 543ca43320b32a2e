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

#include <QBoxLayout>
#include <QPushButton>

namespace troskar {

using namespace ListViewTools;

DiaHistory::DiaHistory(QWidget* parent) : orv::XDialog(parent) {}

DiaHistory::~DiaHistory()
{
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
    if (dialog.exec() == QDialog::Accepted)
        return {dialog.m_model->entries(), true};
    return {QStringList(), false};
}

void DiaHistory::setup(const QStringList& list)
{
    orv::logDebug("DiaHistory::setup");
    m_model = new ListModelHistory(list);

    orv::XMainPanel& main = create_main_panelRef(Qt::Vertical);
    orv::XPanel* top = main.createPanelHorizontal(true);
    m_listView = ListEditorPanels::addListView(top, m_model, QStringLiteral("listHistory"), 480);

    orv::XPanel* column = ListEditorPanels::addButtonColumn(top, false);
    QBoxLayout* box = ListEditorPanels::boxOf(column);
    auto add = [&](const char* image, const char* tip, const char* name, void (DiaHistory::*slot)()) {
        addImageButton(box, column, image, tip, name, [this, slot] { (this->*slot)(); });
    };
    add("ar_up.svg", "Move History Item up", "btUp", &DiaHistory::on_move_up);
    add("ar_down.svg", "Move History Item down", "btDown", &DiaHistory::on_move_down);
    add("edit.svg", "Edit History Item", "btEdit", &DiaHistory::on_edit);
    add("delete.svg", "Delete History Item", "btDelete", &DiaHistory::on_delete);
    box->addStretch(1);
    add("delete_all.svg", "Delete all History Items", "btDeleteAll", &DiaHistory::on_delete_all);

    ListEditorPanels::addOkCancelRow(&main, [this]() { accept(); }, [this]() { reject(); });
}

void DiaHistory::on_move_up()
{
    const int r = selectedRow(m_listView);
    if (m_model->rowCount() < 2 || r < 1)
        return;
    m_model->swap(r, r - 1);
    selectRow(m_listView, r - 1);
}

void DiaHistory::on_move_down()
{
    const int r = selectedRow(m_listView);
    if (m_model->rowCount() < 2 || r < 0 || r + 1 >= m_model->rowCount())
        return;
    m_model->swap(r, r + 1);
    selectRow(m_listView, r + 1);
}

void DiaHistory::on_edit()
{
    auto* model = dynamic_cast<ListModelHistory*>(m_listView->model());
    if (model == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("model == NULL"));
    const int r = selectedRow(m_listView);
    if (r < 0)
        return;
    const QString old = model->hist_at(r);
    orv::logDebug(old);
    const QString answer = orv::XBoxInput::get_text(QStringLiteral("Edit History"), old, QString());
    if (!answer.isEmpty() && answer != old)
        model->set_hist_at(r, answer);
}

void DiaHistory::on_delete()
{
    if (m_listView->selectionModel() == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("selModel == NULL"));
    const int r = currentRow(m_listView);
    const int count = m_model->rowCount();
    if (r < 0 || r >= count)
        return;
    const int next = r == count - 1 ? count - 2 : r;
    m_model->remove_at(r);
    selectRow(m_listView, next);
}

void DiaHistory::on_delete_all()
{
    if (orv::XBox::ask_yes_no(this, orv::xt(QStringLiteral("Delete History")),
                              orv::xt(QStringLiteral("Do you really want to delete\nall History Elements ?")))
        == orv::XBox::YES)
        m_model->remove_all();
}

} // namespace troskar
