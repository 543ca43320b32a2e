#ifndef ORV_LUMEX_VIEWTEXT_XTEXTVIEW_H
#define ORV_LUMEX_VIEWTEXT_XTEXTVIEW_H

#include <orv/XEventListener.h>
#include <orv/dadi/XRam.h>
#include <orv/lumex/XUniformRowView.h>
#include <orv/lumex/viewText/MouseOverMark.h>
#include <orv/lumex/viewText/RendererText.h>
#include <orv/lumex/viewText/XActiveMark.h>

#include <QColor>
#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QTimer;

namespace orv {
namespace viewText {

class XTextViewModel;
class CharAdvances;

// A text file or a text in memory shown as one list row per text row, over a line index.
// Positions crossing the interface are byte offsets into the text's UTF-8 bytes.
class ORV_LUMEX_EXPORT XTextView : public XUniformRowView
{
public:
    // Text copied out ("Copy all", get_string) is capped at this many bytes.
    static constexpr quint64 COPY_LIMIT = 10000000;
    static constexpr int SELECTION_STANDARD = 70;

    XTextView();
    ~XTextView() override;

    bool loadFile(const QString& sFile, bool autoWrap);
    // why the last loadFile failed, in the user's words; empty after a load that worked
    const QString& loadProblem() const { return problem; }
    void setText(const QString& text, bool deleteOld);
    void set_string(const QString& text) { setText(text, true); }
    QString get_string();
    void close_file();
    void setModelTextView(XTextViewModel* m, bool deleteOld);
    // grow: the panel's size behaviour (0 fixed, 1 growable)
    XTextView* set_args(const QString& text, bool grow, unsigned int fontSize, bool standardSelection);
    XTextViewModel* getTextViewModel();
    const XTextViewModel* getTextViewModel() const;

    void setWrap(bool on);
    bool isWrap() const { return wrap; }
    void reset_model();
    void setFont(const QFont& font);
    void scrollToRow(int row) override;
    void scrollToRam(const dadi::XRam& mark);
    int count_lines() const;
    int count_real_lines() const;
    const XLineInfo& lineInfoFromRamPos(quint64 pos) const;
    void showInfo(unsigned int indent) const;
    int sizeHintForRow(int row) const override;

    void set_standard_selection_behaviour(int category);
    QString getSelectedText(unsigned int n) const;
    bool hasSelectedText(unsigned int n) const;
    QString getText(quint64 limit);
    QString textFromMarkRam(const dadi::XRam& mark) const;
    void set_selection_1_to_invalid();
    void set_selection_color(const QColor& color) { colorSelection = color; }
    QColor selection_color() const { return colorSelection; }
    void setMultiSelect(bool on) { multiSelect = on; }
    bool isMultiSelect() const { return multiSelect; }
    void setDirectSelectDadi(bool on) { directSelectDadi = on; }
    bool isDirectSelectDadi() const { return directSelectDadi; }

    long long ram_pos_from_mouse(const XMouseEvent& event, QChar& ch);
    void calc_mark_viewport(const XTextViewModel* m, dadi::XRam& mark) const;
    void on_update_mark_viewport();
    // The standard context menu, built but not shown; the caller owns it.
    QMenu* createStandardContextMenu();
    // The text up to COPY_LIMIT bytes to the clipboard; a cut is shown to the user and reported
    // to listenerTextTruncated.
    // Answers false when nothing could be copied: the clipboard then keeps what it held. A file
    // changed on disk since it was loaded is loaded anew first.
    bool copyAll();
    // The text of the standard selection to the clipboard; false without a selection (the
    // clipboard then keeps what it held).
    bool copySelection();
    // The file shown, empty for a text given in memory.
    QString filePath() const;
    // True when the file shown has changed on disk (gone, other size) or a read of it faulted.
    bool isFileChanged() const;
    // Loads the file shown anew, near the row shown at the top; false when it cannot be read
    // (the view is then empty).
    bool reloadFile();

    RendererText renderer;
    XEventListener<std::function<void(const MouseOverMark&)>> listenerMouseOverMark;
    XEventListener<std::function<void(const dadi::XRam&)>> listenerViewport;
    XEventListener<std::function<void(const dadi::XRam&)>> listenerSelection;
    XEventListener<std::function<void(const XActiveMark&)>> listenerActiveMark;
    XEventListener<std::function<void(XTextView*)>> listenerFileLoaded;
    XEventListener<std::function<void(XTextView*)>> listenerModelReset;
    XEventListener<std::function<void(const QString&)>> listenerRowText;
    // Copied text was cut at the cap: the number of bytes kept.
    XEventListener<std::function<void(quint64)>> listenerTextTruncated;

    bool wrap = false;
    QString problem;
    bool flagMousePressed = false;
    dadi::XRam selectionRam;
    long long selectionAnchor = -1;
    bool multiSelect = false;
    bool directSelectDadi = true;
    QColor colorSelection;

protected:
    virtual void directSelDadi(const QString&) {}
    void on_mouse_press(const XMouseEvent& event);
    void on_mouse_drag(const XMouseEvent& event);
    void on_mouse_release(const XMouseEvent& event);
    void on_roll_over(const XMouseEvent& event);
    void onMouseEnter(bool inside);
    void on_standard_context_menu();
    // Ctrl+C copies the selection unless a key listener took the key.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void on_drag_or_release(const XMouseEvent& event);
    void onModelRowsReplaced();
    QString cappedText(bool& truncated);

    bool m_inReset = false;
    quint64 m_topPos = 0;
    dadi::XRam m_pendingScroll;
    QTimer* m_resizeSettle = nullptr;
    // advances of single characters in the view's font, for the columns of jumps
    std::unique_ptr<CharAdvances> m_advances;
};

} // namespace viewText
} // namespace orv

#endif
