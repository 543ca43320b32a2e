#ifndef ORV_LUMEX_PRIVATE_PREVIEWASC_H
#define ORV_LUMEX_PRIVATE_PREVIEWASC_H

#include <orv/XEventListener.h>
#include <orv/lumex/PreviewAscii.h>

#include <QPointer>
#include <QString>

#include <functional>

class QFileSystemWatcher;
class QLabel;
class QTimer;
class QWidget;

namespace orv {

class XButton;
class XMenu;
class XPanel;
class XPanelStacked;

class XNode;
class XRuler;
class XMouseEvent;
class XOrvKeyEvent;

namespace dadi {
struct XRamLayer;
}
namespace viewText {
class XTextView;
}

class private_PreviewAsc
{
public:
    explicit private_PreviewAsc(PreviewAscii* owner);
    ~private_PreviewAsc();

    void ini();
    bool open_file(const QString& path);
    void close_preview();
    void set_line_info_pos(PreviewAscii::LINE_INFO_POS pos);
    // the label's corner of the overlay: top right (-25, 5) or bottom right (-25, -25)
    void placeLabel();
    void on_key_press(const XOrvKeyEvent& e);
    void on_ctrl_left_click(const XMouseEvent& e);
    XMenu* createContextMenu();
    void on_context_menu();
    dadi::XRamLayer* activeLayer();
    void updateLineCount();
    // the view emptied, with the notice that the file cannot be opened
    void show_cannot_open(const QString& file);
    void set_notice(const QString& text);
    // the notice's lines cut to the preview's width
    void fit_notice();
    // follows the shown file on disk: a change reloads it
    void watch(const QString& file);
    void on_file_changed();

    PreviewAscii* owner;
    QPointer<QWidget> topPanel;
    XPanel* rulerPanel = nullptr;
    XRuler* ruler = nullptr;
    viewText::XTextView* textView = nullptr;
    QString path;
    XNode* node = nullptr;
    dadi::XRamLayer* pLayer = nullptr;
    int pLayerId = -1;
    XPanelStacked* overlay = nullptr;
    XButton* lineInfo = nullptr;
    QLabel* notice = nullptr;
    QString noticeText;
    QFileSystemWatcher* watcher = nullptr;
    QTimer* changeTimer = nullptr;
    PreviewAscii::LINE_INFO_POS lineInfoPos = PreviewAscii::LINE_INFO_HIDDEN;
    bool autoWrap = false;
    std::function<void(XMenu&, const QString&)> extraMenu;
    std::function<void(XMenu&, const QString&)> webSearchMenu;
    XEventListener<std::function<void(int)>> listenerActiveLayer;
};

} // namespace orv

#endif
