/*
 * Runs the editor window for the application list, with the records on one side and a form for the
 * current one on the other. Apply moves the form into m_model and commits; commit puts the model
 * into XAppManager::apps() and saves it. OK commits the model as it stands and closes, without
 * reading the form. m_startList keeps the list from the opening for Reset, while m_savedList
 * follows each successful save and is what Cancel puts back. setup has to run once before the
 * window is used.
 */
#include "WinEditorApps.h"

#include "ListModelPrograms.h"
#include "PanelProgram.h"
#include "XAppManager.h"
#include "XAppRunner.h"
#include "XType_App.h"

#include "gui/IconPath.h"
#include "gui/dia/ListEditorPanels.h"
#include "gui/dia/ListViewTools.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XListView.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XTools.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

#include <atomic>

namespace troskar {

using namespace ListViewTools;

namespace {

// Set by the constructor and cleared by the destructor, so a window that is closed but not yet
// deleted still counts as open.
std::atomic<bool> editorOpen(false);

const XType_App& editorSupporter()
{
    // Never deleted: the tree copies are made with a reference to it, so it has to stay valid
    // until the program ends.
    static const XType_App* supporter = new XType_App;
    return *supporter;
}

} // namespace

WinEditorApps::WinEditorApps(QWidget* parent) : WindowBase(parent)
{
    const QString icon = QStringLiteral(":/tro/icons/app.svg");
    if (QFile::exists(icon))
        set_icon(icon, QSize(64, 64));
    editorOpen = true;
}

WinEditorApps::~WinEditorApps()
{
    orv::logDebug("WinPrograms::~WinPrograms");
    // The child widgets are deleted by the base class after this body, so the view would outlive
    // the model it shows. The view is null if setup never ran.
    if (m_listView)
        m_listView->setModel(nullptr);
    delete m_model;
    editorOpen = false;
}

bool WinEditorApps::is_open()
{
    return editorOpen;
}

WinEditorApps* WinEditorApps::open_editor(orv::XNode* guiNode)
{
    // A null result means either that an editor is already open or that there is no node to work
    // with.
    if (is_open() || guiNode == nullptr)
        return nullptr;
    orv::XNode* node = guiNode->getCreateNode(QStringLiteral("Apps"), QString());
    auto* win = new WinEditorApps(nullptr);
    win->setup(node, XAppManager::get_copy());
    win->setGeometry(50, 50, 800, 500);
    win->show();
    return win;
}

void WinEditorApps::setup(orv::XNode* node, const orv::XTree& tree)
{
    if (node == nullptr)
        ORV_FATAL_NULL(QStringLiteral("nView == NULL"));
    m_startList = tree.create_copy(editorSupporter());
    m_savedList = tree.create_copy(editorSupporter());
    // A central widget means that setup has run before; a second run would replace m_model without
    // deleting the first one.
    if (centralWidget() != nullptr)
        ORV_FATAL_EXPRESSION();

    setWindowTitle(orv::xt(QStringLiteral("Edit Applications")));
    setCloseOnKeyEscape();

    orv::XMainPanel& main = create_main_panelRef(Qt::Vertical);
    orv::XPanel* top = main.createPanelHorizontal(true);

    // Created without a parent, so the destructor deletes it.
    m_model = new ListModelPrograms(tree);
    m_listView = ListEditorPanels::addListView(top, nullptr, QStringLiteral("listApps"), 0);

    // m_rows reaches the model through these callbacks; the model checks the row numbers again and
    // ignores those out of range.
    m_rows.attach(
        m_listView, [this](int a, int b) { m_model->swap(a, b); }, [this](int r) { m_model->delete_row(r); });
    ListEditorPanels::addButtonColumn(
        top, true,
        {{"ar_up.svg", "Move Application up", "btUp", [this] { on_move_up(); }},
         {"ar_down.svg", "Move Application down", "btDown", [this] { on_move_down(); }},
         {"new.svg", "New Application", "btNew", [this] { on_new_app(); }},
         {"copy.svg", "Copy Application", "btCopy", [this] { on_copy_app(); }},
         {"delete.svg", "Delete Application", "btDelete", [this] { on_delete_app(); }},
         {"r.svg", "Reset Application List", "btReset", [this] { on_reset(); }},
         {"delete_all.svg", "Delete all Applications", "btDeleteAll", [this] { on_delete_all(); }}});

    // the form column takes two shares of the width for the list's one
    orv::XPanel* formColumn = top->createPanelVertical(false);
    formColumn->setMargins(0, 0, 0, 0);
    QSizePolicy formPolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    formPolicy.setHorizontalStretch(2);
    formColumn->setSizePolicy(formPolicy);
    m_form = formColumn->add(new PanelProgram(), false);
    // The connection for row changes is made further down, so the first record is put into the
    // form by hand; with an empty list the form stays blank.
    if (m_model->rowCount() > 0)
        m_form->set_gui_from_app(m_model->app_at(0));
    m_listView->setModel(m_model);
    ListEditorPanels::boxOf(formColumn)->addStretch(1);

    orv::XPanel* actions = formColumn->createPanelHorizontal(false);
    actions->setMargins(0, 0, 0, 0);
    QPushButton* apply = textButton(actions, orv::xt(QStringLiteral("Apply")), QString(), QStringLiteral("btApply"));
    m_test = textButton(actions, orv::xt(QStringLiteral("Test/Execute")), iconPath(QStringLiteral("app.svg")),
                        QStringLiteral("btTest"));
    // The box stands outside the form because it disables the form: inside, it could not be ticked
    // again.
    m_enabled = new orv::XCheckBox(orv::xt(QStringLiteral("Enabled")), QString());
    m_enabled->setChecked(true);
    m_enabled->setObjectName(QStringLiteral("checkEnabled"));
    for (QWidget* w : {static_cast<QWidget*>(apply), static_cast<QWidget*>(m_test), static_cast<QWidget*>(m_enabled)})
        w->setMinimumHeight(50);
    actions->add(apply, false);
    actions->add(m_test, false);
    ListEditorPanels::boxOf(actions)->addStretch(1);
    actions->add(m_enabled, false);

    connect(apply, &QPushButton::clicked, this, &WinEditorApps::on_apply);
    connect(m_test, &QPushButton::clicked, this, &WinEditorApps::on_test_exec);
    // clicked comes only from the user, not from the setChecked call in on_row_changed, which
    // therefore sets the form and the test button itself.
    connect(m_enabled, &QCheckBox::clicked, this, [this](bool on) { on_enabled_clicked(on); });
    // setModel gives the view a new selection model, so this connection has to be made after it.
    connect(m_listView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { on_row_changed(current.row()); });

    ListEditorPanels::addOkCancelRow(
        &main, [this]() { on_ok(); }, [this]() { on_cancel(); });

    setNodeWin(node);
}

void WinEditorApps::on_row_changed(int row)
{
    // Without a current row the form keeps what it shows.
    if (row < 0)
        return;
    const XApp app = m_model->app_at(row);
    m_form->set_gui_from_app(app);
    const bool enabled = app.flagEnabled();
    m_form->setEnabled(enabled);
    m_test->setEnabled(enabled);
    m_enabled->setChecked(enabled);
}

void WinEditorApps::on_enabled_clicked(bool on)
{
    // Only the widgets change here; the flag reaches the record with Apply. Disabled fields can
    // still be read, so applying a disabled record keeps its texts.
    m_form->setEnabled(on);
    m_test->setEnabled(on);
}

void WinEditorApps::on_move_up()
{
    orv::logDebug("WinEditorApps::on_move_up");
    m_rows.move(selectedRow(m_listView), -1);
}

void WinEditorApps::on_move_down()
{
    orv::logDebug("WinEditorApps::on_move_down");
    m_rows.move(selectedRow(m_listView), 1);
}

void WinEditorApps::on_new_app()
{
    orv::logDebug("button NEW pressed");
    orv::logDebug("WinEditorApps::on_new_app");
    int r = selectedRow(m_listView);
    // With nothing selected the new record goes to the top, which also covers an empty list.
    if (r < 0)
        r = 0;
    m_model->newApp(r);
    // The new record now stands at r, and the reset in newApp has cleared the selection.
    selectRow(m_listView, r);
}

void WinEditorApps::on_copy_app()
{
    const int r = selectedRow(m_listView);
    if (m_model->rowCount() < 1 || r < 0)
        return;
    m_model->copyApp(r);
    // The copy took row r and the original moved to r + 1, so the copy is the one selected for
    // editing.
    selectRow(m_listView, r);
}

void WinEditorApps::on_delete_app()
{
    const int r = m_rows.current();
    if (r < 0)
        return;
    const QString text = orv::xprintF(orv::xt(QStringLiteral("Do you really want to remove Application '$' ?")),
                                      m_model->app_at(r).name(false));
    // the question has no parent: the editor may go while it runs
    const QPointer<WinEditorApps> self(this);
    // self is tested before a member is touched: if the editor was deleted while the question was
    // open, m_rows is gone too.
    if (orv::XBox::ask_yes_no(nullptr, orv::xt(QStringLiteral("Remove Applications")), text) != orv::XBox::YES || !self)
        return;
    m_rows.removeAt(r);
    orv::logDebug("WinEditorApps::setup, delete row:$", r);
}

void WinEditorApps::on_reset()
{
    orv::logDebug("WinEditorApps::setup, reset app list");
    const QPointer<WinEditorApps> self(this);
    if (orv::XBox::ask_yes_no(nullptr, orv::xt(QStringLiteral("Reset Applications")),
                              orv::xt(QStringLiteral("Do you really want to reset Application List ?")))
            != orv::XBox::YES
        || !self)
        return;
    // Only the model goes back to the list of the opening; the saved list changes with the next
    // commit. set_tree does not tell the view, so refresh has to follow before the view reads rows
    // again.
    m_model->set_tree(m_startList);
    m_model->refresh();
    if (m_model->rowCount() > 0)
        selectRow(m_listView, 0);
}

void WinEditorApps::on_delete_all()
{
    // Yes empties only the model, so the saved list stays until a commit and Reset can still bring
    // back the records from the opening.
    const QPointer<WinEditorApps> self(this);
    if (orv::XBox::ask_yes_no(nullptr, orv::xt(QStringLiteral("Remove Applications")),
                              orv::xt(QStringLiteral("Do you really want to remove all Applications?")))
            == orv::XBox::YES
        && self)
        m_model->delete_all();
}

void WinEditorApps::on_apply()
{
    // Taken before the refresh below, whose reset loses the current row; r is then selected again.
    const int r = currentRow(m_listView);
    if (r < 0)
        return;
    XApp app = m_form->app_from_gui();
    // app_from_gui leaves this flag unset because its check box is not part of the form.
    app.setFlagEnabled(m_enabled->isChecked());
    m_model->set_app_at(r, app);
    m_model->refresh();
    selectRow(m_listView, r);
    // applied is kept, as with OK, though the editor stays open
    commit();
}

// Returns true once the list is saved. On failure apps() already holds the edits while m_savedList
// is still the older list, so Cancel can undo them.
bool WinEditorApps::commit()
{
    orv::XTree tree = m_model->to_tree();
    // Shown before the move below, which leaves tree without usable content.
    tree.show(XAppManager::supporter(), 0, QString(), false, -1);
    // save is handed no list, so the edited one has to stand in apps() first.
    XAppManager::apps() = std::move(tree);
    QString why;
    if (!XAppManager::save(&why)) {
        // The reason may be empty; its paragraph is then left out and the path follows the first
        // sentence.
        orv::XBox::warn(this, orv::xt(QStringLiteral("Edit Applications")),
                        orv::xt(QStringLiteral("The application list could not be saved.")) + QStringLiteral("\n\n")
                            + (why.isEmpty() ? QString() : why + QStringLiteral("\n\n"))
                            + XAppManager::file().absoluteFilePath());
        return false;
    }
    // A separate copy, so later changes to apps() do not reach what Cancel restores.
    m_savedList = XAppManager::apps().create_copy(editorSupporter());
    return true;
}

void WinEditorApps::on_test_exec()
{
    // Runs what the form shows now, applied or not, and stores nothing.
    const XApp app = m_form->app_from_gui();
    orv::logDebug("WinEditorApps::on_test_exec");
    app.show(4);
    // the record tried on its own program file, as the menu would on a selected file
    WinRunProgram::on_exec(app, QFileInfo(app.path(false)));
}

void WinEditorApps::on_ok()
{
    orv::logDebug("WinEditorApps::on_ok");
    // not saved: the edits would live in memory only, the window stays for another try or a cancel
    if (commit())
        close();
}

void WinEditorApps::on_cancel()
{
    orv::logDebug("WinEditorApps::on_Cancel");
    // back to the list as last saved (the start's, or the one Apply saved)
    XAppManager::apps() = m_savedList.create_copy(editorSupporter());
    close();
}

} // namespace troskar
