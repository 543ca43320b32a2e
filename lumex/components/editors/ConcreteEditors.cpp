/*
 * Provides the panels that edit a single value through a check box, combo box, colour label, font
 * line, text area or caller-supplied functions. Except in the font and user-defined editors, a
 * user action runs a listener that writes m_valueCurrent and then calls fireAccept(). In the other
 * direction, setValueCurrent() stores the value and pushes it into the child widgets. Some panels
 * keep a pointer to their child, while others find it again by object name, so for those the
 * constructor must have named the child before another method runs.
 */
#include <orv/lumex/editors/ConcreteEditors.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/Tokenizer.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XColorLabel.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XModal.h>
#include <orv/lumex/XTextEdit.h>

#include <QFontDialog>
#include <QIcon>
#include <QPointer>

namespace orv {

// These names are lookup keys: a constructor gives one to its child widget and later methods pass
// the same constant to xDadi(). The lookups ask for direct children only, so two editors in one
// window can use the same name without finding each other's widgets.
const QString EditorNames::checker = QStringLiteral("checker");
const QString EditorNames::colLabel = QStringLiteral("colLabel");
const QString EditorNames::edFont = QStringLiteral("edFont");
const QString EditorNames::fontLabel = QStringLiteral("fontLabel");
const QString EditorNames::comboTZ = QStringLiteral("comboTZ");

// ---- EditorBool ----

EditorBool::EditorBool(QWidget* parent) : AbstractPanel<bool>(false, parent)
{
    XCheckBox* box = createCheckBox(QString(), false, QString());
    box->setObjectName(EditorNames::checker);
    box->listenerClicked.add([this, box] {
        // The value is stored before fireAccept(), so code that reacts to the accept and reads the
        // editor gets the new state.
        m_valueCurrent = box->isChecked();
        fireAccept();
    });
    createSpacer();
}

XCheckBox* EditorBool::checkBox() const
{
    return xDadi<XCheckBox>(EditorNames::checker, Qt::FindDirectChildrenOnly, true);
}

bool EditorBool::parseField()
{
    // Takes the state from the box itself, so the result does not depend on the click listener
    // having run.
    m_valueCurrent = checkBox()->isChecked();
    return true;
}

void EditorBool::setFocus()
{
    checkBox()->setFocus(Qt::OtherFocusReason);
}

void EditorBool::setToolTip(const QString& text)
{
    checkBox()->setToolTip(text);
}

void EditorBool::setValueCurrent(const bool& v)
{
    m_valueCurrent = v;
    checkBox()->setChecked(v);
}

void EditorBool::setCheckTitle(const QString& text)
{
    checkBox()->setText(text);
}

// ---- EditorCombo ----

EditorCombo::EditorCombo(QWidget* parent) : AbstractPanel<int>(false, parent)
{
    m_combo = createComboBox(QString());
    m_combo->listenerIndexChanged.add([this](int index) {
        // Qt reports -1 when a combo box has no selection, for example after it was cleared.
        // Skipping it keeps the last real index in m_valueCurrent and fires no accept.
        if (index == -1)
            return;
        m_valueCurrent = index;
        fireAccept();
    });
    createSpacer();
}

// Appends one item for each token and does not clear the box first, so a second call extends the
// list. Item positions are the editor's values: "red,green" added to an empty box gives red the
// value 0 and green the value 1. An empty text only logs a warning and leaves the box as it is.
void EditorCombo::buildByString(const QString& text)
{
    if (text.isEmpty()) {
        logWarning("EditorCombo::buildByString, no items ?");
        return;
    }
    Tokenizer tok(text, QStringLiteral(", \t"), false);
    const unsigned int n = tok.size();
    for (unsigned int i = 0; i < n; ++i)
        m_combo->addItem(tok.tokenAt(i));
}

bool EditorCombo::parseField()
{
    // There is nothing to read back, because the index listener already stores each real selection
    // in m_valueCurrent.
    return true;
}

void EditorCombo::setFocus()
{
    if (!m_combo)
        ORV_FATAL_NULL("combo == NULL");
    m_combo->setFocus(Qt::OtherFocusReason);
}

void EditorCombo::setToolTip(const QString& text)
{
    m_combo->setToolTip(text);
}

void EditorCombo::setValueCurrent(const int& v)
{
    // The value goes in first, so an index listener that runs during setCurrentIndex() only writes
    // the same number again.
    m_valueCurrent = v;
    m_combo->setCurrentIndex(v, true);
}

// ---- EditorQColor ----

EditorQColor::EditorQColor(QWidget* parent) : AbstractPanel<QColor>(false, parent)
{
    XColorLabel* label = createColorLabel(20);
    label->setObjectName(EditorNames::colLabel);
    label->setMinimumWidth(30);
    label->setMinimumHeight(24);
    createSpacer();
    label->listenerColor.add([this](QColor c) {
        m_valueCurrent = c;
        fireAccept();
    });
}

bool EditorQColor::parseField()
{
    // The colour label is the source here: its current colour replaces whatever m_valueCurrent
    // held.
    m_valueCurrent = xDadi<XColorLabel>(EditorNames::colLabel, Qt::FindDirectChildrenOnly, true)->color();
    return true;
}

void EditorQColor::setToolTip(const QString& text)
{
    xDadi<XColorLabel>(EditorNames::colLabel, Qt::FindDirectChildrenOnly, true)->setToolTip(text);
}

void EditorQColor::setValueCurrent(const QColor& v)
{
    m_valueCurrent = v;
    xDadi<XColorLabel>(EditorNames::colLabel, Qt::FindDirectChildrenOnly, true)->setCol(v);
}

// Replaces the minimum width of 30 that the constructor gave the label.
void EditorQColor::setWidthMinColorLabel(int width)
{
    xDadi<XColorLabel>(EditorNames::colLabel, Qt::FindDirectChildrenOnly, true)->setMinimumWidth(width);
}

// ---- EditorQFont ----

EditorQFont::EditorQFont(QWidget* parent) : AbstractPanel<QFont>(false, parent)
{
    m_button = createButton(QIcon(QStringLiteral(":/res/icons/font-tt16.png")), QString(), QString());
    // The line starts with the text form of the panel's initial font, in the same four-part format
    // that Return later parses.
    XLineEdit* line = createLineEdit(typeToString(m_valueCurrent), false);
    line->setObjectName(EditorNames::edFont);
    XLabel* preview = createLabel(QStringLiteral("ABC..gjy..äöü"), false);
    preview->setObjectName(EditorNames::fontLabel);
    m_button->listenerClicked.add([this] { openFontDialog(); });
    line->listenerReturn.add([this](const QString& text) {
        // Parsing works on a copy because parseType() overwrites its target with the application
        // font when the size is bad. With "Arial,200,false,false" the size is over the limit of
        // 96, the parse fails, and m_valueCurrent stays as it was.
        QFont f = m_valueCurrent;
        if (parseType(text, f))
            setValueCurrent(f);
    });
}

void EditorQFont::openFontDialog()
{
    // Each font tried in the dialog is applied to the editor at once, so the starting font has to
    // be saved to make a cancel possible.
    const QFont before = m_valueCurrent;
    // over the editor's window: the editor may go with it while the dialog runs
    const QPointer<EditorQFont> self(this);
    XModal<QFontDialog> dialog(before, this);
    // Giving this as the context object makes Qt drop the connection when the editor is destroyed,
    // so the lambda cannot run on a dead editor while the dialog is open.
    connect(dialog.get(), &QFontDialog::currentFontChanged, this, [this](const QFont& f) { setValueCurrent(f); });
    connect(dialog.get(), &QFontDialog::fontSelected, this, [this](const QFont& f) { setValueCurrent(f); });
    // exec() must stand on the left: self is then tested after the dialog has closed, when it is
    // null if the editor was destroyed meanwhile. Swapping the two would test it too early.
    if (dialog.exec() != QDialog::Accepted && self)
        setValueCurrent(before);
}

bool EditorQFont::parseField()
{
    return true;
}

void EditorQFont::setFocus()
{
    xDadi<XLineEdit>(EditorNames::edFont, Qt::FindDirectChildrenOnly, true)->setFocus(Qt::OtherFocusReason);
}

void EditorQFont::setToolTip(const QString& text)
{
    xDadi<XLineEdit>(EditorNames::edFont, Qt::FindDirectChildrenOnly, true)->setToolTip(text);
}

// Keeps value, preview and line in step. The line is rewritten in the standard form, so a typed
// "Arial,12,1,0" comes back as "Arial,12,true,false".
void EditorQFont::setValueCurrent(const QFont& v)
{
    m_valueCurrent = v;
    xDadi<XLabel>(EditorNames::fontLabel, Qt::FindDirectChildrenOnly, true)->setFont(v);
    xDadi<XLineEdit>(EditorNames::edFont, Qt::FindDirectChildrenOnly, true)->setText(typeToString(v));
}

// ---- EditorQTimeZone ----

EditorQTimeZone::EditorQTimeZone(QWidget* parent) : AbstractPanel<QTimeZone>(false, parent)
{
    XComboBox* combo = createComboBox(QString());
    combo->setObjectName(EditorNames::comboTZ);
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
        combo->addItem(QString::fromUtf8(id));
    // Added only after the loop has filled the box, so filling it with zone ids does not change
    // the value or fire an accept.
    combo->listenerIndexChanged.add([this, combo](int index) {
        if (index == -1)
            return;
        const QTimeZone zone(combo->currentText().toLocal8Bit());
        // An id that gives no valid zone is logged and dropped, and the previous zone stays
        // current.
        if (!zone.isValid()) {
            logWarning("EditorQTimeZone::EditorQTimeZone, listenerCombo, timezone not valid");
            return;
        }
        m_valueCurrent = zone;
        fireAccept();
    });
    createSpacer();
}

bool EditorQTimeZone::parseField()
{
    return true;
}

void EditorQTimeZone::setToolTip(const QString& text)
{
    xDadi<XComboBox>(EditorNames::comboTZ, Qt::FindDirectChildrenOnly, true)->setToolTip(text);
}

void EditorQTimeZone::setValueCurrent(const QTimeZone& v)
{
    m_valueCurrent = v;
    // The box is selected by text, not by index, since its items are zone ids. An invalid zone is
    // passed as an empty string.
    xDadi<XComboBox>(EditorNames::comboTZ, Qt::FindDirectChildrenOnly, true)->setCurrentText(typeToString(v));
}

// The width goes to the time zone combo box, as this panel has no colour label.
void EditorQTimeZone::setWidthMinColorLabel(int width)
{
    xDadi<XComboBox>(EditorNames::comboTZ, Qt::FindDirectChildrenOnly, true)->setMinimumWidth(width);
}

// ---- EditorString64 ----

EditorString64::EditorString64(QWidget* parent) : AbstractPanel<String64>(false, parent)
{
    m_text = createTextEdit(QString());
    m_text->listenerReturn.add([this](const QString& text) {
        m_valueCurrent.fromString(text);
        fireAccept();
    });
}

bool EditorString64::parseField()
{
    // Reads the whole text area, so text that was typed but not yet confirmed through
    // listenerReturn is included.
    m_valueCurrent.fromString(m_text->toPlainText());
    return true;
}

QString EditorString64::valueCurrentAsXMLString()
{
    // Exports getString64(), not the toString() text that the text area shows.
    return m_valueCurrent.getString64();
}

void EditorString64::setFocus()
{
    if (!m_text)
        ORV_FATAL_NULL("ed == NULL");
    m_text->setFocus(Qt::OtherFocusReason);
}

void EditorString64::setToolTip(const QString& text)
{
    m_text->setToolTip(text);
}

void EditorString64::setReadOnly(bool b)
{
    m_text->setReadOnly(b);
}

void EditorString64::setValueCurrent(const String64& v)
{
    m_valueCurrent = v;
    m_text->setPlainText(v.toString());
}

// ---- EditorStringEnum ----

EditorStringEnum::EditorStringEnum(QWidget* parent) : AbstractPanel<StringEnum>(false, parent)
{
    m_combo = createComboBox(QString());
    m_combo->listenerIndexChanged.add([this](int index) {
        // Index -1 can arrive when setValueCurrent() clears the box. It is ignored so that the
        // stored enum keeps its index.
        if (index == -1)
            return;
        StringEnum copy = m_valueCurrent;
        copy.setIndex(index);
        m_valueCurrent = copy;
        fireAccept();
    });
    createSpacer();
}

bool EditorStringEnum::parseField()
{
    m_valueCurrent.setIndex(m_combo->currentIndex());
    return true;
}

void EditorStringEnum::setFocus()
{
    if (!m_combo)
        ORV_FATAL_NULL("combo == NULL");
    m_combo->setFocus(Qt::OtherFocusReason);
}

void EditorStringEnum::setToolTip(const QString& text)
{
    m_combo->setToolTip(text);
}

// The strings belong to the value, so the box is rebuilt on each call. The index listener stays
// connected meanwhile: with three strings and index 2, adding the first item can select 0 and
// write that into m_valueCurrent before setCurrentIndex(2) corrects it.
void EditorStringEnum::setValueCurrent(const StringEnum& v)
{
    m_valueCurrent = v;
    m_combo->clear();
    for (const QString& item : v.getVectorStrings())
        m_combo->addItem(item);
    const int index = v.index();
    // An index outside the list, such as -1 or one equal to the item count, is not passed on, and
    // the box stays where the refill left it.
    if (index >= 0 && index < m_combo->count())
        m_combo->setCurrentIndex(index);
    // the refill moved the index: the value keeps its own selection
    if (m_valueCurrent.index() != index && index >= 0) {
        // The listener may have announced the index chosen by the refill, so the restored one is
        // announced as well.
        m_valueCurrent.setIndex(index);
        fireAccept();
    }
}

// ---- EditorUserDefined ----

EditorUserDefined::EditorUserDefined(QWidget* parent) : AbstractEditor(false, parent)
{
    logTest("EditorUserDefined::EditorUserDefined");
}

EditorUserDefined::~EditorUserDefined() = default;

// This editor holds no value of its own and hands each request to an optional function. Without
// function_parse the parse counts as successful, so an editor that has nothing to check does not
// report an error.
bool EditorUserDefined::parseField()
{
    logDebug("EditorUserDefined::parseField");
    return function_parse ? function_parse() : true;
}

QString EditorUserDefined::valueCurrentAsXMLString()
{
    logDebug("EditorUserDefined::valueCurrentAsXMLString");
    // Without a function the result is an empty string. The same holds for valueCurrentAsString().
    return function_val_xml ? function_val_xml() : QString();
}

QString EditorUserDefined::valueCurrentAsString()
{
    logDebug("EditorUserDefined::valueCurrentAsString");
    return function_val ? function_val() : QString();
}

void EditorUserDefined::setStringCurrent(QString text)
{
    logDebug("EditorUserDefined::setStringCurrent, sValue:'$'", text);
    // An unset std::function would throw when called, so text for an editor without a setter is
    // dropped after the log line.
    if (function_set_string)
        function_set_string(text);
}

XLabel* EditorUserDefined::insertLabel(const QString& text, int minWidth, int alignment)
{
    return insertLabelFront(text, minWidth, alignment);
}

} // namespace orv
