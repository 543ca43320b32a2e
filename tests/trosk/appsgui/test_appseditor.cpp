/*
 * Drives the program-list editor through its buttons and compares three states of the list: the
 * rows in the editor's model, the list XAppManager holds, and the bytes of the file. The fixture
 * points XAppManager at a file in a temporary folder, saves notepad, vi (disabled) and ed there,
 * and opens the window on them. Edits stay in the model until Apply or OK passes them to the
 * manager and the file. A button that opens a message box returns from its click after the box is
 * closed, so a ModalDriver with the answer has to exist before that click. The first two tests use
 * the model without a window.
 */
#include "gui/apps/ListModelPrograms.h"
#include "gui/apps/PanelProgram.h"
#include "gui/apps/WinEditorApps.h"
#include "gui/apps/XApp.h"
#include "gui/apps/XAppManager.h"
#include "gui/apps/XAppRunner.h"
#include "gui/dia/ListViewTools.h"

#include "ModalDriver.h"
#include "common/ProcessUntil.h"
#include "common/TestFiles.h"

#include <orv/SaveFile.h>
#include <orv/XNode.h>
#include <orv/lumex/XListView.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

using namespace troskar;

namespace {

// Path and title are derived from the name, and the $(...) parts are stored as plain text, so a
// test can tell whether the editor keeps templates unexpanded.
XApp named(const QString& name, bool enabled = true)
{
    XApp app;
    app.setName(name);
    app.setPath(QStringLiteral("/bin/") + name);
    app.setTitle(QStringLiteral("$(G_FILE) with ") + name);
    app.setWorkingDir(QStringLiteral("$(G_DIR)"));
    if (!enabled)
        app.setFlagEnabled(false);
    return app;
}

// Names come in row order, so a comparison checks the order of the rows as well as their content.
QStringList names(const ListModelPrograms& model)
{
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i)
        out << model.app_at(i).name();
    return out;
}

// The manager's file and list are static and outlive a test, so SetUp replaces both. The window is
// held by a QPointer, which turns null when the window is deleted; that is how TearDown sees that
// it is really gone.
class AppsEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("trosk-apps.bin"));
        // Has to come before the save below, which writes to the file set here.
        XAppManager::set_file(QFileInfo(path));
        XAppManager::apps() = XAppManager::make_list({named("notepad"), named("vi", false), named("ed")});
        ASSERT_TRUE(XAppManager::save());
        // The reference bytes: tests that must not write compare the file with these at their end.
        saved = orvtest::readFile(path);
        gui.reset(orv::XNode::createRoot(QStringLiteral("GUI"), QString()));
        // An editor left open by an earlier test would make open_editor return null, so that case
        // is reported here first.
        ASSERT_FALSE(WinEditorApps::is_open());
        win = WinEditorApps::open_editor(gui.get());
        ASSERT_NE(win.data(), nullptr);
    }

    // The window may already be closing through OK or Cancel, hence the null check.
    void TearDown() override
    {
        if (win)
            win->close();
        orvtest::processUntil(
            [this] {
                // Deferred deletions are sent explicitly, because processing events does not
                // deliver them when the loop level is that of the deleteLater call. Without this
                // the pointer might stay set until the time limit.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return win.isNull();
            },
            5000);
        EXPECT_FALSE(WinEditorApps::is_open());
    }

    // A fatal assertion in a helper leaves the helper but not the test, so after a missing button
    // the test goes on with its next step.
    void click(const char* name)
    {
        auto* b = win->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    void select(int row) { ListViewTools::selectRow(win->listView(), row); }
    int selected() { return ListViewTools::selectedRow(win->listView()); }
    // The rows being edited. managerNames below reads the list in use, and the two differ while
    // edits are not applied.
    QStringList modelNames() { return names(*win->model()); }
    QStringList managerNames()
    {
        QStringList out;
        for (XApp* app : XAppManager::get_apps())
            out << app->name();
        return out;
    }

    // Declared first and so destroyed last: the folder is still there while the window pointer and
    // the node tree go away.
    QTemporaryDir dir;
    QString path;
    QByteArray saved;
    std::unique_ptr<orv::XNode> gui;
    QPointer<WinEditorApps> win;
};

} // namespace

