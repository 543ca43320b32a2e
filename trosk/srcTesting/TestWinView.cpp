// Run context "winView": the detail window for one file, optionally with the hits of a search.
//   ORVTESTING=1 troskar winView --file PATH [--dadi EXPRESSION] [--stats true]

#include "gui/WinDetails.h"

#include <dadi/FileResult.h>
#include <dadi/Trosk.h>

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/XNode.h>
#include <orv/dadi/XContentFilter.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/TestGuiContext.h>
#include <orv/lumex/XTools.h>

#include <QApplication>

namespace troskar {

namespace {

int winView(orv::KernelGUI& kernel)
{
    const QFileInfo fi = kernel.getFile(QStringLiteral("file"));
    // False for a missing path and for a folder too; the context then ends with 1 before any
    // window is made.
    if (!fi.isFile()) {
        orv::logError("winView, not a file: '$'", orv::qt::toString(fi));
        return 1;
    }
    orv::XNode* nView = kernel.getCreateNodeApplication()
                            ->getCreateNode(QStringLiteral("GUI"), QString())
                            ->getCreateNode(QStringLiteral("View"), QString());
    auto* win = new WinDetails();
    win->setup(nView, true);
    win->setTitleFromFile(fi);
    win->set_file(fi, kernel.getBool(QStringLiteral("stats")));
    const QString expression = kernel.getString(QStringLiteral("dadi"));
    // Without --dadi the window shows the file alone, with no search run.
    if (!expression.isEmpty()) {
        orv::dadi::XContentFilter filter;
        filter.scope = orv::dadi::XContentFilter::File;
        // An expression that gives no symbols is logged, but the window still opens on the plain
        // file.
        if (filter.createSymbols(expression, false)) {
            // The search runs to its end here, before the window is shown, so a large file delays
            // its appearance.
            const FileResult result = Trosk::dadi(fi, filter);
            // A result without hits is not handed over, and the window stays as set_file left it.
            if (result.hasHits())
                win->set_file_result(result, filter);
        } else {
            orv::logError("winView, problems with expression '$'", expression);
        }
    }
    orv::XTools::centerOnScreen(win, QSize(800, 500));
    win->show();
    // The exit code of the event loop becomes the context's result.
    return QApplication::exec();
}

// The static object registers the context during static initialisation, so nothing has to call
// winView by name.
const orv::TestGuiContextAdder addWinView(&winView, QStringLiteral("winView"),
                                          QStringLiteral("detail window: --file PATH [--dadi EXPR] [--stats true]"));

} // namespace

} // namespace troskar
