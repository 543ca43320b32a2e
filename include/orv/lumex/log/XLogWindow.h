#ifndef ORV_LUMEX_XLOGWINDOW_H
#define ORV_LUMEX_XLOGWINDOW_H

#include <orv/XTimer.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/log/Config_XLogWindow.h>
#include <orv/lumex/log/XToolWindow.h>
#include <orv/lumex/lumex_export.h>

#include <QRect>
#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace orv {

class AppenderGui;
class LogFilterList;
class LogMessage;
class XMenu;
class XMouseEvent;
class RendererModelLogMessages;
class XLogWindow;
struct XNode;

// The panel holding the message view and its scroll bars. Mouse events of the view reach its listener
// lists in the component's coordinates.
class ORV_LUMEX_EXPORT LoggerComponent : public QWidget, public XEventPropagation<LoggerComponent>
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

protected:
    bool event(QEvent* e) override;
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

    // opens a new window showing the message in full
    void show_log_message(const LogMessage* msg);
    // "All" (false) and "Sel" (true): two or more messages as whole lines
    void onCopyToClipboardMain(bool selectionOnly) const;
    // the context menu entries for one message and for several; they keep copies of what they need
    void onContextMenuOneMessage(XMenu& menu, const LogMessage* msg);
    void onContextMenuOneMessage(XMenu& menu, const std::vector<LogMessage*>& messages);
    int getRowAnchor() const { return rowAnchor; }
    int getRowCurrent() const { return rowCurrent; }
    bool isAutoScrollDown() const { return autoScrollDown; }
    const XTimer& getAutoScrollTimer() const { return timer; }

protected:
    void setConfig(XNode* nAppenderGui);
    void logLevelChanged();
    void logLevelFromXNode();
    void saveStateIntoXNode();
    void onClearMessages();
    void onApply();
    void afterShownEvent() override;

    void onLeftMouseButtonPress(const XMouseEvent& e);
    void onDragMouse(const XMouseEvent& e);
    void onDoubleClick(const XMouseEvent& e);
    void onContextMenu(const XMouseEvent& e);

private:
    void buildOptions();
    void buildBottomBar(QWidget* bar);
    void wireMouse();
    // prefix, one blank and text of a message, as copied
    QString wholeLine(const LogMessage* msg) const;
    void clearDeltaFields();
    static AppenderGui* loggerAppenderGui();

    static XLogWindow* logWin;
    static QRect rectLogWindow;
    static bool flagShownOnce;

    LoggerComponent* loggerComponent = nullptr;
    RendererModelLogMessages* rendererModel = nullptr;
    QWidget* panelOptions = nullptr;
    Config_XLogWindow config;
    ContentLogPanel content;
    int rowAnchor = -1;
    int rowCurrent = -1;
    bool autoScrollDown = false;
    XTimer timer;
    AppenderGui* appenderGui = nullptr;
    XNode* nodeLogWindow = nullptr;
    XNode* nAppenderGui = nullptr;
    // no state is written while the window is being set up from its node
    bool restoring = false;
};

} // namespace orv

#endif
