/*
 * Runs a program from start to end around its XML configuration. The entry points read the
 * configuration tree, give its application element to the kernel, set up logging, execute the
 * chosen command and free the tree, in a graphical and a console variant. Reading happens before
 * the logger runs, so its troubles are parked in function-local statics, and the graphical run
 * reports them once logging works. The same statics mark the files that writeConfig must not
 * overwrite. The application element lives inside the tree, so the kernel must let go of it before
 * the root is deleted.
 */
#include <orv/lumex/LumexTesting.h>

#include <orv/AppenderConsole.h>
#include <orv/AppenderFile.h>
#include <orv/AppenderLimitMemory.h>
#include <orv/EnvTools.h>
#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/OrvTime.h>
#include <orv/OrvVersion.h>
#include <orv/SaveFile.h>
#include <orv/StringTools.h>
#include <orv/TestContextAdder.h>
#include <orv/XCalendarUTC.h>
#include <orv/XNode.h>
#include <orv/lumex/ConfigFolderFailure.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/KernelGUIConfig.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/StoredFile.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTranslate.h>
#include <orv/lumex/dialogs/DiaOrvState.h>
#include <orv/lumex/log/AppenderGui.h>
#include <orv/lumex/log/Config_XLogWindow.h>
#include <orv/lumex/log/XLogWindow.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QThread>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <utility>

namespace orv {

// Fills the ActionsGlobal element while a default configuration is built. It is not applied to a
// configuration read from disk. An empty function makes createDefaultConfig run into
// ORV_FATAL_NULL.
std::function<void(XNode*)> LumexTesting::actionsMapperGlobal = &LumexTesting::defaultActionsMapper;
// When set, readConfig discards even a usable file and builds and saves the default in its place.
XAtomic<bool> LumexTesting::flagAlwaysDefaultConfig(false);

namespace {

// The run-state report; on a display nobody can answer (offscreen, minimal) it is only logged.
void showRunState(KernelGUI& kernel, int result)
{
    // exec() below waits until somebody closes the dialog, so on these platforms the run would not
    // come to its end.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        logDebug("LumexTesting::mainTest, no run-state dialog on platform '$'", platform);
        return;
    }
    QStringList messages;
    QStringList errors;
    // A run without a Logger element adds no memory appender in setupLogger. The null test covers
    // this, and the dialog then gets two empty lists.
    if (AppenderLimitMemory* memory = Logger::getLogger().getAppenderLimitMemory()) {
        memory->getLogMessagesAsStrings(messages);
        memory->getLogErrorMessagesAsStrings(errors);
    }
    const StartTestParameter params = kernel.getStartTestParameter();
    DiaOrvState dia;
    dia.setInfos(params, messages, errors, result);
    dia.resize(1000, 600);
    dia.exec();
}

// Set by readConfig and emptied by takePendingConfigWarning. A function-local static is built at
// its first use, so it is ready whatever the start order of other statics.
QString& pendingConfigWarning()
{
    static QString text;
    return text;
}

// the configuration files left as they are in this run (not readable, or damaged and not moved aside):
// nothing is written over them
QStringList& refusedConfigs()
{
    static QStringList paths;
    return paths;
}

// Absolute paths are the key, so demo.xml opened from the folder /tmp and /tmp/demo.xml count as
// one file. Symbolic links are not resolved. An entry is not removed again, so the refusal lasts
// as long as the process.
void refuseSaving(const QString& path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    if (!refusedConfigs().contains(file))
        refusedConfigs() << file;
}

bool isSaveRefused(const QString& path)
{
    return refusedConfigs().contains(QFileInfo(path).absoluteFilePath());
}

// the file and the reason of that configuration, for the box
std::pair<QString, QString>& notMovedConfig()
{
    static std::pair<QString, QString> file;
    return file;
}

// a configuration file that could not be opened, or is no file: left as it is, nothing written over it
StoredFile& unreadConfig()
{
    static StoredFile file;
    return file;
}

// the file and the reason of a default configuration that could not be saved at the start
std::pair<QString, QString>& pendingDefaultSaveFailure()
{
    static std::pair<QString, QString> failure;
    return failure;
}

// Guards startupWarnings alone, which can be filled through addStartupWarning from other threads.
// The notes about configuration files have no lock and are meant for the one thread that reads the
// configuration and runs mainTest.
QMutex& startupWarningsMutex()
{
    static QMutex mutex;
    return mutex;
}

QStringList& startupWarnings()
{
    static QStringList list;
    return list;
}

void printLine(const QString& text)
{
    Logger::printToCout(text);
}

QString stars(int n)
{
    return QString(n, QLatin1Char('*'));
}

QString headerNew()
{
    XCalendarUTC now;
    now.fromNow();
    return QStringLiteral("Basic * Configuration of orvane / %1 \nInitial * date:%2 (UTC)")
        .arg(QCoreApplication::applicationName(), now.toString());
}

QString headerWritten()
{
    XCalendarUTC now;
    now.fromNow();
    return QStringLiteral("Basic Configuration of Orvane / %1 \nDate:%2 (UTC)")
        .arg(QCoreApplication::applicationName(), now.toString());
}

// Exactly these four spellings count. An unset variable gives an empty array and so false, and a
// value such as yes gives false too.
bool isRegenerate()
{
    const QByteArray v = qgetenv("ORV_NEW_CONFIG");
    return v == "true" || v == "1" || v == "TRUE" || v == "True";
}

// Each call makes sure that the folder exists, so merely asking for a path can already change the
// disk. When the folder cannot be made, the path is printed and the reason goes to
// endForConfigFolder.
QString writableAppData()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QString why;
    if (!makeFolderPath(dir, &why)) {
        printLine(xprintF("LumexTesting::getAppPath, '$'", dir));
        endForConfigFolder(dir, why);
    }
    return dir;
}

