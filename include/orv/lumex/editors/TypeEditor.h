/*
 * Edits a typed value through a single line edit. Pressing Return runs parseField, which turns the
 * text into T by one of three routes chosen at compile time: numbers, strings, and the remaining
 * types through smartParse. An accepted text replaces the current value and then fires accept; a
 * refused one leaves the value alone and fires the parse error.
 */
#ifndef ORV_LUMEX_EDITORS_TYPEEDITOR_H
#define ORV_LUMEX_EDITORS_TYPEEDITOR_H

#include <orv/ErrorHandling.h>
#include <orv/lumex/editors/AbstractPanel.h>

#include <orv/lumex/XLineEdit.h>

namespace orv {

namespace typeeditor {
ORV_LUMEX_EXPORT void warnParse(const QString& text);
ORV_LUMEX_EXPORT void warnRange(const QString& value, const QString& min, const QString& max);
// the builder's text of a number (integers decimal, reals fixed with six decimals)
template <typename T>
QString numberText(T v)
{
    if constexpr (std::is_floating_point_v<T>)
        return typetext::realDefault(v);
    else
        return typeToString(v);
}
} // namespace typeeditor

// The editor of every type that is edited as one line of text: Return parses the line.
template <typename T>
class TypeEditor : public AbstractPanel<T>
{
public:
    explicit TypeEditor(QWidget* parent = nullptr) : AbstractPanel<T>(false, parent)
    {
        lineEdit = this->createLineEdit(QString(), false);
        lineEdit->setShortcutsDisabled(true);
        QObject::connect(lineEdit, &QLineEdit::returnPressed, this, [this] { onReturn(); });
    }

    bool parseField() override
    {
        if constexpr (std::is_arithmetic_v<T>) {
            const QString text = lineEdit->text().trimmed();
            T v{};
            if (text.isEmpty() || !parseType(text, v)) {
                typeeditor::warnParse(text);
                return false;
            }
            // Both bounds are inclusive. The negated form also refuses NaN, since these
            // comparisons are false for NaN, whereas testing v < min || v > max would let it
            // through.
            if (!(v >= this->m_valueMin && v <= this->m_valueMax)) {
                typeeditor::warnRange(typeeditor::numberText(v), typeeditor::numberText(this->m_valueMin),
                                      typeeditor::numberText(this->m_valueMax));
                return false;
            }
            this->m_valueCurrent = v;
            return true;
        } else if constexpr (std::is_same_v<T, QString>) {
            const QString text = lineEdit->text().trimmed();
            bool ok = false;
            // For strings the bounds are texts holding decimal lengths: with a minimum of "3", the
            // text "ab" is refused. A bound that does not read as a number sets no limit.
            const int min = this->m_valueMin.toInt(&ok, 10);
            if (ok && text.size() < min)
                return false;
            const int max = this->m_valueMax.toInt(&ok, 10);
            if (ok && text.size() > max)
                return false;
            if (this->isObjectName(QStringLiteral("name")) && !this->parseStringGeneral(text, true))
                return false;
            this->m_valueCurrent = text;
            return true;
        } else {
            return smartParse(lineEdit, this->m_valueCurrent);
        }
    }

    XLineEdit* getLineEditor() override { return lineEdit; }
    void setFocus() override
    {
        if (!lineEdit)
            ORV_FATAL_NULL("ed == NULL");
        lineEdit->setFocus(Qt::OtherFocusReason);
    }
    void setToolTip(const QString& t) override { lineEdit->setToolTip(t); }
    void setReadOnly(bool b) override { lineEdit->setReadOnly(b); }
    void setValueCurrent(const T& v) override
    {
        // The value is taken as given, without the range check that parseField makes.
        lineEdit->setText(typeToString(v));
        this->m_valueCurrent = v;
    }

protected:
    void onReturn()
    {
        if (!parseField()) {
            this->fireParseError();
            return;
        }
        // The new value is already stored when accept fires, and focus moves on only after this
        // call has returned.
        this->fireAccept();
        if (this->isFlagFocusNextChild())
            this->focusNextChild();
    }

    XLineEdit* lineEdit = nullptr;
};

} // namespace orv

#endif
