// A modal dialog or a popup menu over a window that goes away while it runs (a key pressed in the
// dialog closed the window below it): the window deletes the dialog or menu with itself, and the call
// that ran it returns without it, nothing freed twice and nothing of the window (the action that
// opened the dialog) touched after.
#include <gtest/gtest.h>

#include "common/ConfigDirTest.h"
#include "common/WindowGoesUnderModal.h"

#include <orv/XNevicTypes.h>
#include <orv/XNode.h>
#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/KernelGUIConfig.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XMainWindow.h>
#include <orv/lumex/XModal.h>
#include <orv/lumex/XPlainTextEdit.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/control/XDiaOrvControl.h>
#include <orv/lumex/dialogs/DiaAbout.h>
#include <orv/lumex/dialogs/DiaOrvEnv.h>
#include <orv/lumex/dialogs/DiaStartProcess.h>
#include <orv/lumex/editors/ConcreteEditors.h>
#include <orv/lumex/event/XMouseEvent.h>
#include <orv/lumex/xmlComponent/XMLTreeConfig.h>
#include <orv/lumex/xmlComponent/XmlEditor.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <functional>
#include <memory>

using namespace orv;

namespace {

// Adds nothing of its own; the test uses the inherited app to create the node for the process
// dialog.
class ParentGone : public orvtest::KernelConfigTest
{};

// the right click's menu of the editor, opened as its tree opens it
class ClickedXmlEditor : public XmlEditor
{
public:
    using XmlEditor::onContextMenu;
    using XmlEditor::XmlEditor;
};

// a button of the window whose listener runs a modal: a dialog on a click, a menu on a right press
XButton* buttonOf(QWidget* w)
{
    auto* button = new XButton(QStringLiteral("B"), QString());
    // The window owns the button from here on and deletes it with itself. A child added to a
    // window already visible stays hidden until it is shown, hence the show() below.
    button->setParent(w);
    button->setCheckable(true);
    button->show();
    // The window, and with it the button and this listener, is destroyed while show(w) is still
    // running, so nothing may follow that call here.
    button->listenerClicked.add([w] { DiaOrvEnv::show(w); });
    button->listenerMousePressRight.add([w](const XMouseEvent&) {
        // The menu has the window as parent and dies with it during exec; XModal must then not
        // delete it a second time when it leaves this scope.
        XModal<QMenu> menu(w);
        menu->addAction(QStringLiteral("entry"));
        menu->exec(w->mapToGlobal(QPoint(5, 5)));
    });
    return button;
}

// one of the actions every framework window carries, run as its key runs it
void runWindowAction(QWidget* w, const char* id)
{
    // Found by object name, at any depth below the window.
    auto* action = w->findChild<XAction*>(QString::fromLatin1(id));
    // A failed ASSERT leaves only this helper. The row goes on, and then fails on sawModal as well
    // because no dialog was opened.
    ASSERT_NE(action, nullptr) << id;
    // The action belongs to the window and is gone when trigger returns, so it is not used again.
    action->trigger();
}

} // namespace

