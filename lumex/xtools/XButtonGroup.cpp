/*
 * Passes the clicks of a Qt button group on to listenerButton and listenerId, and keeps a list of
 * widgets that can be enabled or disabled together. Clicks arrive through the connections made in
 * the constructor; a check changed in code emits no click and so does not reach these listeners.
 * LumexGroup holds bare pointers without duplicates and does not delete a widget, so a widget has
 * to be taken out of the group before it is destroyed.
 */
#include <orv/lumex/XButtonGroup.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XPrint.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>
#include <orv/lumex/XRadioButton.h>
#include <QWidget>

#include <algorithm>

namespace orv {

XButtonGroup::XButtonGroup(QObject* parent) : QButtonGroup(parent)
{
    connect(this, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
            [this](QAbstractButton* b) { listenerButton.fire(b); });
    connect(this, &QButtonGroup::idClicked, this, [this](int id) { listenerId.fire(id); });
}

XButtonGroup::~XButtonGroup() = default;

XRadioButton* XButtonGroup::addRadio(XRadioButton* radio)
{
    addButton(radio, -1);
    return radio;
}

// An exclusive Qt group refuses to uncheck its checked button, so exclusivity is lifted for that
// one call and then set back to what it was.
void XButtonGroup::uncheckAll()
{
    QAbstractButton* checked = checkedButton();
    if (!checked)
        return;
    const bool wasExclusive = exclusive();
    setExclusive(false);
    checked->setChecked(false);
    setExclusive(wasExclusive);
}

void XButtonGroup::setButtonChecked(const QString& objectName, bool checked)
{
    uncheckAll();
    // The list is a copy, so the loops may remove and add buttons while walking it. Adding with -1
    // lets Qt hand out new negative ids from -2 down, which replace the ids the buttons had.
    const QList<QAbstractButton*> list = buttons();
    for (QAbstractButton* b : list)
        removeButton(b);
    for (QAbstractButton* b : list)
        addButton(b, -1);
    for (QAbstractButton* b : list) {
        if (b->objectName() == objectName)
            b->setChecked(checked);
    }
}

void XButtonGroup::setEnabled(bool on)
{
    for (QAbstractButton* b : buttons())
        b->setEnabled(on);
}

void XClipboard::setText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        ORV_FATAL_NULL(QStringLiteral("clipboard == NULL"));
    clipboard->setText(text, QClipboard::Clipboard);
}

LumexGroup& LumexGroup::operator=(LumexGroup&& other) noexcept
{
    if (this != &other) {
        // The self-assignment test matters here: without it, the clear below would empty the
        // group's own list.
        widgets = std::move(other.widgets);
        other.widgets.clear();
    }
    return *this;
}

QWidget* LumexGroup::append(QWidget* w)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    if (std::find(widgets.begin(), widgets.end(), w) != widgets.end()) {
        logError("LumexGroup::append, Widget already in group");
        return w;
    }
    widgets.push_back(w);
    return w;
}

LumexGroup& LumexGroup::operator+=(QWidget* w)
{
    append(w);
    return *this;
}

bool LumexGroup::remove(QWidget* w)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    const auto it = std::find(widgets.begin(), widgets.end(), w);
    if (it == widgets.end()) {
        logError("LumexGroup::remove, Widget not in group");
        return false;
    }
    widgets.erase(it);
    return true;
}

LumexGroup& LumexGroup::operator-=(QWidget* w)
{
    remove(w);
    return *this;
}

void LumexGroup::setEnabled(bool on)
{
    for (QWidget* w : widgets)
        w->setEnabled(on);
}

QString LumexGroup::toString() const
{
    return xprintF("$ widgets", static_cast<int>(widgets.size()));
}

void LumexGroup::show(unsigned int indent) const
{
    logDebug(indent, "LumexGroup with $", toString());
}

} // namespace orv
