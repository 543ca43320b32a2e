/*
 * Creates the standard widgets and puts each into the panel on which the method is called. The
 * usual path is to build the widget, set its text, icon or tip, and pass it to add() with a flag
 * for growing; a few methods call add_widget() first and set up the widget afterwards. The created
 * widget is returned so that the caller can go on with it, except that lines return the panel for
 * chaining and fixed spacers return nothing. A layout must be in place before these methods are
 * called.
 */
#include <orv/lumex/XPanel.h>

#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XButton95.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XColorLabel.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XListBox.h>
#include <orv/lumex/XProgressBar.h>
#include <orv/lumex/XRadioButton.h>
#include <orv/lumex/XSlider.h>
#include <orv/lumex/XSplitter.h>
#include <orv/lumex/XTabWidget.h>
#include <orv/lumex/XTextEdit.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/d2/XWidget2D.h>
#include <orv/lumex/editors/XPanelTypeEditors.h>

#include <QFont>
#include <QLayout>

namespace orv {

namespace {

// the font of the bold labels
const QFont& boldFont()
{
    // Built at the first call rather than at program start, since a QFont needs the application
    // object to exist.
    static const QFont font = [] {
        QFont f;
        f.setWeight(QFont::Bold);
        return f;
    }();
    return font;
}

// Returns the same pointer with its own type, so the call can stand inside add(). An empty tip
// leaves the widget's present one untouched.
template <typename W>
W* withTip(W* w, const QString& tip)
{
    if (!tip.isEmpty())
        w->setToolTip(tip);
    return w;
}

} // namespace

XBrowser* XPanel::createBrowser(bool)
{
    // every caller wants the browser to fill its place
    return add(new XBrowser(), true);
}

XButton* XPanel::createButton(const QIcon& icon, const QString& text, const QString& toolTip)
{
    auto* b = new XButton(QString(), QString());
    b->setIcon(icon);
    if (!text.isEmpty())
        b->setText(text);
    return add(withTip(b, toolTip), false);
}

XButton* XPanel::createButton(const QString& text, const QString& toolTip)
{
    return add(withTip(new XButton(text, QString()), toolTip), false);
}

XButton* XPanel::createButtonGrowable(const QString& text, const QString& toolTip)
{
    return add(withTip(new XButton(text, QString()), toolTip), true);
}

XButton* XPanel::createButtonIcon(const QString& text, const QString& imagePath, const QString& toolTip)
{
    auto* b = withTip(new XButton(text, QString()), toolTip);
    b->setImageIcon(imagePath, QSize(16, 16));
    return add(b, false);
}

XButton* XPanel::createButtonImageIcon(const QString& imagePath, const QString& toolTip, const QSize& size)
{
    auto* b = new XButton(QString(), QString());
    b->setImageIcon(imagePath, size);
    return add(withTip(b, toolTip), false);
}

XButton* XPanel::createButtonImageIcon595(const QString& imagePath, const QString& toolTip, const QSize& size)
{
    auto* b = new XButton95();
    // Needed for XButton95::setChecked() to have an effect, as Qt keeps the state of a button that
    // is not checkable.
    b->setCheckable(true);
    b->setImageIcon(imagePath, size);
    withTip(b, toolTip);
    // The template argument makes the result an XButton, as the method promises, although the
    // object is an XButton95.
    return add<XButton>(b, false);
}

XCheckBox* XPanel::createCheckBox(const QString& text, bool checked, const QString& toolTip)
{
    auto* c = new XCheckBox(text, QString());
    c->setChecked(checked);
    return add(withTip(c, toolTip), false);
}

XColorLabel* XPanel::createColorLabel(unsigned int width)
{
    auto* l = new XColorLabel();
    add_widget(l);
    setGrowable(l);
    // A width of 0 means not given and leaves the label's own width.
    if (width != 0)
        l->setWidth(width);
    return l;
}

XComboBox* XPanel::createComboBox(const QString& toolTip)
{
    return add(withTip(new XComboBox(), toolTip), false);
}

XLabel* XPanel::createLabel(const QString& text, bool bold)
{
    auto* l = new XLabel(text, QString());
    if (bold)
        l->setFont(boldFont());
    return add(l, false);
}

XLabel* XPanel::createLabelBold(const QString& text)
{
    return createLabel(text, true);
}

XLabel* XPanel::createLabelGrowable(const QString& text, bool bold)
{
    auto* l = new XLabel(text, QString());
    if (bold)
        l->setFont(boldFont());
    return add(l, true);
}

// Puts a label and an edit into a horizontal row of their own and returns only the edit. Rows with
// the same minWidth line up their edits as long as the label texts fit into it.
XLineEdit* XPanel::createLabelLineEdit(const QString& label, unsigned int minWidth, const QString& text, bool readOnly)
{
    XPanel* row = createPanelHorizontal(false);
    row->createLabel(label, false)->setMinimumWidth(static_cast<int>(minWidth));
    XLineEdit* edit = row->createLineEdit(text, false);
    edit->setReadOnly(readOnly);
    return edit;
}

XLabel* XPanel::createLabelPixmap(const QString& imagePath, const QSize& size)
{
    auto* l = new XLabel(QString(), QString());
    l->setPixMap(imagePath, size);
    return add(l, false);
}

// A line is an empty coloured label, limited in one direction: a vertical one in width, a
// horizontal one in height. The result is this panel, not the line, so calls can be chained.
XPanel* XPanel::createLine(bool vertical, unsigned int thickness, const QColor& colour)
{
    auto* l = new XLabel(QString(), QString());
    if (vertical)
        l->setMaximumWidth(static_cast<int>(thickness));
    else
        l->setMaximumHeight(static_cast<int>(thickness));
    XTools::setBackgroundColor(l, colour);
    add(l, false);
    return this;
}

XPanel* XPanel::createLineHorizontal(unsigned int thickness, Qt::GlobalColor colour)
{
    auto* l = new XLabel(QString(), QString());
    l->setMaximumHeight(static_cast<int>(thickness));
    l->setBackground(colour);
    add(l, false);
    return this;
}

XPanel* XPanel::createLineVertical(unsigned int thickness, Qt::GlobalColor colour)
{
    auto* l = new XLabel(QString(), QString());
    l->setMaximumWidth(static_cast<int>(thickness));
    l->setBackground(colour);
    add(l, false);
    return this;
}

XLineEdit* XPanel::createLineEdit(const QString& text, bool growable)
{
    return add(new XLineEdit(text, QString()), growable);
}

XListBox* XPanel::createListBox(const QString& toolTip)
{
    return add(withTip(new XListBox(), toolTip), false);
}

XPanel* XPanel::createPanelFlow(bool growable)
{
    auto* p = new XPanel();
    p->set_flow_layout();
    return add(p, growable);
}

XPanel* XPanel::createPanelHorizontal(bool growable)
{
    return add(new XPanel(false), growable);
}

XPanel* XPanel::createPanelVertical(bool growable)
{
    return add(new XPanel(true), growable);
}

XPanel* XPanel::createPanelSub()
{
    // The sub panel runs in the same direction as this one. A flow panel is not vertical, so its
    // sub panel becomes horizontal.
    auto* p = new XPanel(isVertical());
    p->setMargins(0, 0, 0, 0);
    return add(p, false);
}

XPanelTypeEditors* XPanel::createPanelTypeEditors(bool vertical, bool growable, const QMargins& m)
{
    auto* p = new XPanelTypeEditors(vertical);
    // Only when the four sides are all -1 are the editor panel's own margins kept; a single -1
    // among other values is passed on.
    if (!(m.left() == -1 && m.top() == -1 && m.right() == -1 && m.bottom() == -1))
        p->layout()->setContentsMargins(m);
    return add(p, growable);
}

XPanelTypeEditors* XPanel::createPanelTypeEditorsHorz(const QMargins& m)
{
    return createPanelTypeEditors(false, false, m);
}

XPanelTypeEditors* XPanel::createPanelTypeEditorsVert(const QMargins& m)
{
    return createPanelTypeEditors(true, false, m);
}

XProgressBar* XPanel::createProgressBar(int minimum, int maximum, int value, Qt::Orientation o)
{
    return add(new XProgressBar(minimum, maximum, value, o), false);
}

XRadioButton* XPanel::createRadioButton(const QString& text, bool nameIsText, const QString& toolTip)
{
    auto* r = new XRadioButton(text, QString());
    // Qt otherwise lets only one radio button of the same parent be on; the buttons of a panel are
    // meant to switch independently here.
    r->setAutoExclusive(false);
    // With the text as object name, the button can be found through containsName() or hasChild().
    if (nameIsText)
        r->setObjectName(text);
    return add(withTip(r, toolTip), false);
}

XSlider* XPanel::createSliderHorizontal(int minimum, int maximum, int value)
{
    auto* s = new XSlider();
    add_widget(s);
    s->set_args(Qt::Horizontal, minimum, maximum, value);
    return s;
}

XSlider* XPanel::createSliderVertical(int minimum, int maximum, int value)
{
    auto* s = new XSlider(Qt::Vertical);
    // The limits come before the value, so the value meets the new range and not the slider's
    // initial one.
    s->setMinimum(minimum);
    s->setMaximum(maximum);
    s->setValue(value, true);
    return add(s, false);
}

// This spacer is a label, not a Qt spacer item. It counts as a widget, so removeLast() takes it
// out while removeSpacerLast() leaves it in place.
XLabel* XPanel::createSpacer()
{
    auto* l = new XLabel(QString(), QString());
    add_widget(l);
    l->set_args(QString(), true, false);
    return l;
}

XLabel* XPanel::createSpacer(const QColor& c)
{
    XLabel* l = createSpacer();
    XTools::setBackgroundColor(l, c);
    return l;
}

XSplitter* XPanel::createSplitter(bool horizontal, QWidget* first, QWidget* second, bool growable)
{
    auto* s = add<XSplitter>(new XSplitter(horizontal), growable);
    // The order of these calls decides which component comes first. Either may be null, which
    // leaves the splitter with one component or none to be filled later.
    if (first)
        s->add_widget(first);
    if (second)
        s->add_widget(second);
    return s;
}

XTabWidget* XPanel::createTabWidget()
{
    return add(new XTabWidget(), false);
}

XTextEdit* XPanel::createTextEdit(const QString& text)
{
    return add(new XTextEdit(text, QString()), false);
}

XWidget2D* XPanel::createWidget2D()
{
    return add(new XWidget2D(), false);
}

QWidget* XPanel::create_dummy_layout_component(const QString& text, bool growable)
{
    XButton* b = createButton(text, QString());
    if (growable)
        setGrowable(b);
    return b;
}

void XPanel::create_fix_height_spacer(int height)
{
    auto* l = new XLabel(QString(), QString());
    // Equal minimum and maximum pin the height, while the width stays free for the layout.
    l->setMinimumHeight(height);
    l->setMaximumHeight(height);
    add(l, false);
}

void XPanel::create_fix_length_spacer(int width)
{
    auto* l = new XLabel(QString(), QString());
    // The counterpart for rows: the width is pinned and the height stays free.
    l->setMinimumWidth(width);
    l->setMaximumWidth(width);
    add(l, false);
}

// Styles the buttons directly in this panel and, if recursive, those in its direct sub panels. In
// the dark style nothing is changed.
void XPanel::setRollOverStyle(const QColor& hover, const QColor& pressed, bool recursive)
{
    if (KernelGUI::isOrvStyleDark())
        return;
    const QList<QWidget*> children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) {
        if (auto* b = dynamic_cast<XButton*>(w))
            b->setRollOverStyle(hover, pressed, QColor(Qt::red));
    }
    if (!recursive)
        return;
    for (QWidget* w : children) {
        if (auto* p = dynamic_cast<XPanel*>(w))
            p->setRollOverStyle(hover, pressed, false);
    }
}

} // namespace orv
