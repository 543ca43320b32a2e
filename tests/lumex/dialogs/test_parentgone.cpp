// A modal dialog over a window that goes away while the dialog runs (a key pressed in the dialog
// closed the window below it): the window deletes the dialog with itself, and the call that ran the
// dialog returns without it, nothing freed twice.
#include <gtest/gtest.h>

#include "common/ConfigDirTest.h"
#include "common/WindowGoesUnderModal.h"

#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/KernelGUIConfig.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XMainWindow.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/control/XDiaOrvControl.h>
#include <orv/lumex/dialogs/DiaAbout.h>
#include <orv/lumex/dialogs/DiaOrvEnv.h>
#include <orv/lumex/dialogs/DiaStartProcess.h>
#include <orv/lumex/editors/ConcreteEditors.h>

#include <QApplication>

#include <functional>

using namespace orv;

namespace {

class ParentGone : public orvtest::KernelConfigTest
{};

} // namespace

TEST_F(ParentGone, ADialogOverAWindowThatGoesIsDeletedWithIt)
{
    KernelGUI& kernel = KernelGUI::kernelGui();
    XNode* node = app->getCreateNode(QStringLiteral("ParentGone"), QString());
    const bool testingBefore = KernelGUIConfig::flagTesting;
    const bool consoleBefore = KernelGUIConfig::flagConsoleOnly;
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
             EXPECT_EQ(DiaStartProcess::start_or_restart_Process(w, node, QStringLiteral("orv://run?/bin/true;x")),
                       nullptr);
         }},
        {"XBox::ask_yes_no",
         [](QWidget* w) { EXPECT_EQ(XBox::ask_yes_no(w, QStringLiteral("Q"), QStringLiteral("?")), XBox::NO); }},
        {"XBox::ask_yes_no_cancel",
         [](QWidget* w) {
             EXPECT_EQ(XBox::ask_yes_no_cancel(w, QStringLiteral("Q"), QStringLiteral("?")), XBox::CANCEL);
         }},
        {"XBox::info", [](QWidget* w) { XBox::info(w, QStringLiteral("I"), QStringLiteral("i")); }},
        {"XBox::warn", [](QWidget* w) { XBox::warn(w, QStringLiteral("W"), QStringLiteral("w")); }},
        {"XTools::getTheColor",
         [](QWidget* w) {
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
             w->activateWindow();
             kernel.configWriter = [](QString& reason, QString& path) {
                 reason = QStringLiteral("File too large");
                 path = QStringLiteral("/nowhere/config.xml");
                 return false;
             };
             EXPECT_FALSE(kernel.quitAfterSaving(0)) << "gone with its window, the question is a cancel";
             kernel.configWriter = nullptr;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.site);
        auto* window = new XMainWindow();
        window->resize(400, 300);
        window->show();
        orvtest::WindowGoesUnderModal goes(window);
        row.open(window);
        KernelGUIConfig::flagTesting = testingBefore;
        KernelGUIConfig::flagConsoleOnly = consoleBefore;
        EXPECT_TRUE(goes.sawModal);
        EXPECT_TRUE(goes.overWindow) << "the dialog was not over the window";
        EXPECT_TRUE(goes.window.isNull());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(kernel.isQuitting());
    }
}
