#include <orv/lumex/editors/ConcreteEditors.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/Tokenizer.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QDebug>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orv {

const QString EditorNames::checker = QStringLiteral("checker");
const QString EditorNames::colLabel = QStringLiteral("colLabel");
const QString EditorNames::edFont = QStringLiteral("edFont");
const QString EditorNames::fontLabel = QStringLiteral("fontLabel");
const QString EditorNames::comboTZ = QStringLiteral("comboTZ");

// A label filled with a colour; a plain click asks for a new one.
class ColorLabel : public QLabel
{
public:
    explicit ColorLabel(QWidget* parent) : QLabel(parent) { setColor(QColor()); }

    void setColor(const QColor& c)
    {
        m_color = c;
        setStyleSheet(QStringLiteral("background-color:%1; border-width:2; border-color:black; border-style:solid;")
                          .arg(c.name()));
    }
    QColor color() const { return m_color; }

    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier && onClick) {
            onClick();
            return;
        }
        QLabel::mousePressEvent(e);
    }

private:
    QColor m_color;
};

namespace {

// A multi-line text box whose Return hands its text on (Shift+Return breaks the line).
class ReturnTextEdit : public QPlainTextEdit
{
public:
    explicit ReturnTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}
    std::function<void(const QString&)> onReturn;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && !(e->modifiers() & Qt::ShiftModifier) && onReturn) {
            onReturn(toPlainText());
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
};

QWidget* spacer()
{
    auto* s = new QWidget;
    s->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return s;
}

template <typename W>
W* findInner(const QWidget* owner, const QString& name)
{
    W* w = owner->findChild<W*>(name, Qt::FindDirectChildrenOnly);
    if (!w) {
        qDebug().noquote() << "XPanel::xDadi, widget == nullptr, name:'" + name + "'";
        nullPointerHandling(__FILE__, __LINE__, "widget == NULL");
    }
    return w;
}

} // namespace

// ---- EditorBool ----

EditorBool::EditorBool(QWidget* parent) : AbstractPanel<bool>(false, parent)
{
    auto* box = new QCheckBox(this);
    box->setObjectName(EditorNames::checker);
    add(box, false);
    connect(box, &QCheckBox::clicked, this, [this, box] {
        m_valueCurrent = box->isChecked();
        fireAccept();
    });
    add(spacer(), true);
}

QCheckBox* EditorBool::checkBox() const
{
    return findInner<QCheckBox>(this, EditorNames::checker);
}

bool EditorBool::parseField()
{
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
    m_combo = new QComboBox(this);
    add(m_combo, false);
    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index == -1)
            return;
        m_valueCurrent = index;
        fireAccept();
    });
    add(spacer(), true);
}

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
    return true;
}

void EditorCombo::setFocus()
{
    if (!m_combo)
        nullPointerHandling(__FILE__, __LINE__, "combo == NULL");
    m_combo->setFocus(Qt::OtherFocusReason);
}

void EditorCombo::setToolTip(const QString& text)
{
    m_combo->setToolTip(text);
}

void EditorCombo::setValueCurrent(const int& v)
{
    m_valueCurrent = v;
    if (v >= 0 && v < m_combo->count())
        m_combo->setCurrentIndex(v);
}

// ---- EditorQColor ----

EditorQColor::EditorQColor(QWidget* parent) : AbstractPanel<QColor>(false, parent)
{
    auto* label = new ColorLabel(this);
    label->setMinimumWidth(20);
    label->setMaximumWidth(20);
    add(label, false);
    label->setObjectName(EditorNames::colLabel);
    label->setMinimumWidth(30);
    label->setMinimumHeight(24);
    add(spacer(), true);
    label->onClick = [this] { chooseColor(); };
}

void EditorQColor::chooseColor()
{
    auto* label = findInner<ColorLabel>(this, EditorNames::colLabel);
    const QColor chosen = colorChooser ? colorChooser(label->color(), this)
                                       : QColorDialog::getColor(label->color(), this);
    if (!chosen.isValid())
        return;
    label->setColor(chosen);
    m_valueCurrent = chosen;
    fireAccept();
}

bool EditorQColor::parseField()
{
    m_valueCurrent = findInner<ColorLabel>(this, EditorNames::colLabel)->color();
    return true;
}

void EditorQColor::setToolTip(const QString& text)
{
    findInner<ColorLabel>(this, EditorNames::colLabel)->setToolTip(text);
}

void EditorQColor::setValueCurrent(const QColor& v)
{
    m_valueCurrent = v;
    findInner<ColorLabel>(this, EditorNames::colLabel)->setColor(v);
}

void EditorQColor::setWidthMinColorLabel(int width)
{
    findInner<ColorLabel>(this, EditorNames::colLabel)->setMinimumWidth(width);
}

// ---- EditorQFont ----

EditorQFont::EditorQFont(QWidget* parent) : AbstractPanel<QFont>(false, parent)
{
    auto* button = new QPushButton(QIcon(QStringLiteral(":/res/icons/font-tt16.png")), QString(), this);
    add(button, false);
    m_button = button;
    auto* line = new QLineEdit(typeToString(m_valueCurrent), this);
    line->setObjectName(EditorNames::edFont);
    add(line, false);
    auto* preview = new QLabel(QStringLiteral("ABC..gjy..äöü"), this);
    preview->setObjectName(EditorNames::fontLabel);
    add(preview, false);
    connect(button, &QPushButton::clicked, this, [this] { openFontDialog(); });
    connect(line, &QLineEdit::returnPressed, this, [this, line] {
        QFont f = m_valueCurrent;
        if (parseType(line->text().trimmed(), f))
            setValueCurrent(f);
    });
}

