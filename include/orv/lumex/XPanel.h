#ifndef ORV_LUMEX_XPANEL_H
#define ORV_LUMEX_XPANEL_H

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/lumex/AbstractWidgetContainer.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/XGrowable.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QLayout;

namespace orv {

class XBrowser;
class XButton;
class XCheckBox;
class XColorLabel;
class XComboBox;
class XLabel;
class XLineEdit;
class XListBox;
class XMainPanel;
class XPanelTypeEditors;
class XProgressBar;
class XRadioButton;
class XSlider;
class XSplitter;
class XTabWidget;
class XTextEdit;
class XWidget2D;

// The framework's container widget: a frame with one layout (none, horizontal, vertical, flow or a
// subclass's own) into which children are added, and factories that create framework widgets in it.
class ORV_LUMEX_EXPORT XPanel : public AbstractWidgetContainer, public QFrame, public XEventPropagation<XPanel>
{
public:
    XPanel();
    explicit XPanel(QLayout* layout);
    explicit XPanel(Qt::Orientation o);
    explicit XPanel(bool vertical);
    ~XPanel() override;

    // fired after every change of the children through add, insert, remove and replace
    XEventListener<std::function<void()>> listenerChanged;

    // margins of -1 on all sides: the layout's margins are left as they are
    static const QMargins QMARGINS_INVALID;
    static unsigned int widthFrameDebug;
    static QColor colFrameDebug;
    static QColor colFlickerDebug;
    static XAtomic<bool> atomicFlagDrawDebugRect;

    // ---- children ----
    template <typename T>
    T* add(T* w, bool growable);
    template <typename T>
    void remove(T* w, bool deleteWidget);

    QWidget* insertAt(QWidget* w, unsigned int index);
    void removeAt(int index, bool deleteWidget);
    void removeLast(bool deleteWidget);
    void removeAll(bool deleteWidget);
    void removeSpacerLast();
    QWidget* replace(QWidget* w1, QWidget* w2, bool growable);
    void exchangeIndices(int index1, int index2);
    void exchangeIndicesLast2();

    // the child of type W with that object name, or null; with mustExist a missing one is fatal
    template <typename W>
    W* xDadi(const QString& name, Qt::FindChildOptions options, bool mustExist) const;

    int countChildren() const;
    QWidget* widgetAt(int index) const;
    QWidget* widgetLast() const;
    int indexOfWidget(QWidget* w) const;
    bool containsWidget(const QWidget* w) const;
    bool containsName(const QString& name) const;
    bool hasChild(const QString& name, bool recursive) const;
    std::vector<XPanel*> subPanels() const;
    XPanel* parentPanel() const;
    XMainPanel* getContentPanel();
    const XMainPanel* getContentPanel() const;
    void re_Layout(bool recursive);
    bool updateInGuiThread();
    QLayout* panelLayout() const { return lay; }

    // ---- layout and look ----
    void set_args(Qt::Orientation o, XGrowable g, const QMargins& m, int spacing);
    void set_horizontal_layout();
    void set_vertical_layout();
    void set_flow_layout();
    void set_orientation(Qt::Orientation o);
    bool isHorizontal() const;
    bool isVertical() const;
    XPanel* setMargins(const QMargins& m);
    XPanel* setMargins(int left, int top, int right, int bottom);
    XPanel* setSpacing(int spacing);
    XPanel* setGrowable();
    // horizontal Expanding, vertical MinimumExpanding, both stretches 1
    static void setGrowable(QWidget* w);
    static bool isGrowable(const QWidget* w);
    void adaptMinimumMaximumSize();
    QSize sizeOfVerticalContents() const;

    void setName(const QString& name);
    QString name() const;
    bool hasName() const;
    bool isObjectName(const QString& name) const;

    QColor background() const;
    XPanel* setBackground(const QColor& c);
    void set_transparent();
    void setSunken();
    void set_col_flash(const QColor& c) { col_flash = c; }
    QColor get_col_flash() const { return col_flash; }
    // nothing in the dark style; else the child buttons, and with recursive those of the child panels
    void setRollOverStyle(const QColor& hover, const QColor& pressed, bool recursive);
    void flash_alert(unsigned int ms);
    void flickerBackround(const QColor& c, unsigned long long ms);
    // "#2d3339" in the dark style, "#efefef" otherwise
    static QColor normalBackground();
    QRect rectGlobal() const;
    bool containsPointGlobal(const QPoint& global) const;

