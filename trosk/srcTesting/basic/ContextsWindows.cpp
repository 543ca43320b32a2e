// Run contexts that open one of the program's secondary windows on its own:
//   ORVTESTING=1 troskar winLang --file PATH
//   ORVTESTING=1 troskar winProperties --file PATH
//   ORVTESTING=1 troskar winView --file PATH [--dadi EXPRESSION] [--stats true]

#include "ContextSupport.h"

#include "dadi/FileResult.h"
#include "dadi/Trosk.h"
#include "gui/WinDetails.h"
#include "gui/lang/WinLang.h"
#include "gui/properties/WinProperties.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/StringTools.h>
#include <orv/XNode.h>
#include <orv/dadi/XFilter.h>
#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/TestGuiContext.h>
#include <orv/lumex/XTools.h>

#include <QFileInfo>

namespace testTroskar {

namespace {

const QString WIN_EXAMPLE = QStringLiteral("--file /data/myData/hello.jpg [--dadi Vector3]");

// Call this before show(), because the listener reports the first showing. The time arrives in
// microseconds, so 1500000 stands for one and a half seconds.
void logTimeToShow(orv::AbstractWindow& win)
{
    win.listenerFirstShown +=
        [](unsigned long long us) { orv::logDebug("needed $ sec for the gui", orv::formatMicrosecond_as_Sec(us)); };
}

// the window's state node below the context's test node
orv::XNode* stateNode(orv::KernelGUI& kernel, const QString& type)
{
    // The type names the child node, so the properties window and the view keep their state apart,
    // below "WinProperties" and "View". A null test node is treated as fatal, not as a result for
    // the caller to check.
    orv::XNode* nTest = kernel.getCreateNodeTest(QString());
    if (!nTest)
        ORV_FATAL_NULL(QStringLiteral("nTest == NULL"));
    return nTest->getCreateNode(type, QString());
}

int test_show_WinLang(orv::KernelGUI& kernel)
{
    if (!checkOptions(kernel, QStringLiteral("file"), QString(), QStringLiteral("--file /tmp/myLang.xml")))
        return RESULT_USAGE;
    // The language window edits the tree behind this global pointer, so it must be set before the
    // context runs; null is fatal here, not a usage error.
    orv::XNode* nLang = orv::XTools::nGUI;
    if (!nLang)
        ORV_FATAL_NULL(QStringLiteral("nLang == NULL"));
    troskar::WinLang win;
    win.set_lang_root(nLang);
    // The window lives on the stack. Deletion on close would free an object that the end of this
    // function destroys as well.
    win.setDeleteOnClose(false);
    win.setBounds(1970, 50, 800, 500);
    logTimeToShow(win);
    win.show();
    // Runs the event loop while win is still in scope; its return value becomes the context's
    // result.
    return kernel.execute();
}

// the file option, or an empty info after the error line when nothing exists there
QFileInfo existingFile(orv::KernelGUI& kernel)
{
    // exists() is also true for a folder, so a folder passes this check.
    const QFileInfo fi(optionText(kernel, QStringLiteral("file")));
    if (fi.exists())
        return fi;
    orv::logError("file <<<$>>> does not exist", orv::qt::toString(fi));
    return QFileInfo();
}

int test_show_WinProperties(orv::KernelGUI& kernel)
{
    if (!checkOptions(kernel, QStringLiteral("file"), QString(), WIN_EXAMPLE))
        return RESULT_USAGE;
    const QFileInfo fi = existingFile(kernel);
    // An empty path is the sign of failure from existingFile; a file that exists has a path. The
    // error line is already logged, so only the result code is left to give.
    if (fi.filePath().isEmpty())
        return RESULT_MISSING_FILE;
    orv::XNode* node = stateNode(kernel, QStringLiteral("WinProperties"));
    auto* win = new troskar::WinProperties(); // deletes itself when closed
    win->setup(node, true);
    win->setTitleFromFile(fi);
    win->set_file(fi);
    win->setBounds(50, 50, 800, 500);
    logTimeToShow(*win);
    win->show();
    // The window may have deleted itself by the time execute() returns, so win must not be used
    // after this call.
    return kernel.execute();
}

// Parses the optional expression and searches the file before any window exists, then opens the
// view on the file and adds the hits to it.
int test_show_WinView(orv::KernelGUI& kernel)
{
    if (!checkOptions(kernel, QStringLiteral("file"), QStringLiteral("dadi,stats"), WIN_EXAMPLE))
        return RESULT_USAGE;
    const QFileInfo fi = existingFile(kernel);
    if (fi.filePath().isEmpty())
        return RESULT_MISSING_FILE;
    const QString expression = optionText(kernel, QStringLiteral("dadi"));
    const bool stats = kernel.isBool(QStringLiteral("stats"));
    orv::logDebug("sFile <<<$>>>", fi.filePath());
    orv::logDebug("sDadi <<<$>>>", expression);

    orv::dadi::XFilter request;
    troskar::FileResult result;
    if (!expression.isEmpty()) {
        // An expression that cannot be turned into symbols ends the context before the window is
        // built, with the same result code as a missing file.
        if (!request.contentFilter.createSymbols(expression, false)) {
            orv::logDebug("::test_show_WinView, problems with symbols");
            return RESULT_MISSING_FILE;
        }
        result = troskar::Trosk::dadi(fi, request.contentFilter);
    }
    orv::XNode* node = stateNode(kernel, QStringLiteral("View"));
    auto* win = new troskar::WinDetails(); // deletes itself when closed
    win->setup(node, true);
    win->setTitleFromFile(fi);
    win->set_file(fi, stats);
    // The file is set first and the hits are laid over it. Without an expression, result is still
    // the default-constructed one. The filter passed here is the one the search used, and request
    // stays in scope until execute() returns.
    if (result.hasHits())
        win->set_file_result(result, request.contentFilter);
    win->setBounds(50, 50, 800, 500);
    logTimeToShow(*win);
    win->show();
    return kernel.execute();
}

// Constructing these objects during static initialisation ties each function to its context name,
// the first word after the program on the command line. No other code in this file calls the
// functions.
const orv::TestGuiContextAdder addWinLang(&test_show_WinLang, QStringLiteral("winLang"), QString());
const orv::TestGuiContextAdder addWinProperties(&test_show_WinProperties, QStringLiteral("winProperties"), QString());
const orv::TestGuiContextAdder addWinView(&test_show_WinView, QStringLiteral("winView"), QString());

} // namespace

} // namespace testTroskar
