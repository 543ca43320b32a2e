/*
 * Shows a small form for one bookmark and keeps the edited title for the caller. setup has to run
 * before the dialog is shown, because it copies the pair and creates the fields; cancelling leaves
 * the pair as setup received it.
 */
#include "DiaBookmark.h"

#include "ListEditorPanels.h"

#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XTools.h>

#include <QLineEdit>

namespace troskar {

DiaBookmark::DiaBookmark(QWidget* parent) : orv::XDialog(parent) {}

DiaBookmark::~DiaBookmark() = default;

void DiaBookmark::setup(const BookmarkPair& pair)
{
    m_name = pair.first;
    m_path = pair.second;
    orv::XMainPanel& main = create_main_panelRef(Qt::Vertical);

    orv::XPanel* rowName = main.createPanelHorizontal(false);
    rowName->createLabel(orv::xt(QStringLiteral("Name")), false)->setMinimumWidth(120);
    m_nameEdit = rowName->createLineEdit(m_name, true);
    m_nameEdit->setObjectName(QStringLiteral("editName"));

    orv::XPanel* rowPath = main.createPanelHorizontal(false);
    rowPath->createLabel(orv::xt(QStringLiteral("Path")), false)->setMinimumWidth(120);
    orv::XLineEdit* pathEdit = rowPath->createLineEdit(m_path, true);
    pathEdit->setObjectName(QStringLiteral("editPath"));
    pathEdit->setMinimumWidth(600);
    pathEdit->setReadOnly(true);

    ListEditorPanels::addOkCancelRow(
        &main, [this]() { on_ok(); }, [this]() { reject(); });
}

void DiaBookmark::on_ok()
{
    // Stored before accept, since callers fetch bookmark() once exec has returned. Blank text
    // becomes an empty name, which edit_bookmark refuses.
    m_name = m_nameEdit->text().trimmed();
    accept();
}

} // namespace troskar
