#ifndef ORV_LUMEX_XLOGWINDOW_H
#define ORV_LUMEX_XLOGWINDOW_H

#include <orv/lumex/log/Config_XLogWindow.h>
#include <orv/lumex/log/XToolWindow.h>
#include <orv/lumex/lumex_export.h>

#include <QRect>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace orv {

class AppenderGui;
class LogFilterList;
class RendererModelLogMessages;
class XLogWindow;
struct XNode;

// The panel holding the message view and its scroll bars.
class ORV_LUMEX_EXPORT LoggerComponent : public QWidget
{
public:
    explicit LoggerComponent(XLogWindow& window);
    ~LoggerComponent() override;

    void fromConfig();
    RendererModelLogMessages* getScrollLogger() const { return pRendererModel; }
    void repaintLoggerCompo();
    void setReadyToApend();

    XLogWindow& window;
    RendererModelLogMessages* pRendererModel = nullptr;
    QScrollBar* vbar = nullptr;
    QScrollBar* hbar = nullptr;
    AppenderGui* pAppenderGui = nullptr;
};

// The controls of the log window.
struct ORV_LUMEX_EXPORT ContentLogPanel
{
    QCheckBox* cbFatal = nullptr;
    QCheckBox* cbError = nullptr;
    QCheckBox* cbWarning = nullptr;
    QCheckBox* cbInfo = nullptr;
    QCheckBox* cbDebug = nullptr;
    QCheckBox* cbTest = nullptr;
    QCheckBox* cbCommand = nullptr;
    QCheckBox* cbSend = nullptr;
    QCheckBox* cbReceive = nullptr;
    QCheckBox* cbState = nullptr;
    QCheckBox* cbDestruct = nullptr;
    QCheckBox* cbQEvent = nullptr;
    QPushButton* buttonAlwaysOnTop = nullptr;
    QPushButton* buttonPause = nullptr;
    QPushButton* buttonOptions = nullptr;
    QPushButton* buttonClear = nullptr;
    QPushButton* buttonCopyAll = nullptr;
    QPushButton* buttonCopySel = nullptr;
    QPushButton* buttonExit = nullptr;
    QPushButton* buttonQuit = nullptr;
    QPushButton* buttonApply = nullptr;
    QLineEdit* editDeltaOne = nullptr;
    QLineEdit* editDeltaAll = nullptr;
    QComboBox* comboFormatTime = nullptr;
    QComboBox* comboSecondFormat = nullptr;
};

// The framework's log window: one per process.
class ORV_LUMEX_EXPORT XLogWindow : public XToolWindow
{
public:
    static const QString nameLogWindow; // "log_window"

    XLogWindow();
    ~XLogWindow() override;

    QString orvType() const override { return QStringLiteral("XLogWindow"); }

    static XLogWindow* fromNode(XNode* nAppenderGui);
    static XLogWindow* showLog(bool show, bool save);
    static XLogWindow* get_LogWindow() { return logWin; }
    static bool isLogShown();
    static void saveStateToXML(bool visible);
    static void setLogWinTitle(const QString& title);
    static void clearMessages();
    static void setPause(bool on);
    static bool isPause();
    static void removeAppenderGuiNode();

    const Config_XLogWindow& getConfig() const { return config; }
    Config_XLogWindow* getTheConfig() { return &config; }
    void setAppenderGUI(AppenderGui* appender);
    void setLogFilter(const unsigned int& mask);
    unsigned int logLevelFromGui() const;
    void updateToRealLogfilter();
    LogFilterList* filterListFromGui() const { return nullptr; }
    ContentLogPanel& controls() { return content; }
    LoggerComponent* getLoggerComponent() const { return loggerComponent; }
    QWidget* getPanelOptions() const { return panelOptions; }
    AppenderGui* getAppenderGui() const { return appenderGui; }

    // the action keys: console (Ctrl+K), window toggle (Ctrl+L), clear, pause (Ctrl+Space)
    void installLogActions();

protected:
    void setConfig(XNode* nAppenderGui);
    void logLevelChanged();
    void logLevelFromXNode();
    void saveStateIntoXNode();
    void onClearMessages();
    void onApply();
    void afterShownEvent() override;

private:
    void buildOptions();
    void buildBottomBar(QWidget* bar);
    void copyToClipboard(bool selectionOnly);
    static AppenderGui* loggerAppenderGui();

    static XLogWindow* logWin;
    static QRect rectLogWindow;
    static bool flagShownOnce;

    LoggerComponent* loggerComponent = nullptr;
    RendererModelLogMessages* rendererModel = nullptr;
    QWidget* panelOptions = nullptr;
    Config_XLogWindow config;
    ContentLogPanel content;
    AppenderGui* appenderGui = nullptr;
    XNode* nodeLogWindow = nullptr;
    XNode* nAppenderGui = nullptr;
    // no state is written while the window is being set up from its node
    bool restoring = false;
};

} // namespace orv

#endif
