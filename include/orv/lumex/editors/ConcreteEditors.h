#ifndef ORV_LUMEX_EDITORS_CONCRETEEDITORS_H
#define ORV_LUMEX_EDITORS_CONCRETEEDITORS_H

// The editors that show their value in a widget of their own instead of a parsed line.

#include <orv/lumex/editors/AbstractPanel.h>

#include <functional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace orv {

// Object names of the inner widgets.
struct ORV_LUMEX_EXPORT EditorNames
{
    static const QString checker;
    static const QString colLabel;
    static const QString edFont;
    static const QString fontLabel;
    static const QString comboTZ;
};

class ORV_LUMEX_EXPORT EditorBool : public AbstractPanel<bool>
{
    Q_OBJECT
public:
    explicit EditorBool(QWidget* parent = nullptr);
    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString& text) override;
    void setValueCurrent(const bool& v) override;
    void setCheckTitle(const QString& text);
    QCheckBox* checkBox() const;
};

// The index of the selected item of a combo box of text items.
class ORV_LUMEX_EXPORT EditorCombo : public AbstractPanel<int>
{
    Q_OBJECT
public:
    explicit EditorCombo(QWidget* parent = nullptr);
    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString& text) override;
    void setValueCurrent(const int& v) override;
    QString getType() override { return QStringLiteral("int32"); }
    // appends the items of a text split at commas, blanks and tabs
    void buildByString(const QString& text);
    QComboBox* comboBox() const { return m_combo; }

private:
    QComboBox* m_combo = nullptr;
};

class ColorLabel;

// A colour label; a click opens the colour chooser.
class ORV_LUMEX_EXPORT EditorQColor : public AbstractPanel<QColor>
{
    Q_OBJECT
public:
    explicit EditorQColor(QWidget* parent = nullptr);
    bool parseField() override;
    void setToolTip(const QString& text) override;
    void setValueCurrent(const QColor& v) override;
    void setWidthMinColorLabel(int width);
    // opens the colour chooser from the current colour (what a click on the label does)
    void chooseColor();
    // the chooser used by a click; tests replace it (empty: the standard colour dialog)
    std::function<QColor(const QColor&, QWidget*)> colorChooser;
};

// A font button, a line with the font's text form and a preview label; never fires accept.
class ORV_LUMEX_EXPORT EditorQFont : public AbstractPanel<QFont>
{
    Q_OBJECT
public:
    explicit EditorQFont(QWidget* parent = nullptr);
    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString& text) override;
    void setValueCurrent(const QFont& v) override;
    // the modal font dialog of the button
    void openFontDialog();
    QWidget* fontButton() const { return m_button; }

private:
    QWidget* m_button = nullptr;
};

class ORV_LUMEX_EXPORT EditorQTimeZone : public AbstractPanel<QTimeZone>
{
    Q_OBJECT
public:
    explicit EditorQTimeZone(QWidget* parent = nullptr);
    bool parseField() override;
    void setToolTip(const QString& text) override;
    void setValueCurrent(const QTimeZone& v) override;
    void setWidthMinColorLabel(int width);
};

// A multi-line text box showing the plain text; XML holds the Base64 form.
class ORV_LUMEX_EXPORT EditorString64 : public AbstractPanel<String64>
{
    Q_OBJECT
public:
    explicit EditorString64(QWidget* parent = nullptr);
    bool parseField() override;
    QString valueCurrentAsXMLString() override;
    void setFocus() override;
    void setToolTip(const QString& text) override;
    void setReadOnly(bool b) override;
    void setValueCurrent(const String64& v) override;
    QPlainTextEdit* textBox() const { return m_text; }

private:
    QPlainTextEdit* m_text = nullptr;
};

class ORV_LUMEX_EXPORT EditorStringEnum : public AbstractPanel<StringEnum>
{
    Q_OBJECT
public:
    explicit EditorStringEnum(QWidget* parent = nullptr);
    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString& text) override;
    void setValueCurrent(const StringEnum& v) override;
    QComboBox* comboBox() const { return m_combo; }

private:
    QComboBox* m_combo = nullptr;
};

// No value of its own: callbacks produce and take its text.
class ORV_LUMEX_EXPORT EditorUserDefined : public AbstractEditor
{
    Q_OBJECT
public:
    explicit EditorUserDefined(QWidget* parent = nullptr);
    ~EditorUserDefined() override;

    std::function<QString()> function_val_xml;
    std::function<QString()> function_val;
    std::function<bool()> function_parse;
    std::function<void(QString)> function_set_string;

    bool parseField() override;
    QString valueCurrentAsXMLString() override;
    QString valueCurrentAsString() override;
    void setStringCurrent(QString text) override;
    void setStringMin(QString) override {}
    void setStringMax(QString) override {}
    QLabel* insertLabel(const QString& text, int minWidth, int alignment) override;
    QString getType() override { return QStringLiteral("userDefined"); }
    void setToolTip(const QString&) override {}
    QString toString() override { return QStringLiteral("EditorUserDefined"); }
};

} // namespace orv

#endif