void setLocales()
{
    // numbers in stored files are written locale-free; a missing locale falls back to C.UTF-8
    if (!std::setlocale(LC_ALL, "en_US.UTF-8"))
        std::setlocale(LC_ALL, "C.UTF-8");
}

unsigned long long nowMicroseconds()
{
    return OrvTime(true).getMicroseconds();
}

} // namespace

// ---- node factory ----

CreatorNodesOrvTest::~CreatorNodesOrvTest() = default;

// The root element must become an Orvane object, since readConfig finds out by dynamic_cast
// whether a file has the right root. Other elements become plain nodes that know their type only
// as text.
XNode* CreatorNodesOrvTest::create(const QString& type) const
{
    XNode* node = type == QLatin1String("Orvane") ? new Orvane() : new XNode();
    node->setType(type);
    return node;
}

// ---- framework ----

LumexTesting::LumexTesting(KernelGUI& kernel) : OrvTestFramework(kernel) {}

LumexTesting::LumexTesting(const LumexTesting& other) = default;

LumexTesting::~LumexTesting() = default;

// ---- configuration file ----

void LumexTesting::defaultActionsMapper(XNode* actionsGlobal)
{
    static const char* const table[][2] = {
        {"orv.tools.log.clear", "Ctrl+Alt+C"},
        {"orv.tools.log.console", "Ctrl+K"},
        {"orv.tools.log.line.debug", "Ctrl+D"},
        {"orv.tools.log.line.info", "Ctrl+I"},
        {"orv.tools.log.window.pause", "Ctrl+Space"},
        {"orv.tools.log.window.toggle", "Ctrl+L"},
        {"orv.tools.stats", "Ctrl+P"},
        {"orv.win.about", "Alt+A"},
        {"orv.win.close", "Esc"},
        {"orv.win.debug", "Ctrl+Shift+D"},
        {"orv.win.fullScreen.toggle", "Ctrl+Shift+F"},
        {"orv.win.help", "F1"},
        {"orv.win.panel.drawLines", "Ctrl+Alt+P"},
    };
    for (const auto& row : table) {
        // A key sequence already stored for an action is overwritten by the value of the table.
        // When no node comes back, the row is skipped.
        XNode* action = actionsGlobal->getCreateNode(QStringLiteral("Action"), QString::fromLatin1(row[0]));
        if (action)
            action->setString(QStringLiteral("keySequence"), QString::fromLatin1(row[1]));
    }
}

// Call this before the configuration is read: the mapper is used only while a default tree is
// built, and a later call does not change a tree that exists already.
void LumexTesting::setActionsMapperGlobal(std::function<void(XNode*)> mapper)
{
    actionsMapperGlobal = std::move(mapper);
}

void LumexTesting::setAlwaysDefaultConfig()
{
    flagAlwaysDefaultConfig.store(true);
}

// The swap leaves an empty text behind, so a warning is reported once and a second call gives an
// empty string.
QString LumexTesting::takePendingConfigWarning()
{
    QString text;
    text.swap(pendingConfigWarning());
    return text;
}

void LumexTesting::addStartupWarning(const QString& text)
{
    QMutexLocker lock(&startupWarningsMutex());
    startupWarnings().append(text);
}

// The list is taken out whole under the lock. A warning added at the same moment lands either in
// this list or in the next one, and none is lost or given twice.
QStringList LumexTesting::takeStartupWarnings()
{
    QMutexLocker lock(&startupWarningsMutex());
    QStringList list;
    list.swap(startupWarnings());
    return list;
}

QString LumexTesting::getAppPath()
{
    return writableAppData();
}

// With application_name() giving demo, the result is demo-config.xml in the application data
// folder. The call also creates that folder if needed, which mainTest relies on at its start.
QString LumexTesting::getAppConfigPath()
{
    return getAppPath() + QLatin1Char('/') + application_name() + QStringLiteral("-config.xml");
}

