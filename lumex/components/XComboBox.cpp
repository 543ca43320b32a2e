/*
 * Extends QComboBox with listener lists, chained setup, a history completer and lookups by text.
 * The constructor forwards Qt's signals to the listeners, some of them only when the text is not
 * empty. Enter in the editor arrives through fireEnter, whether the editor is Qt's own or an
 * XLineEdit. enterConnected remembers which editor is already wired, so that one key press is
 * reported once.
 */
#include <orv/lumex/XComboBox.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/HistoryCompleter.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/event/XOrvKeyEvent.h>

#include <QAbstractItemModel>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace orv {

XComboBox::XComboBox() : QComboBox(nullptr)
{
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { listenerActivated.fire(i); });
    connect(this, &QComboBox::textActivated, this, [this](const QString& t) {
        if (!t.isEmpty())
            listenerActivatedText.fire(t);
    });
    connect(this, QOverload<int>::of(&QComboBox::highlighted), this, [this](int i) { listenerHighlighted.fire(i); });
    connect(this, &QComboBox::textHighlighted, this, [this](const QString& t) { listenerHighlightedText.fire(t); });
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { listenerIndexChanged.fire(i); });
    // The index is -1 when nothing is selected, for example after clear; the text is then empty.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { listenerIndexChangedText.fire(itemText(i)); });
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            listenerTextChanged.fire(t);
    });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& t) { listenerEditTextChanged.fire(t); });
}

XComboBox::~XComboBox() = default;

void XComboBox::fireEnter(const QString& text)
{
    // Listeners that take the text run before those without an argument.
    listenerEnterText.fire(text);
    listenerEnter.fire();
}

void XComboBox::keyPressEvent(QKeyEvent* e)
{
    // The editor itself reports Enter through fireEnter. Ignoring the event here lets it travel on
    // to the parent widget. A box without an editor leaves the key to QComboBox.
    if (lineEdit() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        e->ignore();
        return;
    }
    QComboBox::keyPressEvent(e);
}

XComboBox* XComboBox::add(const QString& text, const QVariant& data, const QString& toolTip)
{
    // A single dash stands for a separator, and data is not used for it. Separators count as
    // items, so count() - 1 below is the new entry in both cases.
    if (text == QLatin1String("-"))
        insertSeparator(count());
    else
        addItem(QIcon(), text, data);
    if (!toolTip.isEmpty())
        setItemData(count() - 1, toolTip, Qt::ToolTipRole);
    return this;
}

XComboBox* XComboBox::add(const ComboBoxData& item)
{
    return add(item.text, QVariant(item.data), item.toolTip);
}

XComboBox* XComboBox::add_to_history(const QString& text, Qt::MatchFlags flags)
{
    // The flags decide what counts as already present: with Qt::MatchFixedString, which ignores
    // case, abc is not added next to ABC. An entry found keeps its place.
    if (findText(text, flags) < 0) {
        if (XTools::isDebug())
            logDebug("XComboBox::add_to_history, add:$", text);
        addItem(text);
    }
    return this;
}

XComboBox* XComboBox::set_data(const std::vector<QString>& texts, bool append)
{
    if (!append)
        clear();
    // Texts go in as they are, so a dash becomes an ordinary item here, whereas the ComboBoxData
    // overload goes through add and makes it a separator.
    for (const QString& t : texts)
        addItem(t);
    return this;
}

XComboBox* XComboBox::set_data(const std::vector<ComboBoxData>& itemList, bool append)
{
    if (!append)
        clear();
    for (const ComboBoxData& d : itemList)
        add(d);
    return this;
}

XComboBox* XComboBox::set_args(int growable, bool editable, const std::vector<QString>& itemList)
{
    // Exactly 1 makes the box growable. The other arguments likewise just switch things on: false
    // leaves the editing mode and an empty list leaves the items as they were.
    if (growable == 1) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        policy.setHorizontalStretch(1);
        policy.setVerticalStretch(1);
        setSizePolicy(policy);
    }
    if (editable)
        setEditable(true);
    if (!itemList.empty())
        set_data(itemList, false);
    return this;
}

void XComboBox::setEditable(bool editable)
{
    QComboBox::setEditable(editable);
    // the history is offered as a list; what was typed stays as typed
    HistoryCompleter::install(this);
    QLineEdit* edit = lineEdit();
    // one connection per editor, however often this is called
    if (edit && edit != enterConnected) {
        enterConnected = edit;
        connect(edit, &QLineEdit::returnPressed, this, [this, edit]() { fireEnter(edit->text()); });
    }
}

