// Run contexts that search a folder in the GUI thread and show the outcome in the result panel:
//   result_full_Window (content search), result_scan_Window (name patterns)

#include "ContextSupport.h"
#include "WinResultFull.h"
#include "WinResultScan.h"

#include "dadi/FileInfoView.h"
#include "dadi/FileResult.h"
#include "dadi/Trosk.h"
#include "gui/PanelResults.h"
#include "gui/config/WinTroskarConfig.h"

#include <orv/Kernel.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/TimeTools.h>
#include <orv/XDadiStats.h>
#include <orv/XDirInfo.h>
#include <orv/XNode.h>
#include <orv/dadi/XFilter.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/TestGuiContext.h>
#include <orv/lumex/XLabel.h>

#include <QPointer>

#include <vector>

namespace testTroskar {

namespace {

// the status text reaches the label through the GUI-thread call
void setStatus(orv::XLabel* label, const QString& text)
{
    orv::logDebug("status <<<$>>>", text);
    // The text is set by a call that may run later, when the window and its label could already be
    // gone. QPointer becomes null once the label is destroyed, so the update is then skipped. The
    // text is captured by value for the same reason.
    QPointer<orv::XLabel> target(label);
    orv::Kernel::runInGui(
        [target, text] {
            if (target)
                target->setText(text);
        },
        0);
}

// Must be called before show(), or the first display passes without a listener. The start time is
// captured by value, and the listener ignores its own argument and measures against the steady
// clock. As a template it serves both pd::WinResult and pdScan::WinResult.
template <typename Window>
void logFirstShown(Window& win, unsigned long long constructed)
{
    win.listenerFirstShown = [constructed](unsigned long long) {
        orv::logDebug("needed $ sec for the gui",
                      orv::formatMicrosecond_as_Sec(orv::getMicrosecondsSteady() - constructed));
    };
}

// Scan and content search are finished before the window is even constructed, so a large folder
// delays its appearance. The time logged for the GUI starts only afterwards and leaves the search
// out.
int resultFullWindow(orv::KernelGUI& kernel)
{
    if (!checkOptions(kernel, QStringLiteral("open,dadi"), QString(),
                      QStringLiteral("--open /data/myData --dadi hallo")))
        return RESULT_USAGE;
    const QString folder = optionText(kernel, QStringLiteral("open"));
    const QString expression = kernel.getStringExt(QStringLiteral("dadi"));
    orv::dadi::XFilter filter;
    // The expression is parsed before the folder is touched, so a faulty one ends the run without
    // a scan.
    if (!filter.contentFilter.createSymbols(expression, false)) {
        orv::logError("WinTextView::onSearch, problems with symbols");
        return RESULT_MISSING_FILE;
    }
    orv::logDebug("sDir <<<$>>>", folder);
    orv::logDebug("sDadi <<<$>>>", expression);
    // Set unconditionally here, whereas resultScanWindow() does it only for --flagTextFiles true.
    filter.fileFilter.textFileExtensions = orv::PreviewAscii::get_text_file_extensions();

    // The order is fixed: scan_dir() collects the entries, setup_filtered_files() applies the
    // filter, and only then does the view list the files that passed. The view consists of
    // pointers to QFileInfo, so dirInfo has to stay alive while it is used.
    orv::XDirInfo dirInfo;
    dirInfo.root = folder;
    dirInfo.scan_dir(folder);
    const orv::XDadiStats stats = dirInfo.setup_filtered_files(filter.fileFilter, true);
    orv::logDebug("stats:$", stats.toString());
    std::vector<troskar::FileResult> results =
        troskar::Trosk::dadi_in_files(dirInfo.get_view_filtered_files(), filter.contentFilter);

    const unsigned long long constructed = orv::getMicrosecondsSteady();
    pd::WinResult win;
    setTestingStandard(win, kernel);
    win.setup();
    // Counted before the panel receives the vector, so the number does not depend on what
    // setFileResults() leaves in it.
    const unsigned long long files = results.size();
    win.panel()->setFileResults(results);
    // The total comes from the panel's model and can therefore be asked for only after
    // setFileResults(). It counts hits, not files: two files with three hits each give 2 and 6 in
    // the status text.
    const unsigned long long hits = win.panel()->resultModel().hits();
    setStatus(win.status(), orv::xprintF("$, '$', $ file hits, total hits:$", folder, expression,
                                         orv::format1000(static_cast<long long>(files)),
                                         orv::format1000(static_cast<long long>(hits))));
    win.setBounds(50, 50, 800, 500);
    logFirstShown(win, constructed);
    win.panel()->set_right_view(troskar::PanelResults::VIEW_SUMMARY);
    win.show();
    return kernel.execute();
}

// Selects files by name only and never searches their content, so the panel gets plain file infos
// instead of search results.
int resultScanWindow(orv::KernelGUI& kernel)
{
    if (!checkOptions(kernel, QStringLiteral("dir"), QStringLiteral("sPattern,snPattern,flagTextFiles"),
                      QStringLiteral("--dir /data/myData [--sPattern *bla* --snPattern mist --flagTextFiles true]")))
        return RESULT_USAGE;
    const QString folder = optionText(kernel, QStringLiteral("dir"));
    const QString sPattern = kernel.getStringExt(QStringLiteral("sPattern"));
    const QString snPattern = kernel.getStringExt(QStringLiteral("snPattern"));
    const bool textFiles = kernel.getBool(QStringLiteral("flagTextFiles"), false);
    orv::logDebug("dir <<<$>>>", folder);
    orv::logDebug("sPattern <<<$>>>", sPattern);
    orv::logDebug("snPattern <<<$>>>", snPattern);
    orv::logDebug("flagTextFiles <<<$>>>", textFiles ? "true" : "false");

    // Two start times are kept. This one precedes the scan and goes into the HTML summary; the
    // later one, constructed, covers only the building and showing of the window.
    const unsigned long long start = orv::getMicrosecondsSteady();
    // the previews of the panel follow the test's own settings
    troskar::cfg.fromNode(kernel.getCreateNodeTest(QString())->getCreateNode(QStringLiteral("Config"), QString()));

    orv::XDirInfo dirInfo;
    dirInfo.root = folder;
    dirInfo.scan_dir(folder);
    orv::XFileFilter filter;
    if (textFiles)
        filter.textFileExtensions = orv::PreviewAscii::get_text_file_extensions();
    // Both patterns go through the same setter and only the flag tells them apart, so exchanging
    // the flags would exchange the roles of --sPattern and --snPattern.
    filter.setPattern(sPattern, false);
    filter.setPattern(snPattern, true);
    const orv::XDadiStats stats = dirInfo.setup_filtered_files(filter, true);
    const orv::ArrayView<const QFileInfo*> view = dirInfo.get_view_filtered_files();
    orv::logDebug("view:$", view.toString(5, 5));

    const unsigned long long constructed = orv::getMicrosecondsSteady();
    pdScan::WinResult win;
    setTestingStandard(win, kernel);
    win.setup();
    // Turns the view's pointers into a vector of QFileInfo objects, so the panel is given values
    // rather than pointers into dirInfo.
    std::vector<QFileInfo> files = view_to_file_infos(view);
    win.panel()->setFileResultsSimple(files);
    // The number of files is read from the model's rows, so the list has to be set first.
    setStatus(win.status(), orv::xprintF("$, '$', $ file hits", folder, QStringLiteral("sDadi"),
                                         orv::format1000(win.panel()->resultModel().rowCount())));
    // Built before the summary view is selected, from the filter statistics and the start time
    // taken before the scan. resultFullWindow() makes no such call.
    win.panel()->create_html_dadi_summary(start, stats, folder);
    win.setBounds(50, 50, 800, 500);
    logFirstShown(win, constructed);
    win.panel()->set_right_view(troskar::PanelResults::VIEW_SUMMARY);
    win.show();
    return kernel.execute();
}

// The names given here select the contexts on the command line. Registration happens while these
// objects are constructed during static initialisation.
const orv::TestGuiContextAdder addResultFull(&resultFullWindow, QStringLiteral("result_full_Window"), QString());
const orv::TestGuiContextAdder addResultScan(&resultScanWindow, QStringLiteral("result_scan_Window"), QString());

} // namespace

} // namespace testTroskar
