#ifndef ORV_LUMEX_KERNELGUI_H
#define ORV_LUMEX_KERNELGUI_H

#include <orv/Kernel.h>
#include <orv/KernelTerminal.h>
#include <orv/XEventListener.h>
#include <orv/lumex/EventFilter.h>
#include <orv/lumex/lumex_export.h>

#include <QApplication>
#include <QString>

#include <functional>

class QWidget;

namespace orv {

struct XNode;
struct Orvane;

// The widgets that lost and gained the keyboard focus.
struct ORV_LUMEX_EXPORT XFocusChanged
{
    XFocusChanged(QWidget* old, QWidget* now) : old(old), now(now) {}
    QWidget* old;
    QWidget* now;
};

// The Qt application object and the application kernel in one: configuration node, style,
// debug switches, application-wide listener lists and the key watcher.
class ORV_LUMEX_EXPORT KernelGUI : private KernelArgv, public QApplication, public Kernel
{
public:
    using Listener = XEventListener<std::function<void()>>;

    KernelGUI(int& argc, char** argv, char** envp, bool placeholder);
    ~KernelGUI() override;

    static KernelGUI& kernelGui();
    // the GUI kernel, or null (a console program or no kernel)
    static KernelGUI* kernelGuiOrNull();

    bool notify(QObject* receiver, QEvent* event) override;
    QString toString() const override;
    int execute() override;

    EventFilter& event_filter() { return *kernelFilter; }

    XNode* getNodeApp() const { return nApp; }
    void setNodeApp(XNode* node) { nApp = node; }
    XNode* getCreateNodeApplication();
    XNode* getNodeLogger();
    Orvane* getNodeRoot();
    XNode* getNodeTest(const QString& suffix);
    XNode* getCreateNodeTest(const QString& suffix);
    XNode* getNodeXTools(const QString& suffix);
    XNode* getCreateNodeXTools(const QString& suffix);
    bool hasNodeTools(const QString& suffix) { return getNodeXTools(suffix) != nullptr; }
    void checkRemoveEmptyToolsNode();
    // "Testing" child name: the command with '.' as '-', then "-" and the suffix
    QString testNodeName(const QString& suffix) const;

    void setupXToolsDebugFlag();
    void setupOrvStyle();
    void setupDrawLayout();
    void startTools();

    // Ends the run with every save done while the event loop still runs, so that a failure's box
    // waits for the user: the listeners of listenerBeforeQuit, then (for code 0) the configuration
    // file through configWriter, then the loop is told to end with code. When the file cannot be
    // written the user is asked, the windows still shown: Retry writes it again, "Quit without
    // saving" ends the run, Cancel goes on with the program (a restart asked for is dropped) and
    // returns false. While a quit is under way later calls do nothing and return false.
    bool quitAfterSaving(int code);
    // Ends the run the program's own way: through quitProgramHook when set (its windows write their
    // state and stop their work first), else through quitAfterSaving(0). With restart the runner
    // starts the program again once the loop has ended. False when the quit was cancelled.
    bool quitProgram(bool restart);
    bool isQuitting() const { return quitting; }
    // A quit nobody is there to answer (a signal): from now on a configuration file that cannot be
    // written at the quit is told on standard error and in the log, and the run ends with
    // EXIT_UNSAVED; a quit waiting on that question ends so at once.
    void setQuitUnattended();
    bool isQuitUnattended() const { return unattended; }
    static constexpr int EXIT_UNSAVED = 5;
    // Whether the runner writes the configuration file when the loop has ended: not once it was
    // written before the end, nor after dropConfigWrite (a start that was refused).
    bool isConfigWritePending() const { return configWritePending; }
    void dropConfigWrite() { configWritePending = false; }

    static QString orvStyle() { return strOrvStyle; }
    static QString orvStyleNew() { return strOrvStyleNew; }
    static void setOrvStyleNew(const QString& style) { strOrvStyleNew = style; }
    static void setOrvStyleNewDark() { strOrvStyleNew = QStringLiteral("dark"); }
    static void setOrvStyleNewStandard() { strOrvStyleNew = QStringLiteral("standard"); }
    static bool isOrvStyleDark() { return strOrvStyle == QLatin1String("dark"); }
    static bool isValidOrvStyle(const QString& style);
    static void set_generate_config_always();

    static unsigned int modifier() { return key_modifiers; }
    static void set_mofifier(unsigned int m) { key_modifiers = m; }

    static bool isAppStateActive();
    static bool isAppStateHidden();
    static bool isAppStateInActive();
    static bool isAppStateSuspended();
    static QString app_state_as_toString(Qt::ApplicationState state);

    // library switches read by the start-up (debug lines, panel debug frames)
    static bool isDebugFlag();
    static void setDebugFlag(bool on);
    static bool isDrawLayout();

    static QString strOrvStyle;
    static QString strOrvStyleNew;
    static unsigned int key_modifiers;

    // savers run by quitAfterSaving before the event loop is told to end
    Listener listenerBeforeQuit;
    Listener listenerAboutToQuit;
    // Set by the runner for its run: writes the configuration file; false with the reason and the
    // file's path when it could not.
    std::function<bool(QString& reason, QString& path)> configWriter;
    // Set by the program: its own quit (see quitProgram); true when the run is ending.
    std::function<bool()> quitProgramHook;
    Listener listenerLastWindowClosed;
    Listener listenerApplicationStateChanged;
    Listener listenerFocusChanged;
    Listener listenerKeyPressed;
    Listener listenerKeyReleased;

protected:
    void on_quit();

private:
    XNode* requireApp(const char* file, int line) const;
    bool keyWatcher(QObject* receiver, QEvent* event);
    static void tellUnsaved(const QString& reason, const QString& path);

    EventFilter* kernelFilter;
    XNode* nApp = nullptr;
    bool quitting = false;
    bool configWritePending = true;
    bool unattended = false;
};

} // namespace orv

#endif
