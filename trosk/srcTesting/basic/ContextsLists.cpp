// Run contexts of the application list and the data tree:
//   apps.run, apps.edit, prog and (console) xtree.writeReadTree2

#include "ContextSupport.h"
#include "ProgramListCheck.h"
#include "WinRunProgram.h"

#include "gui/apps/PanelProgram.h"
#include "gui/apps/WinEditorApps.h"
#include "gui/apps/XApp.h"
#include "gui/apps/XAppManager.h"
#include "gui/apps/XType_App.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XMemDevice.h>
#include <orv/XNode.h>
#include <orv/XTree.h>
#include <orv/XTreeArray.h>
#include <orv/XTypeSupporter.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/TestGuiContext.h>

#include <QDir>
#include <QFileInfo>

namespace testTroskar {

namespace {

// Only fills in a value object: nothing is started, and the paths are not checked here. The
// environment is one string of "--NAME value" pairs, and the tool tip contains a non-ASCII letter.
troskar::XApp sampleApp()
{
    troskar::XApp app;
    app.setName(QStringLiteral("pyLint"));
    app.setTitle(QStringLiteral("pyLint check"));
    app.setPath(QStringLiteral("/opt/devtools/bin/pylint-check.py"));
    app.setWorkingDir(QStringLiteral("/opt/devtools/bin"));
    app.setIconPath(QStringLiteral("/usr/share/icons/hicolor/48x48/apps/accessories-text-editor.png"));
    app.setFlagTerminal(true);
    app.setFlagTermWinOpen(false);
    app.setArguments(QStringLiteral("a b c"));
    app.setToolTip(QStringLiteral("Prüft die Datei mit pyLint"));
    app.setEnviro(QStringLiteral("--PYTHONPATH /opt/devtools/lib --LANG de_DE.UTF-8 --MODE check"));
    return app;
}

// The form is filled before the window is shown, so it appears with the sample data in place. The
// window is a local object and lives until execute() returns.
int appsRun(orv::KernelGUI& kernel)
{
    quietStateAllLevels();
    WinRunProgram win;
    setTestingStandard(win, kernel);
    win.setCloseOnKeyEscape();
    win.form()->set_gui_from_app(sampleApp());
    win.setBounds(50, 50, 800, 500);
    win.show();
    return kernel.execute();
}

// Loads the list, hands a copy to the editor and saves the manager's own list at the end. The
// local copy and the node stay valid while the editor is open, because execute() blocks in this
// function.
int appsEdit(orv::KernelGUI& kernel)
{
    quietStateAllLevels();
    orv::XNode* node = kernel.getCreateNodeTest(QString())->getCreateNode(QStringLiteral("WinPrograms"), QString());
    const troskar::XType_App supporter;
    troskar::XAppManager::ini_file();
    // When no list can be loaded, the manager is reset first, so get_copy() does not hand out
    // whatever a failed load left behind.
    if (!troskar::XAppManager::load())
        troskar::XAppManager::reset();
    const orv::XTree copy = troskar::XAppManager::get_copy();
    copy.show(supporter, 0, QString(), false, -1);
    // deletes itself when closed
    auto* editor = new troskar::WinEditorApps();
    editor->setup(node, copy);
    editor->setBounds(50, 50, 800, 500);
    editor->setVisible(true);
    // Runs when the application is about to quit and saves whatever the manager holds then,
    // whether or not anything was edited. It captures nothing, since it reaches the manager
    // through static calls. A failed save is only logged and does not change the exit code
    // returned by execute().
    kernel.listenerAboutToQuit = [] {
        if (!troskar::XAppManager::save())
            orv::logError("apps.edit, the application list was not saved to '$'",
                          troskar::XAppManager::file().absoluteFilePath());
    };
    return kernel.execute();
}

// the check's file lives in the configuration folder, never at a fixed place in /tmp
QString programListFile()
{
    return QFileInfo(orv::LumexTesting::getAppConfigPath())
        .absoluteDir()
        .filePath(QStringLiteral("somPrograms-launchers.bin"));
}

// ProgramListCheck does the work, and its outcome decides the exit code. A file that could not be
// written goes to exitApp() with code 3; the other outcomes go through report(), which supplies
// the return value.
int prog(orv::Kernel&)
{
    quietStateAllLevels();
    ProgramListCheck check(troskar::XAppManager::supporter());
    const QString path = programListFile();
    const ProgramListCheck::Outcome outcome = check.run(path);
    if (outcome == ProgramListCheck::NOT_WRITTEN)
        orv::exitApp(QStringLiteral("cannot write tree"), 3);
    return check.report(outcome, path);
}

orv::XTree bikeTree()
{
    orv::XTree bike;
    bike.setValue(QStringLiteral("bicylce"), QStringLiteral("Peugeot"));
    // The explicit qint32 fixes the type of the stored value, just as the f suffix does for the
    // temperature in writeReadTree2().
    bike.setValue(QStringLiteral("frame_size"), qint32(56));
    bike.setValue(QStringLiteral("color"), QStringLiteral("white"));
    return bike;
}

// Called for both the written and the restored tree with the same settings, so the two log
// sections can be compared line by line when a round trip fails.
void dumpTree(const orv::XTree& tree)
{
    const orv::XTypeSupporter& basic = orv::XTypeSupporter::basicTypes();
    tree.show(basic, 0, QString(), false, -1);
    orv::logDebug("ramInfo:$", tree.createRamInfo(basic, true).toString(false));
}

// A tree with a moved-in sub-tree, scalars and a large integer array makes a round trip
// through memory; the digests of both trees must agree.
int writeReadTree2(orv::Kernel&)
{
    // The largest element is 5888887 * 100 = 588,888,700, which fits into a qint32. A count above
    // about 21.4 million would overflow it. At four bytes each, the array takes 23,555,552 bytes.
    constexpr quint64 COUNT = 5888888;
    const orv::XTypeSupporter& basic = orv::XTypeSupporter::basicTypes();
    orv::XMem mem;
    orv::XRamInfo written;
    {
        // The source tree lives only inside this block. What survives is its serialised form in
        // mem and its size and digest in written, so the later read cannot lean on the original.
        orv::XTree tree;
        tree.setString(QStringLiteral("wetter"), QStringLiteral("gut"));
        tree.setValue(QStringLiteral("temperatur"), 24.75f);
        orv::XTree bike = bikeTree();
        // The sub-tree is moved, not copied, so bike must not be used for its former content
        // afterwards.
        tree.moveTree(QStringLiteral("bike"), bike);
        orv::logDebug(QString());
        orv::XTreeArray numbers;
        // The pointer leads into the array's own storage and is used only up to the move below,
        // which hands the array to the tree.
        qint32* values = numbers.createArray<qint32>(COUNT);
        for (quint64 i = 0; i < COUNT; ++i)
            values[i] = static_cast<qint32>(i * 100);
        tree.set(QStringLiteral("numbers"), std::move(numbers));
        dumpTree(tree);
        written = tree.createRamInfo(basic, true);
        mem = tree.createMem(basic);
    }
    // The device works on mem, so mem must outlive it; that is why mem is declared outside the
    // block above.
    orv::XMemoryWrapper device(mem, QIODevice::ReadWrite);
    orv::XTree read;
    // The result is kept instead of being tested at once, so that even a partly read tree is
    // dumped before the error is logged.
    const bool ok = read.readFromDevice(device, basic);
    orv::logDebug("-");
    dumpTree(read);
    if (!ok) {
        orv::logError("xtree.writeReadTree2, the tree cannot be read back");
        return RESULT_CHECKSUM;
    }
    const orv::XRamInfo readInfo = read.createRamInfo(basic, true);
    // Size and digest must both match. A difference returns the same code as a failed read, so
    // only the log tells the two apart.
    if (readInfo.bytes != written.bytes || readInfo.md5 != written.md5) {
        orv::logError("xtree.writeReadTree2, trees differ: $ / $", written.toString(false), readInfo.toString(false));
        return RESULT_CHECKSUM;
    }
    orv::logDebug("xtree.writeReadTree2, trees are equal");
    return RESULT_OK;
}

const orv::TestGuiContextAdder addAppsRun(&appsRun, QStringLiteral("apps.run"), QString());
// Registered through TestContextAdder with a function taking the plain Kernel, which makes this
// the console context.
const orv::TestContextAdder addWriteReadTree2(orv::TestContext::KernelFunction(&writeReadTree2),
                                              QStringLiteral("xtree.writeReadTree2"), QString(), false);
const orv::TestGuiContextAdder addAppsEdit(&appsEdit, QStringLiteral("apps.edit"), QString());
// prog() takes the base Kernel, while this adder expects a function for KernelGUI; onBaseKernel()
// adapts the one to the other.
const orv::TestGuiContextAdder addProg(onBaseKernel(&prog), QStringLiteral("prog"), QString());

} // namespace

} // namespace testTroskar
