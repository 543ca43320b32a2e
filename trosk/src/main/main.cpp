// The program troskar: start-up of the process and the run contexts it knows.

#include "DadiApplication.h"
#include "TestHook.h"
#include "TroskarBuild.h"

#include "dir/TroskResources.h"
#include "gui/apps/LoadNotice.h"

#include <orv/EnvTools.h>
#include <orv/ErrorHandling.h>
#include <orv/Logger.h>
#include <orv/OrvLibraries.h>
#include <orv/OrvVersion.h>
#include <orv/StringTools.h>
#include <orv/SystemTools.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/KernelGUIConfig.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/StoredFile.h>
#include <orv/lumex/TestGuiContext.h>
#include <orv/lumex/XRuntime.h>
#include <orv/lumex/XSearchMachines.h>
#include <orv/lumex/XTools.h>

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <utility>

namespace troskar {

// the program's id in the framework's library registry
constexpr unsigned int LIB_ID = 2070;
// the program's own language table
const QString LANG_RESOURCE = QStringLiteral(":/tro/lang/lang.xml");

// Sets the environment that the program and every process it starts see.
void set_env_variables()
{
    // without TZ glibc re-reads /etc/localtime for every local time (a date sort of 10^6 files takes
    // seconds); set once here, before any thread starts
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    orv::setEnv(QStringLiteral("TROSKAR_VERSION"), TroskarBuild::version());
    orv::setEnv(QStringLiteral("BUILD_DATE"), TroskarBuild::buildDate());
    orv::setEnv(QStringLiteral("BUILD_TIME"), TroskarBuild::buildTime());
    const QString exeDir = orv::get_exe_path(false);
    QDir dir;
    if (!dir.cd(exeDir))
        orv::Logger::printToCout(
            orv::xprintF("main::set_env_variables - tried to cd to dir <<<$>>> did not work!", exeDir));
    orv::setEnv(QStringLiteral("OS"), QStringLiteral("LINUX"));
    if (orv::getEnv(QStringLiteral("ORV_WINDOWS_DEVELOP")).isEmpty())
        orv::setEnv(QStringLiteral("QT_PLUGIN_PATH"), orv::xprintF("$/plugins", exeDir));
}

// The language start-up: the runtime calls it once the configuration is read.
bool lang_ini_hook(orv::KernelGUI& kernel)
{
    orv::XTools::set_lang_path(LANG_RESOURCE);
    orv::XSearchMachines::set_resource_file(QStringLiteral(":/tro/search/search_machines.txt"));
    orv::Orvane* root = kernel.getNodeRoot();
    if (!root)
        ORV_FATAL_NULL(QStringLiteral("nEngine == NULL"));
    orv::XNode::atomicWriteFullEmptyTags = true;
    orv::XTools::lang_ini(true);
    // lang_ini keeps a copy that is no language table aside: the start tells the user under which name
    const std::pair<QString, QString> damaged = orv::XTools::take_damaged_lang_copy();
    if (!damaged.first.isEmpty())
        LoadNotice::addKeptAside(damaged.first, damaged.second);
    // a copy that cannot be opened, or is no file, was left as it is
    if (orv::Orvane::has_absolute_dir()) {
        const orv::StoredFile copy =
            orv::StoredFile::check(orv::Orvane::get_absolute_dir().absoluteFilePath(QStringLiteral("lang.xml")));
        if (copy.isLeftAsItIs())
            LoadNotice::addLeftAsItIs(copy);
    }
    orv::XTools::set_lang(root->get_lang());
    orv::Logger::setLogLevelSimple(orv::SIMPLE_LOG_LEVEL_ERROR);
    return true;
}

// The configuration question tells what a start runs with: it is asked when the program or the
// framework differs from the one that wrote the stored configuration, not at every start and not at
// the first start, when nothing was stored before.
bool askConfigInfoWhenChanged()
{
    orv::Orvane* root = orv::KernelGUI::kernelGui().getNodeRoot();
    const QString build =
        orv::xprintF("$ $ $ / $ $ $", TroskarBuild::version(), TroskarBuild::buildDate(), TroskarBuild::buildTime(),
                     orv::OrvVersion::getVersion(), orv::OrvVersion::buildDate, orv::OrvVersion::buildTime);
    const QString key = QStringLiteral("configInfoBuild");
    const QString stored = root->getString(key, QString());
    if (stored == build)
        return true; // unchanged: nothing to tell, and still wanted after the next change
    root->setString(key, build);
    if (stored.isEmpty())
        return true; // a first start: no configuration of another build to tell about
    return orv::LumexTesting::askShowConfigInfoDefault();
}

namespace {

// "app" is the normal start; the test contexts of the program register themselves beside it
const orv::TestGuiContextAdder addApp(&DadiApplication::trosk, QStringLiteral("app"), QString());

} // namespace

} // namespace troskar

int main(int argc, char** argv, char** envp)
{
    troskar::initResources();
    // the folder scan makes an object per file: the heap grows in large steps
    orv::setLargeHeapSteps();
    // a save past the file-size limit fails and is told, as on a full disk
    if (!orv::catchFileSizeSignal())
        orv::LumexTesting::addStartupWarning(
            QStringLiteral("main, the file-size signal could not be caught: a save past the limit ends the program"));
    orv::OrvLibraries::addLib(troskar::LIB_ID, "troskar");
    troskar::set_env_variables();
    if (qEnvironmentVariableIsSet("ORVALWAYS"))
        orv::KernelGUI::set_generate_config_always();
    orv::Logger::setLogLevelSimple(orv::SIMPLE_LOG_LEVEL_ERROR);
    orv::KernelGUIConfig::lang_ini = &troskar::lang_ini_hook;
    // the kernel exists from here on: the unattended-test hook (off unless its variables are set)
    orv::KernelGUIConfig::extraInitialization = [](orv::KernelGUI&) {
        troskar::TestHook::install();
        return true;
    };
    orv::KernelGUIConfig::askShowConfigInfo = [] {
        if (orv::KernelGUIConfig::flagTesting || !troskar::DadiApplication::claimInstance())
            return true; // asked another time
        return troskar::askConfigInfoWhenChanged();
    };
    orv::setEnv(QStringLiteral("NOCONSOLE"), QStringLiteral("true"));
    const QString company = QStringLiteral("orvane");
    // without a display, or with another instance running, the start ends before it reads or writes a file
    // (help on the console needs no display)
    if (const int noDisplay = orv::XRuntime::checkDisplay(argc, argv))
        return noDisplay;
    // a request for help starts no copy of the program: a running one does not refuse it
    const bool startsTheProgram =
        !orv::checkArgsHelp(argc, argv) && troskar::DadiApplication::startsTheProgram(argc, argv);
    if (startsTheProgram && !troskar::DadiApplication::claimInstance()) {
        orv::XTools::set_lang_path(troskar::LANG_RESOURCE);
        return troskar::DadiApplication::refuseStart(argc, argv, company);
    }
    return orv::XRuntime::runStandard(argc, argv, envp, company, QStringLiteral("app"), nullptr);
}
