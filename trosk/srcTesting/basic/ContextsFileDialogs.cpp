// Run contexts of the file-selection dialog with its previews:
//   ORVTESTING=1 troskar dialogs.selectFile.pluginTest   standard dialog, and one with the "xyz" plug-in
//   ORVTESTING=1 troskar dia.selFile                     static calls and a dialog set up step by step

#include "ContextSupport.h"
#include "misc/PreviewXYZ.h"

#include "dialogs/DiaSelectFile.h"

#include <orv/EnvTools.h>
#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/TestGuiContext.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XTestWindow.h>

#include <functional>

namespace testLumex {
namespace diaSelImageExtendedPlugin_Test {

namespace {

using testTroskar::setTestingStandard;

// Differs from F4 only in also listing *.nas, *.pc and *.ses, so the text filter offered by a
// dialog shows which of the two constants it was given.
const QString F1 = QStringLiteral("Text files (*.txt *.cpp *.h *.c *.hpp *.html *.xml *.nas *.pc *.ses)");
const QString F2 = QStringLiteral("Image files (*.png *.gif *.jpg *.svg *.gif *.bmp)");
const QString F3 = QStringLiteral("Any files (*)");
const QString F4 = QStringLiteral("Text files (*.txt *.cpp *.h *.c *.hpp *.html *.xml)");
const QString F5 = QStringLiteral("XYZ files (*.xyz)");

// A test window with a label for the chosen path and one button per way of asking.
class WinSelect
{
public:
    // The test node is checked directly after setTestingStandard because node() and customNode()
    // dereference it without a check of their own. The label and the button row stay null until
    // the content panel has created them here, so nothing may use them earlier.
    explicit WinSelect(orv::KernelGUI& kernel) : kernel(kernel)
    {
        setTestingStandard(win, kernel);
        if (!win.getNodeTest())
            ORV_FATAL_NULL(QStringLiteral("nTest == NULL"));
        orv::XMainPanel* content = win.createContentPanel(true);
        label = content->createLabel(QStringLiteral("file"), false);
        orv::XPanel::setGrowable(label);
        buttons = content->createPanelHorizontal(false);
    }

    void addButton(const QString& text, const QString& toolTip, std::function<QString()> ask)
    {
        // The handler owns a copy of ask but keeps this as a plain pointer, so a WinSelect must
        // stay where it is once a button has been added. The question is asked anew on each click,
        // and its answer goes straight to show().
        buttons->createButton(text, toolTip)->listenerClicked += [this, ask] { show(ask()); };
    }

    // Call this once, after the last addButton(): the spacer and the end button go into the same
    // row, so a button added later would land behind them. The call blocks until the event loop
    // ends, which keeps alive the window that the button callbacks refer to.
    int run()
    {
        buttons->createSpacer();
        buttons->createButton(QStringLiteral("&end"), QString())->listenerClicked += [this] { win.close(); };
        win.setBounds(50, 50, 600, 400);
        win.show();
        return kernel.execute();
    }

    // the dialog's state node below the test node, created when missing
    orv::XNode* node(const QString& type) { return win.getNodeTest()->getCreateNode(type, QString()); }
    orv::XNode* testNode() { return win.getNodeTest(); }

private:
    // An empty path is the only sign of a cancelled dialog, so it is replaced by a visible text
    // instead of clearing the label.
    void show(const QString& path) { label->setText(path.isEmpty() ? QStringLiteral("CANCELLED SELECTION") : path); }

    orv::KernelGUI& kernel;
    orv::XTestWindow win{nullptr, Qt::WindowFlags()};
    orv::XLabel* label = nullptr;
    orv::XPanel* buttons = nullptr;
};

// the custom dialog's node; a new one starts in $(ORVPATH)/source/orv/data/ when that is set
orv::XNode* customNode(orv::XNode* nTest)
{
    // The lookup with query() comes first because getCreateNode() returns a node in either case
    // and would not tell a new one from an old one. An existing node is returned untouched, so a
    // path already stored in it is not overwritten by the default.
    const QString type = QStringLiteral("DiaSelectFile-xyz");
    if (orv::XNode* existing = nTest->query(type))
        return existing;
    orv::XNode* node = nTest->getCreateNode(type, QString());
    // Without the variable no path is stored at all, which keeps an unresolved $(ORVPATH) out of
    // the node. With ORVPATH=/opt/orv the start folder is /opt/orv/source/orv/data/.
    if (orv::hasEnv(QStringLiteral("ORVPATH")))
        node->setString(QStringLiteral("path"),
                        orv::ensureNativePath(orv::replaceEnv(QStringLiteral("$(ORVPATH)/source/orv/data/"))));
    return node;
}

QString askCustom(orv::XNode* nTest)
{
    // Dialog and preview are built afresh for each click; what is to last between clicks has to
    // live in the node. Node, preview and filters must all be in place before getSelectedFile(),
    // which asks the user.
    troskar::DiaSelectFile dia;
    dia.setup(customNode(nTest));
    dia.addPreview(new PreviewXYZ());
    dia.setNameFilters({F5, F3});
    return dia.getSelectedFile();
}

// The two buttons work on different nodes, "XFileDialogMultiPreview.multiFilter" and
// "DiaSelectFile-xyz", so the state kept for one dialog does not mix with that of the other.
// Capturing win by reference holds because run() returns only after the event loop has ended.
int test_selectFile_pluginTest(orv::KernelGUI& kernel)
{
    WinSelect win(kernel);
    const QString multi = QStringLiteral("Multi Filter, static version");
    win.addButton(QStringLiteral("open file (standard)"), multi, [&win] {
        return troskar::DiaSelectFile::selectFile(win.node(QStringLiteral("XFileDialogMultiPreview.multiFilter")),
                                                  QStringList{F1, F2, F3});
    });
    win.addButton(QStringLiteral("open file (CUSTOM)"), multi, [&win] { return askCustom(win.testNode()); });
    return win.run();
}

// All three buttons share the node "DiaSelectFile", so they work on the same stored state,
// whichever way the dialog is opened. The first two use the static call with a filter list and
// with a single filter; the third sets up its own dialog and passes F4 where the first passes F1.
int test_selFile(orv::KernelGUI& kernel)
{
    WinSelect win(kernel);
    const QString type = QStringLiteral("DiaSelectFile");
    win.addButton(QStringLiteral("&1 open file"), QStringLiteral("Multi Filter, static version"), [&win, type] {
        return troskar::DiaSelectFile::selectFile(win.node(type), QStringList{F3, F2, F1});
    });
    win.addButton(QStringLiteral("&2 open file"), QStringLiteral("Simple Filter, static version"),
                  [&win, type] { return troskar::DiaSelectFile::selectFile(win.node(type), F3); });
    win.addButton(QStringLiteral("&3 open file"), QStringLiteral("Multi Filter, CUSTOM version"), [&win, type] {
        troskar::DiaSelectFile dia;
        dia.setup(win.node(type));
        dia.setNameFilters({F3, F2, F4});
        return dia.getSelectedFile();
    });
    return win.run();
}

// Constructing these objects during static initialisation is what registers the contexts; nothing
// here calls the two functions by name.
const orv::TestGuiContextAdder addPluginTest(&test_selectFile_pluginTest,
                                             QStringLiteral("dialogs.selectFile.pluginTest"), QString());
const orv::TestGuiContextAdder addSelFile(&test_selFile, QStringLiteral("dia.selFile"), QString());

} // namespace

} // namespace diaSelImageExtendedPlugin_Test
} // namespace testLumex