// Builds the tree in memory without saving it; the caller owns it. The tree has to pass the tests
// that readConfig makes on a file, above all the configuration name and the element named after
// the application, or the next start would replace it.
Orvane* LumexTesting::createDefaultConfig()
{
    if (!actionsMapperGlobal)
        ORV_FATAL_NULL(QStringLiteral("LumexTesting::actionsMapperGlobal == NULL"));
    auto* root = new Orvane();
    root->setType(QStringLiteral("Orvane"));
    if (!Orvane::strConfigName.isEmpty())
        root->setName(Orvane::strConfigName);
    root->setVersionNumber(OrvVersion::getVersionNumber());
    root->set_font_scale(100);

    XNode* app = root->createNode(application_name(), QString());
    // The font is described here but switched off: mainTest loads it only when enabled is true in
    // the file.
    XNode* mono = app->createNode(QStringLiteral("MonoFontEverywhere"), QString());
    mono->setString(QStringLiteral("monoFont"), XTools::builtInMonoFamily());
    mono->setString(QStringLiteral("size"), QStringLiteral("10"));
    mono->setBool(QStringLiteral("antialias"), true);
    mono->setBool(QStringLiteral("enabled"), false);

    XNode* logger = app->createNode(QStringLiteral("Logger"), QString());
    // setupLogger falls back to the same value when a configuration has no BitMask attribute.
    logger->setUInt(QStringLiteral("BitMask"), 8190);
    XNode* terminal = logger->createNode(QStringLiteral("AppenderTerminal"), QString());
    terminal->setBool(QStringLiteral("enabled"), true);
    XNode* file = logger->createNode(QStringLiteral("AppenderFile"), QString());
    // While this is false setupLogger opens no log file, whatever dir and file say.
    file->setBool(QStringLiteral("enabled"), false);
    file->setString(QStringLiteral("dir"), writableAppData());
    file->setString(QStringLiteral("file"), QStringLiteral("log-") + application_name() + QStringLiteral(".txt"));
    file->setULong(QStringLiteral("maxLen"), 0);

    XNode* actions = app->createNode(QStringLiteral("ActionsGlobal"), QString());
    actionsMapperGlobal(actions);
    return root;
}

// Returns a tree that the caller owns. In strict mode an unusable file is left untouched and gives
// nullptr, with the reason in why if that is given. Otherwise a default tree takes its place, so
// the program can start in any case.
Orvane* LumexTesting::readConfig(const QString& path, bool strict, QString* why)
{
    const bool regenerate = isRegenerate();
    const StoredFile stored = StoredFile::check(path);
    if (stored.isLeftAsItIs()) {
        if (strict) {
            if (why)
                *why = xprintF("'$' cannot be read: $", path, stored.reason());
            return nullptr;
        }
        // moved aside it would only hide the user's settings: it stays, and this run's settings are not saved
        const QString warning = xprintF("The configuration file '$' could not be read ($); it is left as it is, the "
                                        "default configuration is used and this run's settings are not saved.",
                                        path, stored.reason());
        printLine(warning);
        // Three records are kept for later: the text for the log, the path that writeConfig will
        // refuse, and the file object from which the message box takes path and reason. No save is
        // tried here, unlike at the end of this method.
        pendingConfigWarning() = warning;
        refuseSaving(path);
        unreadConfig() = stored;
        Orvane* config = createDefaultConfig();
        config->setFile(QFileInfo(path).absoluteFilePath());
        return config;
    }
    const QFileInfo info(path);
    if (info.exists()) {
        CreatorNodesOrvTest creator;
        XNode* parsed = XNode::parseFile(path, &creator, {}, XmlTrust::Foreign);
        // A failed parse gives null, and dynamic_cast of null is null again. The tests therefore
        // have to run in this order: parsed, type of the root, name, application element. Each of
        // them relies on the one before.
        auto* read = dynamic_cast<Orvane*>(parsed);
        const bool named = read && read->getName() == Orvane::strConfigName;
        // without the program's element no run can start on it
        const bool acceptable = named && read->query(application_name());
        if (!acceptable) {
            // The first failed test gives the reason. A root element called Note leads to the
            // second text, an Orvane root with a foreign name to the third.
            const QString reason =
                !parsed  ? QStringLiteral("it cannot be read as XML")
                : !read  ? xprintF("its root element is <$>, not <Orvane>", parsed->getType())
                : !named ? xprintF("its configuration name is '$', not '$'", read->getName(), Orvane::strConfigName)
                         : xprintF("it has no element <$>", application_name());
            // Copied before parsed is deleted, because read points to the same object.
            const QString oldName = read ? read->getName() : reason;
            delete parsed;
            if (strict) {
                if (why)
                    *why = xprintF("'$' is not a configuration file: $", path, reason);
                return nullptr;
            }
            printLine(stars(40));
            printLine(xprintF("****** FILE $", path));
            printLine(xprintF("****** OLD Congiguration '$' ", oldName));
            printLine(xprintF("****** NEW Congiguration '$' ", Orvane::strConfigName));
            printLine(stars(40));
            // the unusable file is kept beside the new one, earlier copies too
            const QString bak = keepDistinctCopy(path, QStringLiteral(".bak"));
            // An empty name means that the file could not be set aside. Only with a copy in place
            // may control go on to the save at the end, which writes over path.
            if (bak.isEmpty()) {
                // what could not be kept aside is not overwritten: this run's settings are not saved
                const QString warning = xprintF("The configuration file '$' could not be used ($) and could not be "
                                                "moved aside; the default configuration is used and this run's "
                                                "settings are not saved.",
                                                path, reason);
                printLine(warning);
                pendingConfigWarning() = warning;
                refuseSaving(path);
                // mainTest shows this pair in its box. A non-empty first element tells it that the
                // file stayed where it was.
                notMovedConfig() = {path, reason};
                Orvane* config = createDefaultConfig();
                config->setFile(QFileInfo(path).absoluteFilePath());
                return config;
            }
            const QString warning = xprintF("The configuration file '$' could not be used ($); it was kept as '$' and "
                                            "the default configuration is used.",
                                            path, reason, bak);
            printLine(warning);
            pendingConfigWarning() = warning;
        } else if (regenerate) {
            // The file is usable but is replaced on request, without a .bak copy. This branch and
            // the next one only free the tree that was read; both then fall through to the
            // creation of a new default.
            printLine(stars(40));
            printLine(xprintF("****** FILE $", path));
            printLine(xprintF("****** Congiguration '$' overwrite", Orvane::strConfigName));
            printLine(stars(40));
            delete read;
        } else if (read->is_initial_state() || flagAlwaysDefaultConfig.load()) {
            delete read;
        } else {
            // what is written back is the scale in use, not a value outside the allowed range
            const QString storedScale = read->getString(QStringLiteral("fontScale"), QString());
            // A file without the attribute is left alone here. The comparison is made on text, so
            // a value not written in the plain decimal form of font_scale() is rewritten as well,
            // even if the number is the same.
            if (read->hasAttribute(QStringLiteral("fontScale")) && storedScale != QString::number(read->font_scale())) {
                logWarning("LumexTesting::readConfig, fontScale:$, allowed range 100...300, set to $", storedScale,
                           read->font_scale());
                read->set_font_scale(read->font_scale());
            }
            read->setFile(path);
            return read;
        }
    }
    // Reached when there is no file, when an unusable one was set aside, after a requested
    // overwrite, for a file still in its initial state and with flagAlwaysDefaultConfig set. In
    // each of these cases path may be written.
    Orvane* config = createDefaultConfig();
    // a root built here is saved at path and knows it
    config->setFile(QFileInfo(path).absoluteFilePath());
    QString reason;
    // A failed save does not stop the run. The default tree is used from memory, and path and
    // reason wait in pendingDefaultSaveFailure until mainTest can show them.
    if (!config->saveNodeToXml(path, headerNew(), &reason)) {
        // told once the language is known and the logger runs
        printLine(xprintF("LumexTesting, the default configuration could not be saved at '$': $", path, reason));
        pendingDefaultSaveFailure() = {path, reason};
        return config;
    }
    if (qEnvironmentVariableIsSet("CONSOLEONLY"))
        printLine(xprintF("Basic Config of '$' saved at '$'", application_name(), path));
    return config;
}