void EditorQFont::openFontDialog()
{
    const QFont before = m_valueCurrent;
    QFontDialog dialog(before);
    connect(&dialog, &QFontDialog::currentFontChanged, this, [this](const QFont& f) { setValueCurrent(f); });
    connect(&dialog, &QFontDialog::fontSelected, this, [this](const QFont& f) { setValueCurrent(f); });
    if (dialog.exec() != QDialog::Accepted)
        setValueCurrent(before);
}

bool EditorQFont::parseField()
{
    return true;
}

void EditorQFont::setFocus()
{
    findInner<QLineEdit>(this, EditorNames::edFont)->setFocus(Qt::OtherFocusReason);
}

void EditorQFont::setToolTip(const QString& text)
{
    findInner<QLineEdit>(this, EditorNames::edFont)->setToolTip(text);
}

void EditorQFont::setValueCurrent(const QFont& v)
{
    m_valueCurrent = v;
    findInner<QLabel>(this, EditorNames::fontLabel)->setFont(v);
    findInner<QLineEdit>(this, EditorNames::edFont)->setText(typeToString(v));
}

// ---- EditorQTimeZone ----

EditorQTimeZone::EditorQTimeZone(QWidget* parent) : AbstractPanel<QTimeZone>(false, parent)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(EditorNames::comboTZ);
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
        combo->addItem(QString::fromUtf8(id));
    add(combo, false);
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, combo](int index) {
        if (index == -1)
            return;
        const QTimeZone zone(combo->currentText().toLocal8Bit());
        if (!zone.isValid()) {
            logWarning("EditorQTimeZone::EditorQTimeZone, listenerCombo, timezone not valid");
            return;
        }
        m_valueCurrent = zone;
        fireAccept();
    });
    add(spacer(), true);
}

bool EditorQTimeZone::parseField()
{
    return true;
}

void EditorQTimeZone::setToolTip(const QString& text)
{
    findInner<QComboBox>(this, EditorNames::comboTZ)->setToolTip(text);
}

void EditorQTimeZone::setValueCurrent(const QTimeZone& v)
{
    m_valueCurrent = v;
    findInner<QComboBox>(this, EditorNames::comboTZ)->setCurrentText(typeToString(v));
}

void EditorQTimeZone::setWidthMinColorLabel(int width)
{
    findInner<QComboBox>(this, EditorNames::comboTZ)->setMinimumWidth(width);
}

// ---- EditorString64 ----

EditorString64::EditorString64(QWidget* parent) : AbstractPanel<String64>(false, parent)
{
    auto* box = new ReturnTextEdit(this);
    m_text = box;
    add(box, false);
    box->onReturn = [this](const QString& text) {
        m_valueCurrent.fromString(text);
        fireAccept();
    };
}

bool EditorString64::parseField()
{
    m_valueCurrent.fromString(m_text->toPlainText());
    return true;
}

QString EditorString64::valueCurrentAsXMLString()
{
    return m_valueCurrent.getString64();
}

void EditorString64::setFocus()
{
    if (!m_text)
        nullPointerHandling(__FILE__, __LINE__, "ed == NULL");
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
    m_combo = new QComboBox(this);
    add(m_combo, false);
    connect(m_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index == -1)
            return;
        StringEnum copy = m_valueCurrent;
        copy.setIndex(index);
        m_valueCurrent = copy;
        fireAccept();
    });
    add(spacer(), true);
}

bool EditorStringEnum::parseField()
{
    m_valueCurrent.setIndex(m_combo->currentIndex());
    return true;
}

void EditorStringEnum::setFocus()
{
    if (!m_combo)
        nullPointerHandling(__FILE__, __LINE__, "combo == NULL");
    m_combo->setFocus(Qt::OtherFocusReason);
}

void EditorStringEnum::setToolTip(const QString& text)
{
    m_combo->setToolTip(text);
}

void EditorStringEnum::setValueCurrent(const StringEnum& v)
{
    m_valueCurrent = v;
    m_combo->clear();
    for (const QString& item : v.getVectorStrings())
        m_combo->addItem(item);
    const int index = v.index();
    if (index >= 0 && index < m_combo->count())
        m_combo->setCurrentIndex(index);
    // the refill moved the index: the value keeps its own selection
    if (m_valueCurrent.index() != index && index >= 0) {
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

bool EditorUserDefined::parseField()
{
    logDebug("EditorUserDefined::parseField");
    return function_parse ? function_parse() : true;
}

QString EditorUserDefined::valueCurrentAsXMLString()
{
    logDebug("EditorUserDefined::valueCurrentAsXMLString");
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
    if (function_set_string)
        function_set_string(text);
}

QLabel* EditorUserDefined::insertLabel(const QString& text, int minWidth, int alignment)
{
    return insertLabelFront(text, minWidth, alignment);
}

} // namespace orv
