#ifndef ORV_LUMEX_PRIVATE_PREVIEWASC_H
#define ORV_LUMEX_PRIVATE_PREVIEWASC_H

#include <orv/XEventListener.h>
#include <orv/lumex/PreviewAscii.h>

#include <QPointer>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace orv {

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
    void placeLabel();
    void on_key_press(const XOrvKeyEvent& e);
    void on_ctrl_left_click(const XMouseEvent& e);
    QMenu* createContextMenu();
    void on_context_menu();
    dadi::XRamLayer* activeLayer();
    void updateLineCount();

    PreviewAscii* owner;
    QPointer<QWidget> topPanel;
    QWidget* rulerPanel = nullptr;
    XRuler* ruler = nullptr;
    viewText::XTextView* textView = nullptr;
    QString path;
    XNode* node = nullptr;
    dadi::XRamLayer* pLayer = nullptr;
    int pLayerId = -1;
    QWidget* overlay = nullptr;
    QPushButton* lineInfo = nullptr;
    PreviewAscii::LINE_INFO_POS lineInfoPos = PreviewAscii::LINE_INFO_HIDDEN;
    bool autoWrap = false;
    std::function<void(QMenu&, const QString&)> extraMenu;
    std::function<void(QMenu&, const QString&)> webSearchMenu;
    XEventListener<std::function<void(int)>> listenerActiveLayer;
};

} // namespace orv

#endif