Orvane* LumexTesting::getCreateNodeConfig(const QString& path, const QString&)
{
    return readConfig(path, false, nullptr);
}

// The tree returned belongs to the caller. Null means that the file was left alone and that why,
// if given, holds the reason.
Orvane* LumexTesting::getCreateNodeConfigStrict(const QString& path, QString* why)
{
    return readConfig(path, true, why);
}

// Reads the file anew instead of taking the tree of the run, so only the three values that
// writeConfig sets are carried over from the running program. Other changes made to the run's tree
// are not saved by this call.
bool LumexTesting::saveConfig()
{
    KernelGUI& kernel = KernelGUI::kernelGui();
    const QString path =
        kernel.hasKey(QStringLiteral("cfg")) ? kernel.getString(QStringLiteral("cfg")) : getAppConfigPath();
    QString why;
    const std::unique_ptr<Orvane> root(getCreateNodeConfigStrict(path, &why));
    if (!root) {
        printLine(why);
        return false;
    }
    if (!root->query(QCoreApplication::applicationName())) {
        printLine(QStringLiteral("node <XApplication> not found below root node"));
        return false;
    }
    return writeConfig(root.get(), path);
}

bool LumexTesting::askShowConfigInfoDefault()
{
    // Without a kernel, or without the option cfg, the default path is shown.
    const CommandLine* cmd = Kernel::kernel();
    const QString path =
        cmd && cmd->hasKey(QStringLiteral("cfg")) ? cmd->getString(QStringLiteral("cfg")) : getAppConfigPath();
    const QString text = QStringLiteral("Your Configuration changed\nFile of config:\n\n%1\n\nVersion of Orvane %2\n"
                                        "Build at %3 %4\n\nIf you restart program do you want to see this "
                                        "message again ?\n")
                             .arg(path, OrvVersion::getVersion(), OrvVersion::buildDate, OrvVersion::buildTime);
    // mainTest stores the answer with setReadConfigInfo, so a No switches the question off for
    // later starts once the configuration has been saved.
    return XBox::ask_yes_no(nullptr, QStringLiteral("Configuration Info"), text) == XBox::YES;
}

// ---- runner ----