TEST(ListModelPrograms, CopyNamesCountUpAndEnd)
{
    orv::XTree tree = XAppManager::make_list({named("notepad")});
    ListModelPrograms model(tree);
    // The copy takes the row of its source and pushes the source down, so "notepad" is at row 1
    // afterwards.
    model.copyApp(0);
    EXPECT_EQ(names(model), (QStringList{"notepad001", "notepad"}));
    // Row 1 is the plain "notepad"; 001 is taken, so the counter goes on to 002.
    model.copyApp(1);
    EXPECT_EQ(names(model), (QStringList{"notepad001", "notepad002", "notepad"}));
    // Copying "notepad001" counts its number up instead of adding a second one: 002 is taken,
    // which gives 003.
    model.copyApp(0);
    EXPECT_EQ(model.app_at(0).name(), QStringLiteral("notepad003"));

    // names that the counter step leaves unchanged still get a free name
    EXPECT_EQ(model.copyName(QString()), QStringLiteral("app001"));
    // A name made of digits is not counted up to 124; it gets a separate suffix.
    EXPECT_EQ(model.copyName(QStringLiteral("123")), QStringLiteral("123_001"));
    orv::XTree digits = XAppManager::make_list({named("7"), named("7_001")});
    ListModelPrograms other(digits);
    // "7_001" is already in the list, so the copy of "7" gets the next suffix.
    other.copyApp(0);
    EXPECT_EQ(other.app_at(0).name(), QStringLiteral("7_002"));

    // Rows outside the list are harmless: reading gives an empty record, writing and copying do
    // nothing. The count stays at 4, one original and three copies; the copyName calls added no
    // row.
    EXPECT_TRUE(model.app_at(9).isEmpty());
    model.set_app_at(-1, named("x"));
    model.copyApp(7);
    EXPECT_EQ(model.rowCount(), 4);
}

TEST(ListModelPrograms, NewAppsAreInsertedWithUniqueNames)
{
    orv::XTree tree = XAppManager::make_list({named("a"), named("b")});
    ListModelPrograms model(tree);
    // Row -1 inserts at the top, giving new, a, b. Inserting at 2 then lands before b, giving new,
    // a, new, b.
    model.newApp(-1);
    model.newApp(2);
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.app_at(1).name(), QStringLiteral("a"));
    EXPECT_EQ(model.app_at(3).name(), QStringLiteral("b"));
    EXPECT_NE(model.app_at(0).name(), model.app_at(2).name());
    EXPECT_EQ(model.app_at(0).countEntries(), 11u);
    const orv::XTree back = model.to_tree();
    EXPECT_EQ(XAppManager::records(back).size(), 4u);
}

TEST_F(AppsEditor, ListAndFormShareTheWidthInPanels)
{
    // Lets pending layout and resize events run, since the positions compared below are not
    // settled before that.
    QApplication::processEvents();
    orv::XListView* list = win->listView();
    auto* listPanel = dynamic_cast<orv::XPanel*>(list->parentWidget());
    ASSERT_NE(listPanel, nullptr);
    EXPECT_EQ(listPanel->parentWidget(), win->contentPanel());
    EXPECT_TRUE(orv::XPanel::isGrowable(list));
    // the form column right of the buttons, twice as wide as the list
    auto* formColumn = dynamic_cast<orv::XPanel*>(win->form()->parentWidget());
    ASSERT_NE(formColumn, nullptr);
    EXPECT_EQ(formColumn->parentWidget(), listPanel);
    // The two positions can be compared because both widgets have listPanel as parent, as checked
    // above.
    EXPECT_GT(formColumn->x(), list->geometry().right());
    EXPECT_GT(formColumn->width(), list->width());
    auto* up = win->findChild<QPushButton*>(QStringLiteral("btUp"));
    ASSERT_NE(up, nullptr);
    // One panel lies between the button and listPanel: the button column.
    EXPECT_EQ(up->parentWidget()->parentWidget(), listPanel);
}

TEST_F(AppsEditor, OneEditorAtATime)
{
    EXPECT_TRUE(WinEditorApps::is_open());
    // A second open is refused with null and leaves the first window and its "Apps" node in place.
    EXPECT_EQ(WinEditorApps::open_editor(gui.get()), nullptr);
    EXPECT_NE(gui->query(QStringLiteral("Apps")), nullptr);
    EXPECT_EQ(win->getNodeWin(), gui->query(QStringLiteral("Apps")));
    EXPECT_EQ(win->windowKey(), QStringLiteral("Apps"));
    // 800 x 500 asked; the whole frame on the 800-px offscreen screen (frames of 2 px a side) leaves 796
    EXPECT_EQ(win->geometry().size(), QSize(796, 500));
}

