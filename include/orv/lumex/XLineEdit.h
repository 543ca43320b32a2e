/*
 * Declares a line edit that combines Qt's field with the file-drop, event-propagation and
 * string-setter mix-ins. Reads through this class give trimmed text, while the raw text stays in
 * the Qt base and has its own getter. Key, change and end-of-editing signals have separate
 * listener lists, next to the drop lists it inherits.
 */
#ifndef ORV_LUMEX_XLINEEDIT_H
#define ORV_LUMEX_XLINEEDIT_H

#include <orv/XEventListener.h>
#include <orv/lumex/BaseGuiString.h>
#include <orv/lumex/XDropperFiles.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QLineEdit>

#include <functional>

namespace orv {

// The framework's one-line text field: text() is always trimmed; accepts file drops.
class ORV_LUMEX_EXPORT XLineEdit : public QLineEdit,
                                   public XDropperFiles<XLineEdit>,
                                   public XEventPropagation<XLineEdit>,
                                   public StringSetter<XLineEdit>
{
public:
    explicit XLineEdit(const QString& text = QString(), const QString& toolTip = QString());
    ~XLineEdit() override;

    // Hides QLineEdit::text(), which is not virtual: a call through a QLineEdit pointer still
    // gives the untrimmed text.
    QString text() const;
    QString unTrimmed_text() const { return QLineEdit::text(); }
    // Counts after trimming: "  ab " gives 2, though the field holds 5 characters; blanks alone
    // give 0, and hasContents() is then false.
    unsigned int textLen() const { return static_cast<unsigned int>(text().length()); }
    bool hasContents() const { return !text().isEmpty(); }

    XLineEdit* set_args(const QString& text, const QString& toolTip);
    void flash_error_input(unsigned int ms);
    QColor get_col_flash() const { return colFlash; }
    void set_col_flash(const QColor& c) { colFlash = c; }
    bool isShortcutsDisabled() const { return flagShortcutsDisabled; }
    void setShortcutsDisabled(bool on) { flagShortcutsDisabled = on; }
    // Makes QWidget's protected focus step callable from outside; false means no widget was found
    // to take the focus.
    bool set_focus_next() { return focusNextChild(); }
    bool set_focus_prev() { return focusPreviousChild(); }

    // Return pressed, with the trimmed text
    XEventListener<std::function<void(const QString&)>> listenerReturn;
    // every change, with the text as Qt reports it
    XEventListener<std::function<void(const QString&)>> listenerTextChanged;
    XEventListener<std::function<void(XLineEdit*)>> listenerEditingFinished;

protected:
    bool event(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    bool flagShortcutsDisabled = false;
    QColor colFlash;
};

} // namespace orv

#endif
