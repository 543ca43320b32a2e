/*
 * Offers a fixed palette as a menu, with a colour swatch and a label per entry. A mouse release on
 * an entry reaches ColorAction::choose, which closes the menu and fires the entry's listener; that
 * one closes the parent menu, if there is one, and fires the menu's listener with the colour.
 * Menus made for a QMenu are temporary, while those made for a QMenuBar live as long as the bar.
 */
#include <orv/lumex/XColorMenu.h>

#include <orv/ErrorHandling.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XTools.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPointer>

namespace orv {

namespace {

struct NamedColor
{
    Qt::GlobalColor color;
    const char* label; // null: the hexadecimal name
};

const NamedColor kColors[] = {{Qt::black, "black"},
                              {Qt::white, "white"},
                              {Qt::darkGray, nullptr},
                              {Qt::gray, "gray"},
                              {Qt::lightGray, "lightGray"},
                              {Qt::red, "red"},
                              {Qt::green, "green"},
                              {Qt::blue, "blue"},
                              {Qt::cyan, "cyan"},
                              {Qt::magenta, "magenta"},
                              {Qt::yellow, "yellow"},
                              {Qt::darkRed, "darkRed"},
                              {Qt::darkGreen, "darkGreen"},
                              {Qt::darkBlue, "darkBlue"},
                              {Qt::darkCyan, "darkCyan"},
                              {Qt::darkMagenta, "darkMagenta"},
                              {Qt::darkYellow, "darkYellow"}};

// the entry's widget: a horizontal frame that passes its events to listeners
class EntryPanel : public QFrame, public XEventPropagation<EntryPanel>
{
public:
    EntryPanel() : QFrame(nullptr), XEventPropagation<EntryPanel>(this)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(5, 5, 5, 5);
    }

protected:
    // An event that propagateEvent reports as handled does not reach QFrame.
    bool event(QEvent* e) override { return propagateEvent(e) || QFrame::event(e); }
};

} // namespace

// ---------------------------------------------------------------- entry

ColorAction::ColorAction(const QString& label, const QColor& c) : QWidgetAction(nullptr), color(c)
{
    auto* entry = new EntryPanel;
    panel = entry;
    auto* swatch = new XLabel;
    swatch->setStyleSheet(
        QStringLiteral("background-color:%1;border-width:1; border-color:black; border-style:solid;").arg(c.name()));
    swatch->setMargin(0);
    swatch->setMinimumWidth(20);
    swatch->setMaximumWidth(20);
    swatch->setMaximumHeight(20);
    auto* name = new XLabel(label);
    entry->layout()->addWidget(swatch);
    entry->layout()->addWidget(name);

    // The same handlers go on the panel and both labels, because the mouse over a label is
    // reported to the label and not to the panel beneath it.
    const auto onEnterLeave = [this](const XEnterEvent& e) { highlight(e.isEnteredComponent()); };
    const auto onRelease = [this](const XMouseEvent&) { choose(); };
    name->listenerEnterLeave += onEnterLeave;
    swatch->listenerEnterLeave += onEnterLeave;
    entry->listenerEnterLeave += onEnterLeave;
    name->listenerMouseRelease += onRelease;
    swatch->listenerMouseRelease += onRelease;
    entry->listenerMouseRelease += onRelease;
    // QWidgetAction takes ownership of its default widget, so the panel, created without a parent,
    // is deleted with the action.
    setDefaultWidget(panel);
}

ColorAction::~ColorAction() = default;

void ColorAction::highlight(bool entered)
{
    const QColor normal = KernelGUI::isOrvStyleDark() ? QColor(QStringLiteral("#2d3339")) : QColor(Qt::white);
    XTools::setBackgroundColor(panel, entered ? QColor(Qt::lightGray) : normal);
}

void ColorAction::choose()
{
    // Until setMenu has been called, a release does nothing.
    if (!menu)
        return;
    // Closed before firing, so a listener that opens a dialog does not run under an open menu.
    menu->close();
    listener.fire();
}

// ---------------------------------------------------------------- menu

XColorMenu::XColorMenu(const QString& title) : QMenu(title, nullptr) {}

XColorMenu::~XColorMenu() = default;

QString XColorMenu::colorLabel(const QColor& color)
{
    for (const NamedColor& n : kColors) {
        // The comparison includes alpha: a half-transparent red does not match Qt::red and gets
        // "#ff0000", as name() leaves alpha out.
        if (QColor(n.color) == color)
            return n.label ? QString::fromLatin1(n.label) : color.name();
    }
    return color.name();
}

void XColorMenu::addColorEntries(QMenu* parentToClose)
{
    // Becomes null when the parent menu is destroyed, so an entry chosen later does not touch a
    // dead menu.
    QPointer<QMenu> parentGuard(parentToClose);
    for (const NamedColor& n : kColors) {
        const QColor c(n.color);
        auto* entry = new ColorAction(colorLabel(c), c);
        // Makes the menu the owner, so the entries are deleted with it.
        entry->setParent(this);
        addAction(entry);
        entry->setMenu(this);
        // The colour is captured by value, since the loop variable is gone when the entry is
        // chosen.
        entry->listener += [this, c, parentGuard, closeParent = parentToClose != nullptr]() {
            if (closeParent && parentGuard)
                parentGuard->close();
            listener.fire(c);
        };
    }
}

XColorMenu* XColorMenu::createColorMenu(QMenu* parent, const QString& title, const QColor&)
{
    if (!parent)
        ORV_FATAL_NULL(QStringLiteral("menu == NULL"));
    auto* menu = new XColorMenu(title);
    // setParent without flags would clear the popup type and turn the menu into an embedded child
    // widget.
    menu->setParent(parent, menu->windowFlags());
    parent->addMenu(menu);
    // lives until control returns to the event loop the call came from: long enough for a context menu
    menu->deleteLater();
    // deleteLater has only queued the deletion, so the menu can still be filled. The caller must
    // not keep the returned pointer beyond that time.
    menu->addColorEntries(parent);
    return menu;
}

XColorMenu* XColorMenu::createColorMenu(QMenuBar* bar, const QString& title, const QColor&)
{
    if (!bar)
        ORV_FATAL_NULL(QStringLiteral("mBar == NULL"));
    auto* menu = new XColorMenu(title);
    menu->setParent(bar, menu->windowFlags());
    bar->addMenu(menu);
    // A menu bar has no parent menu to close, hence null. The bar owns the menu through setParent.
    menu->addColorEntries(nullptr);
    return menu;
}

} // namespace orv
