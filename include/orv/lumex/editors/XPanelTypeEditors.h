/*
 * Gathers typed editors in one panel, either built from an XML description or added one at a time
 * by the create methods. Both templates below add the editor to the panel first and then hand it
 * the panel's focus flag, which decides whether a TypeEditor passes focus on after an accepted
 * Return.
 */
#ifndef ORV_LUMEX_EDITORS_XPANELTYPEEDITORS_H
#define ORV_LUMEX_EDITORS_XPANELTYPEEDITORS_H

#include <orv/XEventListener.h>
#include <orv/lumex/editors/ConcreteEditors.h>
#include <orv/lumex/editors/TypeEditor.h>

#include <orv/lumex/XPanel.h>

#include <QLayout>
#include <QMargins>

#include <functional>
#include <vector>

namespace orv {

class Attr;
struct XNode;

// A panel of typed editors built from an XML description: every "Attr" element becomes an
// editor, every "Separator" a line. Values come from and go to the attributes of a value node.
class ORV_LUMEX_EXPORT XPanelTypeEditors : public XPanel
{
public:
    explicit XPanelTypeEditors(bool vertical, QWidget* parent = nullptr);
    ~XPanelTypeEditors() override;

    std::function<void(AbstractEditor*, const Attr*)> function_ext;
    std::function<void(EditorUserDefined*, const Attr*)> function_user_defined;

    void fromXML(const XNode* nDescription, XNode* nValues);
    void updateContents(const XNode* nDescription, XNode* nodeSelected);
    // parses every editor; stops at the first refusal (flicker, focus) with false
    virtual bool parseAll();
    std::vector<AbstractEditor*> getEditors() const;
    AbstractEditor* getEditorByName(const QString& name) const;
    bool hasEditorByName(const QString& name) const { return getEditorByName(name) != nullptr; }
    bool isFlagAutoLabel() const { return flagAutoLabel; }
    void setFlagAutoLabel(bool on) { flagAutoLabel = on; }
    virtual bool isFlagFocusNextChild() const { return flagFocusNextChild; }
    // Stores only the panel's own flag. The templates below copy it into an editor as they add it,
    // so set it before creating editors; those that already exist are not updated here.
    virtual void setFlagFocusNextChild(bool on) { flagFocusNextChild = on; }
    void adjustLabels(unsigned int addDist, bool insertMissing);
    void adjustPanelMargins(int left, int top, int right, int bottom);
    void setMinWidthLabels(unsigned int width);

    EditorBool* createEditorBool(bool value);
    EditorCombo* createEditorCombo(const int& index);
    EditorQColor* createEditorQColor(const QColor& value);
    EditorQFont* createEditorQFont(const QFont& value);
    EditorQTimeZone* createEditorQTimeZone(const QTimeZone& value);
    EditorString64* createEditorString64(const String64& value);
    EditorStringEnum* createEditorStringEnum(const StringEnum& value);
    EditorStringEnum* createEditorStringEnum(const std::vector<QString>& items);
    EditorStringEnum* createEditorStringEnum(const QString& text);
    EditorUserDefined* createEditorUserDefined(QWidget* unused);

    // The new editor has the panel as its Qt parent, so it is deleted with the panel and the
    // caller must not take ownership. The value goes in without a range check.
    template <typename T>
    TypeEditor<T>* createTypeEditor(const T& value, const QMargins& margins)
    {
        auto* editor = new TypeEditor<T>(this);
        add(editor, false);
        // Passing QMARGINS_INVALID keeps the margins the editor's layout already has.
        if (margins != QMARGINS_INVALID)
            editor->layout()->setContentsMargins(margins);
        editor->setValueCurrent(value);
        // The field is read directly, so an override of isFlagFocusNextChild has no effect here.
        editor->setFlagFocusNextChild(flagFocusNextChild);
        return editor;
    }

private:
    // Takes an editor that is already constructed and returns the same pointer with its concrete
    // type, so a caller needs no cast.
    template <typename E>
    E* addEditor(E* editor)
    {
        add(editor, false);
        editor->setFlagFocusNextChild(flagFocusNextChild);
        return editor;
    }

    bool flagAutoLabel = false;
    bool flagFocusNextChild = true;
};

} // namespace orv

#endif