// Each row opens one kind of dialog or menu over a fresh window, which is deleted while the modal
// runs. The call must come back with its cancel result and leave no modal or popup behind.
TEST_F(ParentGone, ADialogOverAWindowThatGoesIsDeletedWithIt)
{
    KernelGUI& kernel = KernelGUI::kernelGui();
    XNode* node = app->getCreateNode(QStringLiteral("ParentGone"), QString());
    // Both flags are global and one row changes them; the loop puts these values back after each
    // row.
    const bool testingBefore = KernelGUIConfig::flagTesting;
    const bool consoleBefore = KernelGUIConfig::flagConsoleOnly;
    // Filled only when empty, so a hook that is already set stays in place.
    if (!AbstractWindow::controlDialog())
        AbstractWindow::controlDialog() = &OrvControl::showControl;
    const XNevicTypeCreator creator;
    const std::unique_ptr<XNode> typesDoc(XNode::parseString(
        QStringLiteral("<XTreeConfig><XNevicTypes><Root><Attr name=\"title\" type=\"QString\"/></Root>"
                       "</XNevicTypes></XTreeConfig>"),
        &creator));
    ASSERT_NE(typesDoc, nullptr);
    // Declared outside the rows because the XmlEditor row captures it by reference.
    XMLTreeConfig treeConfig;
    ASSERT_TRUE(treeConfig.fromXML(typesDoc.get()));
    // The lambdas check the return values themselves, as these differ in type from call to call;
    // the loop checks what holds for all of them.
    const struct
    {
        const char* site;
        std::function<void(QWidget*)> open;
    } rows[] = {
        {"DiaOrvEnv::show", [](QWidget* w) { DiaOrvEnv::show(w); }},
        {"DiaAbout::show",
         [](QWidget* w) { DiaAbout::show(w, QStringLiteral(":/res/html/about.html"), QStringLiteral("About"), {}); }},
        {"OrvControl::showControl", [](QWidget* w) { OrvControl::showControl(w); }},
        {"DiaStartProcess::start_or_restart_Process",
         [node](QWidget* w) {
             // Losing the dialog counts as cancelling, so no process is started and the result is
             // null.
             EXPECT_EQ(DiaStartProcess::start_or_restart_Process(w, node, QStringLiteral("orv://run?/bin/true;x")),
                       nullptr);
         }},
        {"XBox::ask_yes_no",
         [](QWidget* w) { EXPECT_EQ(XBox::ask_yes_no(w, QStringLiteral("Q"), QStringLiteral("?")), XBox::NO); }},
        {"XBox::ask_yes_no_cancel",
         [](QWidget* w) {
             // With three answers the lost box means CANCEL; the two-answer box above has only NO
             // for it.
             EXPECT_EQ(XBox::ask_yes_no_cancel(w, QStringLiteral("Q"), QStringLiteral("?")), XBox::CANCEL);
         }},
        {"XBox::info", [](QWidget* w) { XBox::info(w, QStringLiteral("I"), QStringLiteral("i")); }},
        {"XBox::warn", [](QWidget* w) { XBox::warn(w, QStringLiteral("W"), QStringLiteral("w")); }},
        {"XTools::getTheColor",
         [](QWidget* w) {
             // Starts red while the dialog is offered blue, so any write to out on the cancelled
             // path would show.
             QColor out(Qt::red);
             EXPECT_FALSE(XTools::getTheColor(Qt::blue, out, w));
             EXPECT_EQ(out, QColor(Qt::red));
         }},
        {"XTools::showAboutOrv", [](QWidget* w) { XTools::showAboutOrv(w, QStringLiteral("A"), {}, {}, true); }},
        {"XTools::showEnv", [](QWidget* w) { XTools::showEnv(w, QStringLiteral("Env"), QString()); }},
        {"EditorQFont::openFontDialog", [](QWidget* w) { (new EditorQFont(w))->openFontDialog(); }},
        {"the failed save at the quit",
         [&kernel](QWidget* w) {
             KernelGUIConfig::flagTesting = false;
             KernelGUIConfig::flagConsoleOnly = false;
             // quitAfterSaving is given no window, yet the question is expected over this one, so
             // it is made the active window first.
             w->activateWindow();
             // Makes the save fail without touching a file, which is what leads to the question.
             kernel.configWriter = [](QString& reason, QString& path) {
                 reason = QStringLiteral("File too large");
                 path = QStringLiteral("/nowhere/config.xml");
                 return false;
             };
             EXPECT_FALSE(kernel.quitAfterSaving(0)) << "gone with its window, the question is a cancel";
             // The writer sits on the shared kernel and would otherwise fail later saves too.
             kernel.configWriter = nullptr;
         }},
        {"the window's environment action", [](QWidget* w) { runWindowAction(w, "orv.win.env"); }},
        {"the window's about action", [](QWidget* w) { runWindowAction(w, "orv.win.about"); }},
        {"the window's control action", [](QWidget* w) { runWindowAction(w, "orv.win.control"); }},
        {"XButton's click", [](QWidget* w) { buttonOf(w)->click(); }},
        {"a right press on a framework widget",
         [](QWidget* w) {
             XButton* button = buttonOf(w);
             const QPoint at(5, 5);
             // The global position is worked out before sending, since the button may no longer
             // exist when sendEvent returns.
             QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                               Qt::NoModifier);
             QApplication::sendEvent(button, &press);
         }},
        {"XPlainTextEdit's context menu",
         [](QWidget* w) {
             auto* edit = new XPlainTextEdit(QStringLiteral("text"));
             edit->setParent(w);
             edit->show();
             // Sent as the keyboard's request for a menu, so no mouse press has to come first.
             QContextMenuEvent click(QContextMenuEvent::Keyboard, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
             QApplication::sendEvent(edit, &click);
         }},
        {"XmlEditor's context menu",
         [&treeConfig](QWidget* w) {
             auto* editor = new ClickedXmlEditor(w);
             editor->ini(&treeConfig);
             editor->show();
             const QPoint at(5, 5);
             // This press is never sent; it only supplies the position and button for the
             // XMouseEvent given straight to onContextMenu.
             QMouseEvent press(QEvent::MouseButtonPress, at, editor->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                               Qt::NoModifier);
             editor->onContextMenu(XMouseEvent(editor, &press));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.site);
        // A bare pointer on purpose: the window is deleted during row.open, and an owner here
        // would delete it again.
        auto* window = new XMainWindow();
        window->resize(400, 300);
        window->show();
        // Has to stand before row.open, which blocks until the modal has ended.
        orvtest::WindowGoesUnderModal goes(window);
        row.open(window);
        KernelGUIConfig::flagTesting = testingBefore;
        KernelGUIConfig::flagConsoleOnly = consoleBefore;
        // Without this a row that never opened anything could pass unnoticed.
        EXPECT_TRUE(goes.sawModal);
        EXPECT_TRUE(goes.overWindow) << "the dialog was not over the window";
        // The guarded pointer is null only once the window has really been deleted; window itself
        // dangles by now.
        EXPECT_TRUE(goes.window.isNull());
        // A modal or popup still registered here would also block the windows of the rows that
        // follow.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_FALSE(kernel.isQuitting());
    }
}