TEST_F(AppsEditor, FormShowsTemplatesAndFollowsTheEnabledFlag)
{
    EXPECT_EQ(win->form()->titleField()->text(), QStringLiteral("$(G_FILE) with notepad")) << "row 0 is shown";
    // Row 1 is vi, the record saved as disabled.
    select(1);
    EXPECT_EQ(win->form()->workingDirField()->text(), QStringLiteral("$(G_DIR)"));
    EXPECT_FALSE(win->form()->isEnabled());
    EXPECT_FALSE(win->testButton()->isEnabled());
    EXPECT_FALSE(win->enabledBox()->isChecked());
    win->enabledBox()->click();
    EXPECT_TRUE(win->form()->isEnabled());
    EXPECT_TRUE(win->testButton()->isEnabled());
    select(0);
    EXPECT_TRUE(win->enabledBox()->isChecked());
}

TEST_F(AppsEditor, MovingNewCopyAndDelete)
{
    click("btUp"); // no selection
    select(0);
    click("btUp");
    EXPECT_EQ(selected(), 0);
    // Swaps notepad with vi, and the selection follows the moved record to row 1.
    click("btDown");
    EXPECT_EQ(modelNames(), (QStringList{"vi", "notepad", "ed"}));
    EXPECT_EQ(selected(), 1);
    select(2);
    click("btDown");
    EXPECT_EQ(selected(), 2);

    // With nothing selected the new record goes to the top, giving new, vi, notepad, ed.
    win->listView()->selectionModel()->clearSelection();
    click("btNew");
    EXPECT_EQ(win->model()->rowCount(), 4);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(win->form()->nameField()->text(), win->model()->app_at(0).name());

    // Row 2 is notepad now. Its copy takes that row, which makes five rows with ed last at row 4.
    select(2);
    click("btCopy");
    EXPECT_EQ(win->model()->app_at(2).name(), QStringLiteral("notepad001"));
    EXPECT_EQ(selected(), 2);

    // deleting the last row asks, then selects the row above
    ModalDriver driver;
    driver.then(ModalDriver::press(QMessageBox::Yes));
    select(4);
    click("btDelete");
    EXPECT_EQ(win->model()->rowCount(), 4);
    EXPECT_EQ(selected(), 3);
    // The first driver is still polling, but its queue is empty and it ignores the next box, so
    // this one answers it.
    ModalDriver no;
    no.then(ModalDriver::press(QMessageBox::No));
    click("btDelete");
    EXPECT_EQ(win->model()->rowCount(), 4);
    // the list in use and the file stay as they were
    EXPECT_EQ(managerNames(), (QStringList{"notepad", "vi", "ed"}));
    EXPECT_EQ(orvtest::readFile(path), saved);
}

TEST_F(AppsEditor, ApplyResetAndCancel)
{
    select(2);
    // The blanks around the name are cut off when the form is applied.
    win->form()->nameField()->setText(QStringLiteral("  ed2 "));
    click("btApply");
    EXPECT_EQ(modelNames(), (QStringList{"notepad", "vi", "ed2"}));
    EXPECT_EQ(managerNames(), (QStringList{"notepad", "vi", "ed2"})) << "apply puts the list into use";
    EXPECT_EQ(XAppManager::get_apps()[2]->workingDir(), QStringLiteral("$(G_DIR)")) << "templates stay";
    // and saves it, as OK does: the editor may be closed by its title bar next
    const QByteArray applied = orvtest::readFile(path);
    EXPECT_NE(applied, saved) << "apply writes the list";
    {
        // The list in use is set aside and cleared, so the names checked after load can come from
        // the file alone. It is put back afterwards for the steps that follow.
        orv::XTree keep = XAppManager::get_copy();
        XAppManager::apps().clear();
        ASSERT_TRUE(XAppManager::load());
        EXPECT_EQ(managerNames(), (QStringList{"notepad", "vi", "ed2"}));
        XAppManager::apps() = std::move(keep);
    }

    ModalDriver driver;
    driver.then(ModalDriver::press(QMessageBox::Yes));
    // Reset goes back past Apply: the rows show ed again although ed2 is in use and saved. The
    // manager's list is not touched.
    click("btReset");
    EXPECT_EQ(modelNames(), (QStringList{"notepad", "vi", "ed"}));
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(managerNames(), (QStringList{"notepad", "vi", "ed2"}));

    // cancel drops what was not applied: the list in use is the one saved
    click("btCancel");
    EXPECT_EQ(managerNames(), (QStringList{"notepad", "vi", "ed2"}));
    EXPECT_EQ(orvtest::readFile(path), applied) << "cancel never writes";
}

