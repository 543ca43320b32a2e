#ifndef ORV_LUMEX_EDITORS_ABSTRACTEDITOR_H
#define ORV_LUMEX_EDITORS_ABSTRACTEDITOR_H

#include <orv/XEventListener.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QString>

#include <functional>

namespace orv {

class XLabel;
class XLineEdit;

// The type-independent base of every typed-value editor: a small panel whose first widget may be
// a label, with accept and parse-error listeners, the focus-next flag and the identifier rule.
class ORV_LUMEX_EXPORT AbstractEditor : public XPanel
{
public:
    explicit AbstractEditor(bool vertical, QWidget* parent = nullptr);
    ~AbstractEditor() override;

    // the accepted value as text
    XEventListener<std::function<void(const QString&)>> listenerAcceptedString;
    // a typed text was refused
    XEventListener<std::function<void()>> listenerParseError;

    virtual bool parseField() = 0;
    virtual QString valueCurrentAsXMLString() = 0;
    virtual QString valueCurrentAsString() = 0;
    virtual void setStringCurrent(QString text) = 0;
    virtual void setStringMin(QString text) = 0;
    virtual void setStringMax(QString text) = 0;
    virtual XLabel* insertLabel(const QString& text, int minWidth, int alignment) = 0;
    virtual QString getType() = 0;
    virtual void setFlagFocusNextChild(bool on) { flagFocusNextChild = on; }
    virtual bool isFlagFocusNextChild() const { return flagFocusNextChild; }
    virtual XLineEdit* getLineEditor() { return nullptr; }
    // gives the editing widget the keyboard focus; nothing in the base
    virtual void setFocus() {}
    // one call of setFocus after ms milliseconds, unless the editor is gone by then
    virtual void setFocusMS(unsigned long long ms);
    virtual void setToolTip(const QString& text) = 0;
    virtual void setReadOnly(bool) {}
    // the first label of the panel gets this minimum width
    virtual void setMinWidthLabel(int width);
    QString toString() override = 0;

protected:
    // The identifier rule of fields named "name": two or more of A-Z, a-z, 0-9, '-', '_',
    // starting with a letter. checkName false: every text passes.
    bool parseStringGeneral(const QString& text, bool checkName) const;
    // a new label in front of the editing widget
    XLabel* insertLabelFront(const QString& text, int minWidth, int alignment);

    bool flagFocusNextChild = true;
};

} // namespace orv

#endif