int LumexTesting::mainTest(int argc, char** argv, char** envp, bool askConfigInfo, const QStringList& headerLines)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::AnyCountry));
    // The kernel works on this copy of argc. It is declared before the kernel and so is still
    // alive when the kernel is destroyed.
    int count = argc;
    KernelGUI kernel(count, argv, envp, false);
    // Called for its effect alone: the application data folder is created now, before the
    // configuration is read.
    getAppConfigPath();
    // A normal start runs the program's own main method; with flagTesting the kernel keeps the
    // command it already has.
    if (!KernelGUIConfig::flagTesting)
        kernel.setCommand(KernelGUIConfig::mainMethod);
    if (KernelGUIConfig::extraInitialization)
        KernelGUIConfig::extraInitialization(kernel);
    int result = 0;
    if (KernelGUIConfig::flagConsoleOnly) {
        result = mainTestConsole(kernel, false, headerLines);
    } else {
        KernelGUIConfig::flagLoggerExit = kernel.getBool(QStringLiteral("logExit"), false);
        KernelGUIConfig::flagLoggerApplicationQuit = kernel.getBool(QStringLiteral("logQuit"), false);
        result = mainTest(kernel, askConfigInfo, headerLines);
        // The restart comes after mainTest has had its chance to write the configuration, has
        // stopped the logger and freed its tree. A console run does not look at the reboot
        // request.
        if (Kernel::isRebootProgram()) {
            if (KernelGUIConfig::restartProgram)
                KernelGUIConfig::restartProgram(Kernel::getArgsEnv());
            else
                Kernel::rebootProgram();
        }
    }
    return result;
}

namespace {

// The configuration of a run: the default file, or the one named with --cfg (which is never replaced).
Orvane* readRunConfig(KernelGUI& kernel, QString& path)
{
    // path is filled in both cases, since the caller needs it again for saving. The default file
    // may be replaced when it is unusable, so that way leads to a tree; a named file is read
    // strictly and can give null.
    const bool named = kernel.hasKey(QStringLiteral("cfg"));
    path = named ? kernel.getString(QStringLiteral("cfg")) : LumexTesting::getAppConfigPath();
    if (!named)
        return LumexTesting::getCreateNodeConfig(path, QStringLiteral("mainFunction"));
    // started from the desktop there is no console: the reason is shown in a box too
    const auto tell = [](const QString& text) {
        if (!KernelGUIConfig::flagTesting && !KernelGUIConfig::flagConsoleOnly)
            XBox::warn(nullptr, xt(QStringLiteral("Configuration")), text);
    };
    // An empty name is refused before the strict reader sees it, as it would be taken for a file
    // path there.
    if (path.isEmpty()) {
        printLine(QStringLiteral("option cfg without a file name: refused"));
        tell(xt(QStringLiteral("The option --cfg names no configuration file; the program ends.")));
        return nullptr;
    }
    QString why;
    Orvane* root = LumexTesting::getCreateNodeConfigStrict(path, &why);
    if (!root) {
        printLine(why + QStringLiteral("; the file is left as it is and the program ends."));
        tell(xt(QStringLiteral("The configuration file named with --cfg cannot be used; it is left as it is and the "
                               "program ends."))
             + QStringLiteral("\n\n") + why);
    }
    return root;
}

} // namespace

// Returns true only when the file was written. With failure given, the reason is put there and no
// box opens; without it a failed save is shown in a box, except in testing or console runs. A null
// root counts as a tree without the application element.
bool LumexTesting::writeConfig(Orvane* root, const QString& path, QString* failure)
{
    XNode* app = root ? root->query(QCoreApplication::applicationName()) : nullptr;
    if (!app) {
        logError("LumexTesting::writeConfig, no element <$> to write to '$'", QCoreApplication::applicationName(),
                 path);
        if (failure)
            *failure = xprintF("no element <$>", QCoreApplication::applicationName());
        return false;
    }
    // This stands before any change to the tree: for a file that readConfig had to leave alone,
    // neither the tree nor the disk is touched.
    if (isSaveRefused(path)) {
        logWarning("LumexTesting::mainTest, '$' could not be moved aside: this run's configuration is not saved", path);
        // Two causes lead here. If path is the file that could not be opened, StoredFile words the
        // refusal; otherwise the file was unusable and could not be moved aside.
        if (failure)
            *failure =
                unreadConfig().isLeftAsItIs()
                        && QFileInfo(unreadConfig().path()).absoluteFilePath() == QFileInfo(path).absoluteFilePath()
                    ? unreadConfig().refusal()
                    : xt(QStringLiteral("'%1' could not be read and could not be moved aside, so it is not written "
                                        "over."))
                          .arg(path);
        return false;
    }
    // These switches may have changed during the run, so their present values go into the tree
    // just before it is stored.
    app->setBool(QStringLiteral("ORVDEBUG_EVENT"), KernelGUI::isDebugFlag());
    app->setBool(QStringLiteral("ORVDEBUG_DRAW_LAYOUT"), KernelGUI::isDrawLayout());
    app->setString(QStringLiteral("ORVSTYLE"), KernelGUI::orvStyleNew());
    QString why;
    if (root->saveNodeToXml(path, headerWritten(), &why))
        return true;
    logError("LumexTesting::mainTest, configuration not written to '$': $", path, why);
    if (failure) {
        *failure = why;
        return false;
    }
    if (!KernelGUIConfig::flagTesting && !KernelGUIConfig::flagConsoleOnly)
        XBox::warn(nullptr, xt(QStringLiteral("Configuration")),
                   xt(QStringLiteral("The configuration could not be saved.")) + QStringLiteral("\n\n") + why
                       + QStringLiteral("\n\n") + path);
    return false;
}

