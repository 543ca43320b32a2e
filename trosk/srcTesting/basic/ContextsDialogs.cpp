// Run contexts that open one of the program's dialogs on its own, or time a folder scan:
//   dia.config, dia.showFirstMessage, dia.editHist, dirInfo

#include "ContextSupport.h"

#include "gui/WinTroskar.h"
#include "gui/config/DiaFirstMessage.h"
#include "gui/config/DiaTroskarConfig.h"
#include "gui/config/WinTroskarConfig.h"
#include "gui/dia/DiaHistory.h"
#include "main/DadiApplication.h"

#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/TimeTools.h>
#include <orv/XDirInfo.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/TestGuiContext.h>
#include <orv/lumex/XTools.h>

#include <QStringList>

#include <memory>

namespace testTroskar {

namespace {

// the configuration dialog on a record of the test's own node "cfg"; saved when accepted
int diaConfig(orv::KernelGUI& kernel)
{
    // The record goes from the node to the dialog and back: fromNode fills it, edit_config returns
    // the edited copy, and toNode stores that copy only when the dialog was not cancelled.
    orv::XNode* test = kernel.getNodeTest(QString());
    if (!test) {
        orv::logError("dia.config, no test node");
        return RESULT_MISSING_FILE;
    }
    orv::XNode* node = test->getCreateNode(QStringLiteral("cfg"), QString());
    troskar::WinTroskarConfig record;
    record.fromNode(node);
    record.show(4);
    orv::logDebug("---------------------");
    // The dialog takes its own FilterMode type, so flag, title and tooltip are copied over from
    // the main window's modes, in the same order.
    std::vector<troskar::DiaTroskarConfig::FilterMode> modes;
    for (const troskar::WinTroskar::DadiMode& mode : troskar::WinTroskar::dadi_modes())
        modes.push_back({mode.flag, mode.title, mode.toolTip});
    const troskar::WinTroskarConfig edited = troskar::DiaTroskarConfig::edit_config(nullptr, record, modes);
    // A thread count of 0 marks a cancelled dialog. The return comes before toNode, so the node
    // keeps its old values and nothing is saved.
    if (edited.countThreads == 0) {
        orv::logDebug("dialog cancelled");
        return RESULT_OK;
    }
    edited.show(4);
    // The node must hold the edited values before saveConfig is called, or the file would be
    // written without them.
    edited.toNode(node);
    // A failed write is logged but does not change the result: the context still ends with
    // RESULT_OK.
    if (!orv::LumexTesting::saveConfig())
        orv::logError("dia.config, the configuration file was not written");
    return RESULT_OK;
}

int showFirstMessage(orv::KernelGUI&)
{
    // The language is fixed before the dialog opens, so the run does not depend on the configured
    // one.
    orv::XTools::lang = QStringLiteral("de");
    const std::pair<QString, int> answer = troskar::DiaFirstMessage::showFirstMessage();
    QString text = troskar::DadiApplication::resultWord(answer.second);
    // The returned language counts only when the dialog was not cancelled: an answer "de" adds ",
    // return:de" to the result word, a cancel logs the word alone.
    if (answer.second != troskar::DiaFirstMessage::CANCEL)
        text += QStringLiteral(", return:") + answer.first;
    orv::logDebug("sLang:$", text);
    return RESULT_OK;
}

int editHist(orv::KernelGUI&)
{
    orv::XTools::lang = QStringLiteral("de");
    // Fixed sample entries, two of them with umlauts, so that the dialog also handles text beyond
    // ASCII.
    const QStringList words = {QStringLiteral("Alfa"),  QStringLiteral("Bravo"),   QStringLiteral("Cäsar"),
                               QStringLiteral("Delta"), QStringLiteral("Schnipp"), QStringLiteral("Schnapp"),
                               QStringLiteral("Dödel"), QStringLiteral("Spatzi")};
    const std::pair<QStringList, bool> edited = troskar::DiaHistory::edit_history(nullptr, words);
    // The flag tells whether the returned list counts; when it is false nothing is logged, and the
    // result is RESULT_OK either way.
    if (edited.second) {
        for (const QString& entry : edited.first)
            orv::logDebug(entry);
    }
    return RESULT_OK;
}

int dirInfo(orv::KernelGUI& kernel)
{
    // Without --open the run ends with RESULT_USAGE (6) before a scan starts.
    if (!checkOptions(kernel, QStringLiteral("open"), QString(), QStringLiteral("--open /data/myData")))
        return RESULT_USAGE;
    const QString folder = optionText(kernel, QStringLiteral("open"));
    orv::logDebug("Recursive scan <<<$>>>", folder);

    // Held by pointer so that the original can be destroyed at a chosen moment, inside the second
    // measurement.
    auto scanned = std::make_unique<orv::XDirInfo>();
    unsigned long long t0 = orv::getMicrosecondsSteady();
    scanned->root = folder;
    scanned->scan_dir(folder);
    orv::logDebug("Recursive scan within:$ sec, DirInfo:{$}",
                  orv::formatMicrosecond_as_Sec(orv::getMicrosecondsSteady() - t0), scanned->toString());

    orv::XDirInfo copy;
    // The clock restarts here, so the second figure covers the copy and the release of the
    // original, not the scan.
    t0 = orv::getMicrosecondsSteady();
    copy = *scanned;
    scanned.reset();
    // Taken before the log call, so that building the copy's text is not counted. That text is
    // made after the original is gone and so shows what the copy holds by itself.
    const unsigned long long took = orv::getMicrosecondsSteady() - t0;
    orv::logDebug("Copy of DirInfo in $ sec, di:{$}", orv::formatMicrosecond_as_Sec(took), copy.toString());
    return RESULT_OK;
}

const orv::TestGuiContextAdder addDiaConfig(&diaConfig, QStringLiteral("dia.config"), QString());
const orv::TestGuiContextAdder addShowFirstMessage(&showFirstMessage, QStringLiteral("dia.showFirstMessage"),
                                                   QString());
const orv::TestGuiContextAdder addEditHist(&editHist, QStringLiteral("dia.editHist"), QString());
const orv::TestGuiContextAdder addDirInfo(&dirInfo, QStringLiteral("dirInfo"), QString());

} // namespace

} // namespace testTroskar
