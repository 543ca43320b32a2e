#ifndef ORV_LUMEX_EDITORS_CONCRETEEDITORS_H
#define ORV_LUMEX_EDITORS_CONCRETEEDITORS_H

// The editors that show their value in a widget of their own instead of a parsed line.

#include <orv/lumex/editors/AbstractPanel.h>

#include <functional>

namespace orv {

class XButton;
class XCheckBox;
class XComboBox;
class XTextEdit;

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
public:
    explicit EditorBool(QWidget* parent = nullptr);
    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString& text) override;
    void setValueCurrent(const bool& v) override;
    void setCheckTitle(const QString& text);
    XCheckBox* checkBox() const;
};

// The index of the selected item of a combo box of text items.
class ORV_LUMEX_EXPORT EditorCombo : public AbstractPanel<int>
{
public:
    explicit EditorCombo(QWidget* parent = nullptr);
    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString& text) override;
    void setValueCurrent(const int& v) override;
    QString getType() override { return QStringLiteral("int32"); }
    // appends the items of a text split at commas, blanks and tabs
    void buildByString(const QString& text);
    XComboBox* comboBox() const { return m_combo; }

private:
    XComboBox* m_combo = nullptr;
};

// A colour label; a click opens the colour chooser.
class ORV_LUMEX_EXPORT EditorQColor : public AbstractPanel<QColor>
{
public:
    explicit EditorQColor(QWidget* parent = nullptr);
    bool parseField() override;
    void setToolTip(const QString& text) override;
    void setValueCurrent(const QColor& v) override;
    void setWidthMinColorLabel(int width);
};

// A font button, a line with the font's text form and a preview label; never fires accept.
class ORV_LUMEX_EXPORT EditorQFont : public AbstractPanel<QFont>
{
public:
    explicit EditorQFont(QWidget* parent = nullptr);
    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString& text) override;
    void setValueCurrent(const QFont& v) override;
    // the modal font dialog of the button
    void openFontDialog();
    XButton* fontButton() const { return m_button; }

private:
    XButton* m_button = nullptr;
};

class ORV_LUMEX_EXPORT EditorQTimeZone : public AbstractPanel<QTimeZone>
{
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
public:
    explicit EditorString64(QWidget* parent = nullptr);
    bool parseField() override;
    QString valueCurrentAsXMLString() override;
    void setFocus() override;
    void setToolTip(const QString& text) override;
    void setReadOnly(bool b) override;
    void setValueCurrent(const String64& v) override;
    XTextEdit* textBox() const { return m_text; }

private:
    XTextEdit* m_text = nullptr;
};

class ORV_LUMEX_EXPORT EditorStringEnum : public AbstractPanel<StringEnum>
{
public:
    explicit EditorStringEnum(QWidget* parent = nullptr);
    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString& text) override;
    void setValueCurrent(const StringEnum& v) override;
    XComboBox* comboBox() const { return m_combo; }

private:
    XComboBox* m_combo = nullptr;
};

// No value of its own: callbacks produce and take its text.
class ORV_LUMEX_EXPORT EditorUserDefined : public AbstractEditor
{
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
    XLabel* insertLabel(const QString& text, int minWidth, int alignment) override;
    QString getType() override { return QStringLiteral("userDefined"); }
    void setToolTip(const QString&) override {}
    QString toString() override { return QStringLiteral("EditorUserDefined"); }
};

} // namespace orv

#endif