TEST_F(AppsEditor, OkSavesTheList)
{
    ModalDriver driver;
    driver.then(ModalDriver::press(QMessageBox::Yes));
    click("btDeleteAll");
    EXPECT_EQ(win->model()->rowCount(), 0);
    click("btNew");
    // Taken before OK, which closes the window that gives access to the model.
    const QString name = win->model()->app_at(0).name();
    click("btOK");
    EXPECT_EQ(managerNames(), QStringList{name});
    XAppManager::apps().clear();
    ASSERT_TRUE(XAppManager::load());
    EXPECT_EQ(managerNames(), QStringList{name});
}

TEST_F(AppsEditor, TestExecuteRunsTheFormsRecord)
{
    QStringList outputs;
    // The listener keeps a reference to the local outputs, so it is cleared further down before
    // the test returns.
    XAppRunner::outputListener().set([&outputs](const QString& text) { outputs << text; });
    select(0);
    win->form()->pathField()->setText(QStringLiteral("/bin/echo"));
    win->form()->argumentsField()->setText(QStringLiteral("$(G_FILE) \"x y\""));
    win->findChild<QCheckBox*>(QStringLiteral("checkShowOutput"))->setChecked(true);
    click("btTest");
    // The program runs on its own, so its output is waited for before the first entry is read.
    ASSERT_TRUE(orvtest::processUntil([&] { return !outputs.isEmpty(); }));
    EXPECT_EQ(outputs[0], QStringLiteral("echo x y\n"));
    XAppRunner::outputListener().clear();
    // trying a record changes neither the list nor the file
    EXPECT_EQ(managerNames(), (QStringList{"notepad", "vi", "ed"}));
    EXPECT_EQ(orvtest::readFile(path), saved);
    // The predicate never holds, so events run for the full time; the next line then delivers
    // deletions still pending.
    orvtest::processUntil([] { return false; }, 300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A list that cannot be written is told with the file, by Apply and by OK, and the window stays with
// the edits.
TEST_F(AppsEditor, OkKeepsTheWindowWhenTheListCannotBeSaved)
{
    // a folder where the file goes makes every write fail, also for root
    ASSERT_TRUE(QFile::remove(path));
    // Creates a folder at the file's own path with another one inside, so it is not empty and
    // cannot simply be replaced by a rename.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/in-the-way")));
    click("btNew");
    // the reason is the one a save of that path gets, and the file is named
    QString reason;
    // A direct save to the same path fails for the same reason, which gives the expected text
    // without writing out a system message here.
    ASSERT_FALSE(orv::saveFileBytes(path, QByteArray("x"), &reason));
    ASSERT_FALSE(reason.isEmpty());
    // Apply and OK can be tried on one window because neither closes it after a failed save.
    for (const char* button : {"btApply", "btOK"}) {
        SCOPED_TRACE(button);
        QString told;
        // A new driver per button starts its count at 0, so handled() being 1 means exactly one
        // box for this click.
        ModalDriver driver;
        driver.then([&told](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                told = box->text();
                ModalDriver::clickLater(box->button(QMessageBox::Ok));
            }
        });
        click(button);
        EXPECT_EQ(driver.handled(), 1);
        EXPECT_EQ(told, QStringLiteral("The application list could not be saved.\n\n") + reason + QStringLiteral("\n\n")
                            + QFileInfo(path).absoluteFilePath());
        ASSERT_FALSE(win.isNull());
        EXPECT_TRUE(win->isVisible());
        EXPECT_TRUE(WinEditorApps::is_open());
        // Three saved records and the new one: the edit survives both failures.
        EXPECT_EQ(win->model()->rowCount(), 4);
    }
}
