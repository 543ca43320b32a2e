/*
 * Shows a list that reports clicks, row changes and item changes to listeners and accepts new
 * lines from other threads. The click, press and enter signals run through itemSignal, which fires
 * the item listener before the text listener. Lines from other threads wait in a list under a
 * mutex until the GUI thread inserts them. The listeners that can be switched together are
 * gathered in one list, which leaves out the current-row listener.
 */
#include <orv/lumex/XListBox.h>

#include <orv/Log.h>
#include <orv/lumex/XTools.h>

#include <QIcon>
#include <QMutexLocker>
#include <QPointer>

#include <vector>

namespace orv {

XListBox::XListBox() : QListWidget(nullptr), XEventPropagation<XListBox>(this)
{
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        itemSignal("itemDoubleClicked", item, listenerItemDoubleClicked, listenerTextDoubleClicked);
    });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        itemSignal("itemClicked", item, listenerItemClicked, listenerTextClicked);
    });
    connect(this, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
        itemSignal("itemPressed", item, listenerItemPressed, listenerTextPressed);
    });
    connect(this, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) {
        itemSignal("itemEntered", item, listenerItemEntered, listenerTextEntered);
    });
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (XTools::isDebug())
            logTest("XListBox::XListBox, currentRowChanged:$", row);
        listenerCurrentRow.fire(row);
        // The underline moves after the row listener has run, so the listener still sees the old
        // marking.
        markRow(row);
    });
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!item)
            return;
        if (XTools::isDebug() && listenerItemChanged.isEnabled())
            logTest("XListBox::XListBox, itemChanged: '$' state:$", item->text(), static_cast<int>(item->checkState()));
        listenerItemChanged.fire(item);
    });
    listeners << &listenerTextDoubleClicked << &listenerTextClicked << &listenerTextPressed << &listenerTextEntered
              << &listenerItemChanged << &listenerItemClicked << &listenerItemDoubleClicked << &listenerItemPressed
              << &listenerItemEntered;
}

XListBox::~XListBox() = default;

void XListBox::itemSignal(const char* name, QListWidgetItem* item, ItemListener& items, TextListener& texts)
{
    if (!item)
        return;
    if (XTools::isDebug())
        logTest("XListBox::XListBox, $: '$' state:$", name, item->text(), static_cast<int>(item->checkState()));
    items.fire(item);
    texts.fire(item->text());
}

void XListBox::markRow(int row)
{
    // Qt reports row -1 when no item is current; the old underline then stays where it was. The
    // upper bound covers a row listener that has just removed items.
    if (row < 0 || row >= count())
        return;
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* it = item(i);
        if (it && it->font().underline()) {
            QFont f = it->font();
            f.setUnderline(false);
            it->setFont(f);
        }
    }
    QListWidgetItem* current = item(row);
    QFont f = current->font();
    f.setUnderline(true);
    // A font is item data, so Qt emits itemChanged for it: moving the underline runs the
    // itemChanged handler as well.
    current->setFont(f);
}

void XListBox::addStringItemThreadSafe(const QString& text)
{
    {
        QMutexLocker lock(&mutexPending);
        listPending.append(text);
    }
    // the list box may be gone by the time the GUI thread runs this
    QPointer<XListBox> guard(this);
    // Each call posts its own request, yet the first one to run takes all lines waiting by then.
    // After three quick calls the first request may insert three lines and the other two find
    // none.
    XTools::run_in_gui_thread(
        [guard]() {
            if (guard)
                guard->appendPending();
        },
        0);
}

void XListBox::appendPending()
{
    QStringList texts;
    {
        QMutexLocker lock(&mutexPending);
        // The swap empties the shared list in one step, so the lock is released before the slower
        // inserting begins and adding threads don't wait for it.
        texts.swap(listPending);
    }
    for (const QString& t : texts)
        insertItem(count(), t);
    scrollToBottom();
}

QListWidgetItem* XListBox::createListItem(const QString& text, const QString& iconPath, bool checked)
{
    auto* it = new QListWidgetItem(text);
    // These flags replace the default ones. Selectable is not among them, so the user can tick the
    // item but not select it.
    it->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    const QIcon icon(iconPath);
    if (!icon.isNull())
        it->setIcon(icon);
    // The list owns the item from here on. Flags, state and icon were set while it belonged to no
    // list, so they emitted no itemChanged.
    insertItem(count(), it);
    return it;
}

QList<QListWidgetItem*> XListBox::all_Items()
{
    QList<QListWidgetItem*> out;
    for (int i = 0; i < count(); ++i) {
        if (QListWidgetItem* it = item(i))
            out.append(it);
    }
    return out;
}

QList<QListWidgetItem*> XListBox::all_Items() const
{
    QList<QListWidgetItem*> out;
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* it = item(i);
        if (it)
            out.append(it);
        else
            logWarning("XListBox::all_Items, item == nullptr");
    }
    return out;
}

void XListBox::enableListeners(bool on)
{
    // Only the listeners are switched; Qt's own signals still go out to other connections.
    for (AbstractXEventListener* l : listeners)
        l->enable(on);
}

void XListBox::setItemsAllChecked(bool checked, bool withEvents)
{
    std::vector<bool> before;
    // Each listener's own state is remembered, so one that was already off stays off: on, off, on
    // becomes off, off, off during the change and on, off, on again afterwards.
    if (!withEvents) {
        for (AbstractXEventListener* l : listeners)
            before.push_back(l->isEnabled());
        enableListeners(false);
    }
    for (QListWidgetItem* it : all_Items())
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    if (!withEvents) {
        // The saved states are matched by position, so the list must keep its order and length
        // while the items change.
        for (int i = 0; i < listeners.size(); ++i)
            listeners[i]->enable(before[static_cast<std::size_t>(i)]);
    }
}

void XListBox::showInLogger(unsigned int indent) const
{
    logDebug(indent, "XListBox, $ items", count());
    for (int i = 0; i < count(); ++i) {
        const QListWidgetItem* it = item(i);
        if (!it)
            logDebug(indent + 4, "item[$] == nullptr", i);
        else
            logDebug(indent + 4, "item[$]: '$', state:$", i, it->text(), static_cast<int>(it->checkState()));
    }
}

bool XListBox::event(QEvent* e)
{
    if (propagateEvent(e))
        return true;
    return QListWidget::event(e);
}

void XListBox::mousePressEvent(QMouseEvent* e)
{
    // A blocked press does not reach QListWidget, so it changes no selection and no current row,
    // and itemPressed is not emitted.
    if (!flagMouseBlocked)
        QListWidget::mousePressEvent(e);
}

void XListBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (!flagMouseBlocked)
        QListWidget::mouseReleaseEvent(e);
}

void XListBox::mouseMoveEvent(QMouseEvent* e)
{
    if (!flagMouseBlocked)
        QListWidget::mouseMoveEvent(e);
}

void XListBox::keyPressEvent(QKeyEvent* e)
{
    // Blocking stops the arrow keys from moving the current row; code can still set it, and the
    // row listener then fires as usual.
    if (!flagKeysBlocked)
        QListWidget::keyPressEvent(e);
}

void XListBox::keyReleaseEvent(QKeyEvent* e)
{
    if (!flagKeysBlocked)
        QListWidget::keyReleaseEvent(e);
}

} // namespace orv
