#ifndef ORV_LUMEX_LUMEXTESTING_H
#define ORV_LUMEX_LUMEXTESTING_H

#include <orv/OrvTestFramework.h>
#include <orv/XAtomic.h>
#include <orv/XmlNodeCreator.h>
#include <orv/lumex/lumex_export.h>

#include <QString>
#include <QStringList>

#include <functional>

namespace orv {

class KernelGUI;
struct Orvane;
struct XNode;

// Creates an Orvane node for the configuration root element, plain nodes otherwise.
class ORV_LUMEX_EXPORT CreatorNodesOrvTest : public XmlNodeCreator
{
public:
    CreatorNodesOrvTest() = default;
    CreatorNodesOrvTest(const CreatorNodesOrvTest&) = default;
    CreatorNodesOrvTest& operator=(const CreatorNodesOrvTest&) = default;
    ~CreatorNodesOrvTest() override;
    XNode* create(const QString& type) const override;
};

// The run-context runner and the configuration file's reader and writer.
class ORV_LUMEX_EXPORT LumexTesting : public OrvTestFramework
{
public:
    // exit code of a run refused for its configuration file
    static constexpr int EXIT_CONFIG_REFUSED = 2;

    explicit LumexTesting(KernelGUI& kernel);
    LumexTesting(const LumexTesting& other);
    ~LumexTesting() override;

    // runner
    static int mainTest(int argc, char** argv, char** envp, bool askConfigInfo, const QStringList& headerLines);
    static int mainTest(KernelGUI& kernel, bool askConfigInfo, const QStringList& headerLines);
    static int mainTestConsole(KernelGUI& kernel, bool, const QStringList&);
    static void setupLogger(LumexTesting& framework, XNode* loggerNode, const QStringList& headerLines);

    // configuration file
    // Reads path, or builds, saves and returns the default. A file at path that is not an
    // acceptable configuration is kept as "<path>.bak". Never null.
    static Orvane* getCreateNodeConfig(const QString& path, const QString& text);
    // As above for a file the user named: an existing file that is not an acceptable
    // configuration is left untouched and null is returned with the reason in why.
    static Orvane* getCreateNodeConfigStrict(const QString& path, QString* why);
    static Orvane* createDefaultConfig();
    static QString getAppPath();
    static QString getAppConfigPath();
    // The one writer of the configuration file: the debug and style switches into the program's
    // element, then root saved at path. A file left as it is at the start of the run (unreadable,
    // or damaged and not kept aside) is not written over. A failure is logged; with failure it is
    // the caller's to tell (the reason goes there), else a box tells the user.
    static bool writeConfig(Orvane* root, const QString& path, QString* failure = nullptr);
    // The stored file read again and written back through writeConfig with the switches of this
    // run; false when nothing was written.
    static bool saveConfig();
    static bool askShowConfigInfoDefault();
    static void setActionsMapperGlobal(std::function<void(XNode*)> mapper);
    static void setAlwaysDefaultConfig();
    // the default filler of "ActionsGlobal": the 13 global hot keys
    static void defaultActionsMapper(XNode* actionsGlobal);
    // a warning about a replaced configuration not yet shown, emptied by the call
    static QString takePendingConfigWarning();
    // notes of the start-up made before the logger runs (a style or file that could not be used); the
    // runner logs them as warnings once its logger runs
    static void addStartupWarning(const QString& text);
    static QStringList takeStartupWarnings();

    static std::function<void(XNode*)> actionsMapperGlobal;
    static XAtomic<bool> flagAlwaysDefaultConfig;

private:
    static Orvane* readConfig(const QString& path, bool strict, QString* why);
};

} // namespace orv

#endif