// Owns the tree until the end. The result is that of the command, EXIT_CONFIG_REFUSED when the
// configuration was refused, or 1 when the application element or the command is not found.
int LumexTesting::mainTest(KernelGUI& kernel, bool askConfigInfo, const QStringList& headerLines)
{
    setLocales();
    QString path;
    Orvane* root = readRunConfig(kernel, path);
    if (!root)
        return EXIT_CONFIG_REFUSED;
    // a damaged file that could not be moved aside is not written over
    if (isSaveRefused(path))
        kernel.dropConfigWrite();
    XNode* app = root->query(QCoreApplication::applicationName());
    if (!app) {
        printLine(QStringLiteral("node <XApplication> not found below root node"));
        delete root;
        return 1;
    }
    // app is a part of root and not a copy. That is why setNodeApp(nullptr) stands before each
    // later delete of root.
    kernel.setNodeApp(app);
    if (KernelGUIConfig::lang_ini)
        KernelGUIConfig::lang_ini(kernel);
    // Qt's month names and decimal marks follow the interface language, not the German default
    const QLocale interfaceLocale(XTools::lang);
    // QLocale falls back to the C locale for a name it does not know, and then the German default
    // from the start stays. The step comes after lang_ini, which may still choose the language.
    if (interfaceLocale.language() != QLocale::C)
        QLocale::setDefault(interfaceLocale);
    kernel.setupXToolsDebugFlag();
    kernel.setupOrvStyle();
    kernel.setupDrawLayout();
    // A missing element and a missing enabled attribute both mean that no extra font is loaded.
    XNode* mono = app->query(QStringLiteral("MonoFontEverywhere"));
    if (mono && mono->getBool(QStringLiteral("enabled"), false))
        XTools::loadGUIFonts(mono->getString(QStringLiteral("monoFont"), QString()),
                             mono->getInt(QStringLiteral("size"), 0), mono->getBool(QStringLiteral("antialias"), false),
                             {});

    LumexTesting framework(kernel);
    // A status other than 0 ends the process with that status. std::exit does not come back, so
    // the teardown at the end of this method is not run.
    if (KernelGUIConfig::callBackBeforeTest) {
        const int status = KernelGUIConfig::callBackBeforeTest(kernel);
        if (status != 0) {
            printLine(QStringLiteral("KernelGUIConfig::callBackBeforeTest, problems"));
            std::exit(status);
        }
    }
    const QString command = kernel.getCommand();
    // A missing or unknown command still gets a console logger, so that the message and the list
    // of tests can be seen. Nothing is executed on this path and the configuration is not written.
    if (!hasTest(command)) {
        framework.addLogAppender(new AppenderConsole(false));
        if (!framework.iniTestFramework(8190)) {
            printLine(QStringLiteral("cannot ini test framework"));
            std::exit(1);
        }
        const QString message = command.isEmpty() ? QStringLiteral("Test Method not defined")
                                                  : xprintF("Test Method '$' not found", command);
        logWarning("$", message);
        // the contexts whose names hold the command, then all of them when none does
        TestContextAdder::showTests(4, command);
        if (!command.isEmpty() && TestContextAdder::getTestsByFilter(command).empty())
            TestContextAdder::showTests(4, QStringLiteral("all"));
        if (!KernelGUIConfig::flagConsoleOnly && !KernelGUIConfig::flagTesting) {
            if (command.isEmpty())
                XBox::warn(nullptr, QStringLiteral("Test not defined"), message);
            else
                XBox::warn(nullptr, QStringLiteral("Test not found"), message);
        }
        logDebug("");
        logDebug(4, "main test '$'", KernelGUIConfig::mainMethod);
        Logger::quit();
        kernel.setNodeApp(nullptr);
        delete root;
        return 1;
    }

    // Must come before the parked warnings are taken out: they are removed as they are read, and
    // without appenders they would be gone unseen.
    setupLogger(framework, app->query(QStringLiteral("Logger")), headerLines);
    if (KernelGUI::isDebugFlag())
        logDebug("XTools::is_debug():$", "true");
    if (command == KernelGUIConfig::mainMethod)
        logInfo("main(...) => '$'", command);
    else
        logInfo("Start Test '$'", command);
    XLogWindow::setLogWinTitle(xprintF("Orv Logger ( $ )", command));

    // what went wrong before the logger ran reaches the log window now
    for (const QString& note : takeStartupWarnings())
        logWarning(note);
    const QString warning = takePendingConfigWarning();
    if (!warning.isEmpty()) {
        logWarning(warning);
        const std::pair<QString, QString>& notMoved = notMovedConfig();
        const StoredFile& unread = unreadConfig();
        // A file that could not be opened comes first, then one that could not be moved aside, and
        // otherwise the plain warning is shown. In the first two cases the box gets translated
        // words, while the log line above keeps the English text with path and reason.
        const QString told =
            unread.isLeftAsItIs()
                ? xt(QStringLiteral("The configuration file could not be read; it is left as it is. The default "
                                    "configuration is used, and the settings of this run will not be saved."))
                      + QStringLiteral("\n\n") + unread.path() + QStringLiteral("\n") + unread.reason()
            : notMoved.first.isEmpty()
                ? warning
                : xt(QStringLiteral("The configuration file could not be used and could not be moved aside; it is "
                                    "left as it is. The default configuration is used, and the settings of this run "
                                    "will not be saved."))
                      + QStringLiteral("\n\n") + notMoved.first + QStringLiteral("\n") + notMoved.second;
        if (!KernelGUIConfig::flagTesting && !KernelGUIConfig::flagConsoleOnly)
            XBox::warn(nullptr, xt(QStringLiteral("Configuration")), told);
    }
    // The swap empties the parked pair, so the failure is not told again by a later run in the
    // same process.
    std::pair<QString, QString> unsaved;
    unsaved.swap(pendingDefaultSaveFailure());
    if (!unsaved.first.isEmpty()) {
        logWarning("LumexTesting::mainTest, the default configuration was not written to '$': $", unsaved.first,
                   unsaved.second);
        if (!KernelGUIConfig::flagTesting && !KernelGUIConfig::flagConsoleOnly)
            XBox::warn(nullptr, xt(QStringLiteral("Configuration")),
                       xt(QStringLiteral("The default configuration could not be saved.")) + QStringLiteral("\n\n")
                           + unsaved.second + QStringLiteral("\n\n") + unsaved.first);
    }
    // A question set by the program itself goes before the default one, and tests do not get the
    // default at all.
    if (askConfigInfo && !KernelGUIConfig::askShowConfigInfo && !KernelGUIConfig::flagTesting)
        KernelGUIConfig::askShowConfigInfo = &LumexTesting::askShowConfigInfoDefault;
    // The question is put only while the tree still asks for it, and the answer replaces that
    // mark. This happens before the command runs, so a save at its end includes the answer.
    if (KernelGUIConfig::askShowConfigInfo && root->isReadConfigInfo())
        root->setReadConfigInfo(KernelGUIConfig::askShowConfigInfo());
    kernel.startTools();

    const unsigned long long t0 = nowMicroseconds();
    // a quit that saves before the event loop ends writes the file itself, once
    kernel.configWriter = [root, path](QString& reason, QString& file) {
        // file is set before the write is tried, so the caller can name the file even when the
        // write fails.
        file = path;
        return writeConfig(root, path, &reason);
    };
    const int result = framework.execTest();
    // The function holds the bare root pointer, so it has to be gone before root is deleted below.
    kernel.configWriter = nullptr;

    // After a result other than 0 the settings of the run are not written here, even if a write is
    // pending.
    if (result == 0 && kernel.isConfigWritePending())
        writeConfig(root, path);
    const QByteArray showState = qgetenv("orvShowState");
    const bool always = showState == "1";
    // a quit by signal ends without a window more
    const bool never = showState == "2" || kernel.isQuitUnattended();
    // Without orvShowState, a result of 0 gives the closing log lines and a result of 3 the
    // report. With the value 1 the report comes for both, with 2 for neither. An unattended quit
    // acts like 2, unless the variable is 1.
    if (always || (result != 0 && !never)) {
        if (result != 0)
            logError("EXIT_ORV_ERROR $ - '$'", result, exitOrvErrorCodeToString(result));
        showRunState(kernel, result);
    } else {
        logTest(stars(67));
        logTest("*** '$' executed in $ Seconds", command, formatMicrosecond_as_Sec(nowMicroseconds() - t0));
        logTest(stars(67));
    }
    TestContextAdder::deleteAll();
    // the pause before the logger stops: 1000 ms, or ORV_END_PAUSE_MS
    QThread::msleep(envPauseMs(QStringLiteral("ORV_END_PAUSE_MS"), 1000));
    // The order matters from here on: the logger stops first, then its window is deleted, then the
    // kernel drops the application element, and the root goes last.
    Logger::quit();
    // windows made during the run are gone before the tree they point into
    delete XLogWindow::get_LogWindow();
    kernel.setNodeApp(nullptr);
    delete root;
    return result;
}