    // ---- walks and text forms ----
    QString type_as_string() override;
    void showPanels(unsigned int indent, bool recursive) override;
    void walkPanelHierarchy(unsigned int depth, std::function<bool(XPanel*, unsigned int)> fn,
                            unsigned int maxDepth) override;
    void walkWidgetHierarchy(unsigned int depth, std::function<bool(QWidget*, unsigned int)> fn,
                             unsigned int maxDepth) override;
    void showContentPanel(unsigned int indent, bool recursive);
    void dump_component_tree(unsigned int indent);
    QString toString() override;

    // ---- factories: each creates the widget, adds it to this panel and returns it ----
    XBrowser* createBrowser(bool growable);
    XButton* createButton(const QIcon& icon, const QString& text, const QString& toolTip);
    XButton* createButton(const QString& text, const QString& toolTip);
    XButton* createButtonGrowable(const QString& text, const QString& toolTip);
    XButton* createButtonIcon(const QString& text, const QString& imagePath, const QString& toolTip);
    XButton* createButtonImageIcon(const QString& imagePath, const QString& toolTip, const QSize& size);
    // a checkable XButton95
    XButton* createButtonImageIcon595(const QString& imagePath, const QString& toolTip, const QSize& size);
    XCheckBox* createCheckBox(const QString& text, bool checked, const QString& toolTip);
    // growable; width 0 keeps the label's own width
    XColorLabel* createColorLabel(unsigned int width);
    XComboBox* createComboBox(const QString& toolTip);
    XLabel* createLabel(const QString& text, bool bold);
    XLabel* createLabelBold(const QString& text);
    XLabel* createLabelGrowable(const QString& text, bool bold);
    // a horizontal sub-panel with a label of that minimum width and a line edit; returns the line edit
    XLineEdit* createLabelLineEdit(const QString& label, unsigned int minWidth, const QString& text, bool readOnly);
    XLabel* createLabelPixmap(const QString& imagePath, const QSize& size);
    // the line factories return this panel, so that calls can be chained
    XPanel* createLine(bool vertical, unsigned int thickness, const QColor& colour);
    XPanel* createLineHorizontal(unsigned int thickness, Qt::GlobalColor colour);
    XPanel* createLineVertical(unsigned int thickness, Qt::GlobalColor colour);
    XLineEdit* createLineEdit(const QString& text, bool growable);
    XListBox* createListBox(const QString& toolTip);
    XPanel* createPanelFlow(bool growable);
    XPanel* createPanelHorizontal(bool growable);
    XPanel* createPanelVertical(bool growable);
    XPanel* createPanelSub();
    // margins m unless all four are -1
    XPanelTypeEditors* createPanelTypeEditors(bool vertical, bool growable, const QMargins& m);
    XPanelTypeEditors* createPanelTypeEditorsHorz(const QMargins& m);
    XPanelTypeEditors* createPanelTypeEditorsVert(const QMargins& m);
    XProgressBar* createProgressBar(int minimum, int maximum, int value, Qt::Orientation o);
    XRadioButton* createRadioButton(const QString& text, bool nameIsText, const QString& toolTip);
    XSlider* createSliderHorizontal(int minimum, int maximum, int value);
    XSlider* createSliderVertical(int minimum, int maximum, int value);
    XLabel* createSpacer();
    XLabel* createSpacer(const QColor& c);
    XSplitter* createSplitter(bool horizontal, QWidget* first, QWidget* second, bool growable);
    XTabWidget* createTabWidget();
    XTextEdit* createTextEdit(const QString& text);
    XWidget2D* createWidget2D();
    QWidget* create_dummy_layout_component(const QString& text, bool growable);
    void create_fix_height_spacer(int height);
    void create_fix_length_spacer(int width);

    // new T(), added with add_widget; T::set_args(args...) when arguments are given
    template <typename T, typename... Args>
    T* create(Args&&... args);
    template <typename T>
    T* create();

    QWidget* add_widget(QWidget* w) override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // the panel's layout; the subclasses install their own
    void installLayout(QLayout* layout);

    QLayout* lay = nullptr;
    QColor col_flash;

private:
    [[noreturn]] static void fatal(const char* file, int line, const char* text);
    void replaceLayout(QLayout* layout);
};

} // namespace orv

#include <orv/lumex/inline/XPanel_inline.h>
#include <orv/lumex/inline/XPanel_create_inline.h>

#endif
