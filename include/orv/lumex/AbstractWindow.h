#ifndef ORV_LUMEX_ABSTRACTWINDOW_H
#define ORV_LUMEX_ABSTRACTWINDOW_H

#include <orv/NameAble.h>
#include <orv/XEventListener.h>
#include <orv/lumex/event/XResizeEvent.h>
#include <orv/lumex/lumex_export.h>

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace orv {

class XAction;
class XMainPanel;
struct XNode;

// The half that every framework top-level window shares: listener lists, standard actions with
// hot keys, the window node with bounds and full-screen state, help page and icon.
class ORV_LUMEX_EXPORT AbstractWindow : public NameAble
{
public:
    // How windows build and drive their content panel; registered by the panel library.
    struct ContentPanelFactory
    {
        std::function<XMainPanel*(bool vertical)> create;
        std::function<QWidget*(XMainPanel*)> widget;
        std::function<void(XMainPanel*)> refreshGUI;
        std::function<void(XMainPanel*)> reLayout;
    };
    static void setContentPanelFactory(const ContentPanelFactory& factory);
    static const ContentPanelFactory& contentPanelFactory();
    // The help browser and the control dialog; registered by the tool windows.
    static std::function<void(QWidget* parent, const QString& page, const QString& home)>& helpWindow();
    static std::function<void(QWidget* parent)>& controlDialog();

    ~AbstractWindow() override;

    QString toString() override;
    QString orvType() const override { return QStringLiteral("AbstractWindow"); }
    virtual XMainPanel* create_main_panel(Qt::Orientation orientation) = 0;
    virtual void aboutProgram();
    virtual void helpProgram();
    virtual void refreshGUI() = 0;
    virtual void re_Layout() = 0;
    virtual void checkKillToolWindows() {}
    virtual bool isToolWindow() const { return false; }
    virtual bool updateInGuiThread();
    virtual void cleanupBeforeFinalClose() = 0;
    virtual void save_state(XNode*) {}
    virtual void restore_state(XNode*) {}

    // content panel
    XMainPanel* createContentPanel(bool vertical);
    XMainPanel& create_main_panelRef(Qt::Orientation orientation);
    XMainPanel* contentPanel() { return panContent; }
    XMainPanel& main_panel();

    // widget and names
    QWidget* mainWidget() { return widgetWindow; }
    const QWidget* mainWidget() const { return widgetWindow; }
    bool isAbstractWin(const QWidget* w) const { return w && w == widgetWindow; }
    bool isWindow() const;
    bool isDialog() const;
    QString getName() const;
    void setName(const QString& name);
    bool hasName() const;
    bool isName(const QString& name) const;
    QString title() const;
    void setTitle(const QString& text);
    void setTitleStd(const QString& text) { setTitle(text); }
    void setWidgetFirstFocus(QWidget* w) { widgetFirstFocus = w; }
    void setDeleteOnClose(bool on);
    bool isDeleteOnClose() const;
    void closeAbstractWindow();
    void update();
    static void updateAll();
    bool set_icon(const QString& path, const QSize& size);

    // geometry and state
    QRect getBounds() const;
    void setBounds(const QRect& r);
    void setBounds(int x, int y, int width, int height) { setBounds(QRect(x, y, width, height)); }
    bool is_full_screen() const;
    void show_full_screen();
    bool toggle_full_screen();
    void showWindow(bool fullScreen);
    XNode* getNodeWin() { return nodeWin; }
    void setNodeWin(XNode* node) { nodeWin = node; }
    // the bounds and what save_state writes into the window node; the window stays as it is
    void saveStateToXml();

    // actions and keys
    XAction* actionByName(const QString& id) const;
    QStringList listActionNames() const;
    bool replaceActionKey(const QString& id, const QString& key);
    bool replaceActionKey(const QString& id, int key);
    XAction* addHotKeyMethod(int key, std::function<void()> fn);
    void remapActionKeys();
    void showActions(unsigned int indent) const;

    // help
    void setHtmlHelpPage(const QString& page, const QString& home);
    QString htmlHelpPage() const { return strHtmlHelp; }
    QString htmlHelpHomePage() const { return strHtmlHelpHome; }

    XEventListener<std::function<void(const XResizeEvent&)>> listenerResizeEvent;
    XEventListener<std::function<void()>> listenerShown;
    XEventListener<std::function<void()>> listenerHidden;
    XEventListener<std::function<void()>> listenerMoved;
    XEventListener<std::function<void()>> listenerResized;
    XEventListener<std::function<void()>> listenerClosing;
    XEventListener<std::function<void(unsigned long long)>> listenerFirstShown;
    XEventListener<std::function<void(bool)>> listenerFullScreen;
    XEventListener<std::function<void()>> listenerUpdateInGuiThread;

protected:
    explicit AbstractWindow(QWidget* window);

    XNode* getCreateNodeConfigWin(XNode* parent, const QString& type, const QString& name);
    void restoreStateFromXml();
    void setStandardActions();
    // the show steps shared by the windows: listeners, first show, first focus
    void afterShownCommon();
    void setContentPanel(XMainPanel* panel) { panContent = panel; }
    // once the window manager has framed the shown window: its whole frame is moved, and if need be
    // shrunk, onto the available area of its screen (once; later moves are the user's)
    void keepFrameOnScreen();

    QWidget* widgetWindow;
    unsigned long long timeCreated;
    QWidget* widgetFirstFocus = nullptr;
    bool flagShownOnce = false;
    XMainPanel* panContent = nullptr;
    QString strHtmlHelp;
    QString strHtmlHelpHome;
    XNode* nodeWin = nullptr;

private:
    bool frameOnScreenChecked = false;
};

} // namespace orv

#endif