// The console variant follows the same path as mainTest but opens no run-state dialog and does not
// write the configuration at its end. The two unnamed parameters are not used.
int LumexTesting::mainTestConsole(KernelGUI& kernel, bool, const QStringList&)
{
    // Taken before the configuration is read, so the seconds in the closing line include the
    // start-up. mainTest starts its clock later, shortly before execTest.
    const unsigned long long t0 = nowMicroseconds();
    setLocales();
    QString path;
    Orvane* root = readRunConfig(kernel, path);
    if (!root)
        return EXIT_CONFIG_REFUSED;
    XNode* app = root->query(QCoreApplication::applicationName());
    if (!app) {
        printLine(xprintF("LumexTesting::mainTest, node <$> not found below root node", application_name()));
        printLine(xprintF("Corrupted config '$'", path));
        printLine(QStringLiteral("Delete the file and restart again please!"));
        delete root;
        return 1;
    }
    kernel.setNodeApp(app);
    LumexTesting framework(kernel);
    const QString command = kernel.getCommand();
    // Stays 1 when no test is executed, so a run that merely lists the tests does not look like a
    // success to the shell.
    int result = 1;
    if (kernel.hasCommand() && hasTest(command)) {
        framework.addLogAppender(new AppenderConsole(true));
        if (!framework.iniTestFramework(8190))
            std::exit(1);
        logTest("executing test '$'", command);
        logTest("");
        const QString dashes = QString(41, QLatin1Char('-'));
        logTest(dashes + dashes);
        result = framework.execTest();
        // The end time is taken before the closing lines are logged, so their output is not
        // counted.
        const unsigned long long t1 = nowMicroseconds();
        logTest(dashes + dashes);
        logTest("");
        logTest(stars(54));
        // the closing line names the real result
        logTest("*** '$', result:$, executed in $ sec", command, result, formatMicrosecond_as_Sec(t1 - t0));
        logTest(stars(54));
        if (result != 0) {
            logError("");
            logError("EXIT_ORV_ERROR $ - '$'", result, exitOrvErrorCodeToString(result));
        }
    } else {
        framework.addLogAppender(new AppenderConsole(false));
        if (!framework.iniTestFramework(8190))
            std::exit(1);
        // Without a command an empty filter is passed; with an unknown one the list is narrowed by
        // its text.
        TestContextAdder::showTests(4, kernel.hasCommand() ? command : QString());
    }
    TestContextAdder::deleteAll();
    Logger::quit();
    kernel.setNodeApp(nullptr);
    delete root;
    return result;
}

