#ifndef TESTTROSKAR_CONTEXTSUPPORT_H
#define TESTTROSKAR_CONTEXTSUPPORT_H

// The program's run contexts besides "app". Each one registers itself with a static
// orv::TestGuiContextAdder (or orv::TestContextAdder) in the file of its group; the registry
// orders them by name. Groups and their files:
//   basic/ContextsLists.cpp       apps.run, xtree.writeReadTree2, apps.edit, prog
//   basic/ContextsDialogs.cpp     dia.config, dia.showFirstMessage, dia.editHist, dirInfo
//   basic/ContextsResults.cpp     result_full_Window, result_scan_Window
//   basic/ContextsItemViews.cpp   filterProxy, qtreeViewDirs
//   basic/ContextsStats.cpp       stat
//   basic/ContextsFileDialogs.cpp dialogs.selectFile.pluginTest, dia.selFile
//   basic/ContextsWindows.cpp     winLang, winProperties, winView
//   misc/ContextsMisc.cpp         testThumbs, misc.dir_preview_simple, misc.showShelp
//   preview/ContextsPreview.cpp   preview.ascii, preview.dir, preview.hex, preview.stats
// In test mode (ORVTESTING set) the command names the context; its result is the exit code.

#include <QString>

#include <functional>

namespace orv {
class Kernel;
class KernelGUI;
class XPanel;
class XTestWindow;
} // namespace orv

namespace testTroskar {

// Results shared by the contexts.
enum ContextResult : int {
    RESULT_OK = 0,
    RESULT_MISSING_FILE = 4, // a named file or folder that does not exist, or a bad expression
    RESULT_USAGE = 6,        // a required option is missing
    RESULT_CHECKSUM = 10     // a check found the data it read back changed
};

// Declares the context's option keys (comma separated) and checks the command line. On failure
// logs the usage report with the example arguments and returns false.
bool checkOptions(orv::KernelGUI& kernel, const QString& mustHave, const QString& optional, const QString& example);

// An option's text with environment variables replaced; the text stays as given otherwise
// (a path may hold apostrophes).
QString optionText(const orv::KernelGUI& kernel, const QString& key);

// The framework's state window never shows and the simple log level is 5 (all levels).
void quietStateAllLevels();

// The standard set-up of a test window: title = context name, state below the test node,
// Escape closes.
void setTestingStandard(orv::XTestWindow& window, orv::KernelGUI& kernel);

// A row at the bottom of the window's content panel: a spacer and "&end", which closes the window.
orv::XPanel* addEndRow(orv::XTestWindow& window);

// A context written against the base kernel, to be registered as a GUI context.
std::function<int(orv::KernelGUI&)> onBaseKernel(std::function<int(orv::Kernel&)> fn);

} // namespace testTroskar

#endif