XComboBox* XComboBox::set_XLineEdit(bool on)
{
    if (!on) {
        // Qt gives up the editor here, so xLineEdit must not keep pointing to it.
        QComboBox::setEditable(false);
        xLineEdit = nullptr;
        return this;
    }
    // Calls the base version on purpose: the class's own setEditable would wire the default
    // editor, which setLineEdit replaces right away.
    QComboBox::setEditable(true);
    auto* edit = new XLineEdit(QString(), QString());
    setLineEdit(edit);
    HistoryCompleter::install(this);
    xLineEdit = edit;
    // Marks the editor as wired; otherwise a later setEditable(true) would connect returnPressed
    // too and each Enter would be reported twice.
    enterConnected = edit;
    edit->listenerReturn += [this](const QString& trimmed) { fireEnter(trimmed); };
    edit->listenerKeyPress += [this](const XOrvKeyEvent& e) {
        if (e.isKeyUp() || e.isKeyDown()) {
            logDebug("XComboBox::set_XLineEdit, key arrow up/down");
            showPopup();
        }
    };
    return this;
}

XComboBox* XComboBox::appendContextMenu(std::function<void(XComboBox*)> fn)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Each call adds one more connection, so functions from earlier calls still run. The function
    // gets the box but not the position of the click.
    connect(this, &QWidget::customContextMenuRequested, this, [this, fn](const QPoint&) {
        if (fn)
            fn(this);
    });
    return this;
}

QString XComboBox::item_at(int index) const
{
    const QAbstractItemModel* m = model();
    if (!m)
        ORV_FATAL_NULL(QStringLiteral("m == NULL"));
    // An index out of range is logged and gives a null string, so the caller needs no check of its
    // own.
    if (index < 0 || index >= count()) {
        logError("XComboBox::item_at, index:$ out of range 0-$", index, count() - 1);
        return QString();
    }
    return m->data(m->index(index, 0), Qt::DisplayRole).toString();
}

// Compares exactly and with case, unlike add_to_history with its flags. Of several equal texts the
// first one counts, which also holds for item_select and item_remove.
int XComboBox::item_index(const QString& text) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) == text)
            return i;
    }
    return -1;
}

bool XComboBox::item_index_select(int index, bool withSignals)
{
    if (index < 0 || index >= count()) {
        if (XTools::isDebug())
            logDebug("XComboBox::item_index_select, index:$, but $ items", index, count());
        return false;
    }
    setCurrentIndex(index, withSignals);
    // True means the index was valid, even if that item was already selected.
    return true;
}

int XComboBox::item_select(const QString& text, bool withSignals)
{
    const int index = item_index(text);
    // For an unknown text the selection stays as it is.
    if (index < 0)
        return -1;
    item_index_select(index, withSignals);
    return index;
}

bool XComboBox::item_remove(const QString& text)
{
    const int index = item_index(text);
    if (index < 0) {
        logDebug("XComboBox::item_remove, '$' not found", text);
        return false;
    }
    removeItem(index);
    return true;
}

XComboBox* XComboBox::setCurrentIndex(int index, bool withSignals)
{
    // This also refuses -1, so the selection cannot be cleared through this method.
    if (index < 0 || index >= count()) {
        if (XTools::isDebug())
            logDebug("XComboBox::setCurrentIndex, index:$, but $ items", index, count());
        return this;
    }
    // restores the blocked state it found
    const bool wasBlocked = signalsBlocked();
    // Blocking silences the whole object, so neither the listeners nor other connections hear of
    // the change. With withSignals set, a block made by the caller stays in force.
    if (!withSignals)
        blockSignals(true);
    QComboBox::setCurrentIndex(index);
    blockSignals(wasBlocked);
    return this;
}

std::vector<QString> XComboBox::items() const
{
    std::vector<QString> out;
    // Separators are part of count() and appear in the result as empty strings, so positions match
    // the indexes of the box.
    for (int i = 0; i < count(); ++i)
        out.push_back(item_at(i));
    return out;
}

std::vector<QString> XComboBox::get_string_items() const
{
    std::vector<QString> out;
    for (int i = 0; i < count(); ++i)
        out.push_back(itemText(i));
    return out;
}

} // namespace orv