// In both branches the appenders are added before iniTestFramework, and a failed start ends the
// process with status 1. Without a Logger element the run goes on with the console alone. A kernel
// must exist already, as its tools node is needed at the end.
void LumexTesting::setupLogger(LumexTesting& framework, XNode* loggerNode, const QStringList& headerLines)
{
    if (loggerNode) {
        framework.addLogAppender(createAppenderGui());
        // Linux has no console window to hide: without "AppenderTerminal" there is just no console output
        if (loggerNode->query(QStringLiteral("AppenderTerminal")))
            framework.addLogAppender(new AppenderConsole(true));
        // showRunState reads messages and errors back from this appender after the run.
        framework.addLogAppender(new AppenderLimitMemory(10, 100, 10));
        XNode* fileNode = loggerNode->query(QStringLiteral("AppenderFile"));
        // The element alone is not enough: a missing enabled attribute counts as false.
        if (fileNode && fileNode->getBool(QStringLiteral("enabled"), false)) {
            const QString dir = fileNode->getString(QStringLiteral("dir"));
            const QString file = fileNode->getString(QStringLiteral("file"));
            const unsigned long long maxLen = fileNode->getULong(QStringLiteral("maxLen"), 0);
            // When no appender can be made the run goes on without a log file. The note is printed
            // directly, because the logger is not started yet at this point.
            if (AppenderFile* appender = AppenderFile::createAppenderFile(dir, file, maxLen))
                framework.addLogAppender(appender);
            else
                printLine(xprintF("Problems with Logfile, dir '$', file: '$', maxLen:$", dir, file, maxLen));
        }
        const unsigned int level = loggerNode->hasAttribute(QStringLiteral("BitMask"))
                                       ? loggerNode->getUInt(QStringLiteral("BitMask"), 8190)
                                       : 8190u;
        if (!framework.iniTestFramework(level))
            std::exit(1);
        XFilterQEvents settings;
        // The event filter is changed only if the element exists; otherwise the kernel keeps the
        // one it has.
        if (XNode* events = loggerNode->query(QStringLiteral("QEventsDebug"))) {
            settings.fromNode(events);
            KernelGUI::kernelGui().event_filter().set_what_you_see(settings);
        }
    } else {
        printLine(QStringLiteral("<Logger> Tag not found, set console output, all levels"));
        framework.addLogAppender(new AppenderConsole(true));
        if (!framework.iniTestFramework(8190))
            std::exit(1);
    }
    for (const QString& line : headerLines)
        Logger::addHeaderString(line);
    KernelGUI* kernel = KernelGUI::kernelGuiOrNull();
    if (!kernel)
        ORV_FATAL_NULL(QStringLiteral("kernel == NULL"));
    XNode* tools = kernel->getCreateNodeXTools(QString());
    XNode* cfg = tools->query(QStringLiteral("AppenderGUI"));
    // A missing element is built from the defaults of Config_XLogWindow. XLogWindow::fromNode then
    // gets an element with a LogWindow child in this case too, and the defaults are stated in one
    // place.
    if (!cfg) {
        cfg = tools->createNode(QStringLiteral("AppenderGUI"), QString());
        cfg->setEnabled(true);
        XNode* lw = cfg->createNode(QStringLiteral("LogWindow"), QString());
        Config_XLogWindow().toXNode(lw);
    }
    XLogWindow::fromNode(cfg);
}

} // namespace orv
