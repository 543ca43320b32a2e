#include <orv/lumex/editors/XPanelTypeEditors.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XNevicTypes.h>
#include <orv/lumex/editors/EditorDescription.h>

#include <orv/lumex/XLabel.h>

#include <QFontMetrics>

namespace orv {

XPanelTypeEditors::XPanelTypeEditors(bool vertical, QWidget* parent) : XPanel(vertical)
{
    if (parent)
        setParent(parent);
    setMargins(4, 4, 4, 4);
    setSpacing(2);
}

XPanelTypeEditors::~XPanelTypeEditors() = default;

std::vector<AbstractEditor*> XPanelTypeEditors::getEditors() const
{
    std::vector<AbstractEditor*> out;
    const int n = countChildren();
    for (int i = 0; i < n; ++i) {
        if (auto* e = dynamic_cast<AbstractEditor*>(widgetAt(i)))
            out.push_back(e);
    }
    return out;
}

AbstractEditor* XPanelTypeEditors::getEditorByName(const QString& name) const
{
    for (AbstractEditor* e : getEditors()) {
        if (e->objectName() == name)
            return e;
    }
    return nullptr;
}

void XPanelTypeEditors::fromXML(const XNode* nDescription, XNode* nValues)
{
    if (!nDescription) {
        logError("XPanelTypeEditors::fromXML, nDescription == nullptr");
        return;
    }
    flagAutoLabel = nDescription->isBool(QStringLiteral("autoLabel"), true);
    const unsigned int n = nDescription->size();
    for (unsigned int i = 0; i < n; ++i) {
        const XNode* child = nDescription->nodeAt(i);
        if (!child)
            ORV_FATAL_NULL("n == NULL");
        if (child->isType(QStringLiteral("Separator"))) {
            createLine(child->isBool(QStringLiteral("flagVertical"), false), child->getUInt(QStringLiteral("width"), 1),
                       QColor(child->getString(QStringLiteral("color"), QStringLiteral("green"))));
            continue;
        }
        const auto* attr = dynamic_cast<const Attr*>(child);
        if (!attr)
            continue;
        EditorDescription description = EditorDescription::fromXML(attr, 0);
        AbstractEditor* editor = description.createEditor(this);
        if (!editor)
            continue;
        if (auto* user = dynamic_cast<EditorUserDefined*>(editor)) {
            if (function_user_defined)
                function_user_defined(user, attr);
        }
        editor->layout()->setContentsMargins(0, 0, 0, 0);
        const QString key = attr->getName();
        if (nValues && nValues->hasAttribute(key))
            editor->setStringCurrent(nValues->getString(key, QString()));
        if (function_ext && attr->hasAttribute(QStringLiteral("ext")))
            function_ext(editor, attr);
    }
    adjustLabels(nDescription->getUInt(QStringLiteral("addDist"), 10), false);
}

void XPanelTypeEditors::updateContents(const XNode* nDescription, XNode* nodeSelected)
{
    if (!nDescription) {
        logError("XPanelTypeEditors::updateContents, nDescription == nullptr");
        return;
    }
    if (!nodeSelected) {
        logError("XPanelTypeEditors::updateContents, nodeSelected == nullptr");
        return;
    }
    const unsigned int n = nDescription->size();
    for (unsigned int i = 0; i < n; ++i) {
        const auto* attr = dynamic_cast<const Attr*>(nDescription->nodeAt(i));
        if (!attr)
            continue;
        const EditorDescription description = EditorDescription::fromXML(attr, 0);
        AbstractEditor* editor = getEditorByName(description.name);
        if (editor && nodeSelected->hasAttribute(description.name)) {
            editor->setStringCurrent(nodeSelected->getString(description.name, QString()));
            editor->update();
        }
    }
}

bool XPanelTypeEditors::parseAll()
{
    const std::vector<AbstractEditor*> editors = getEditors();
    logDebug("XPanelTypeEditors::parseAll, fields:$", static_cast<unsigned long long>(editors.size()));
    for (std::size_t i = 0; i < editors.size(); ++i) {
        AbstractEditor* e = editors[i];
        if (!e->parseField()) {
            logWarning(4, "'$': PARSE PROBLEM, field:$", e->objectName(), static_cast<unsigned long long>(i));
            e->flickerBackround(Qt::red, 1000);
            e->setFocus();
            return false;
        }
    }
    return true;
}

void XPanelTypeEditors::adjustLabels(unsigned int addDist, bool insertMissing)
{
    const std::vector<AbstractEditor*> editors = getEditors();
    if (insertMissing) {
        for (AbstractEditor* e : editors) {
            if (!dynamic_cast<XLabel*>(e->widgetAt(0)))
                e->insertLabel(e->getType(), -1, 0);
        }
    }
    std::vector<XLabel*> labels;
    int longest = 10;
    for (AbstractEditor* e : editors) {
        auto* label = dynamic_cast<XLabel*>(e->widgetAt(0));
        if (!label)
            continue;
        labels.push_back(label);
        const QMargins m = label->contentsMargins();
        const int w = label->fontMetrics().horizontalAdvance(label->text()) + m.left() + m.right();
        longest = qMax(longest, w);
    }
    for (XLabel* label : labels) {
        label->setMinimumWidth(longest + static_cast<int>(qMin(addDist, 10000u)));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void XPanelTypeEditors::adjustPanelMargins(int left, int top, int right, int bottom)
{
    for (AbstractEditor* e : getEditors())
        e->layout()->setContentsMargins(left, top, right, bottom);
}

void XPanelTypeEditors::setMinWidthLabels(unsigned int width)
{
    for (AbstractEditor* e : getEditors())
        e->setMinWidthLabel(static_cast<int>(width));
}

EditorBool* XPanelTypeEditors::createEditorBool(bool value)
{
    auto* e = addEditor(new EditorBool(this));
    e->setValueCurrent(value);
    return e;
}

EditorCombo* XPanelTypeEditors::createEditorCombo(const int& index)
{
    auto* e = addEditor(new EditorCombo(this));
    e->setValueCurrent(index);
    return e;
}

EditorQColor* XPanelTypeEditors::createEditorQColor(const QColor& value)
{
    auto* e = addEditor(new EditorQColor(this));
    e->setValueCurrent(value);
    return e;
}

EditorQFont* XPanelTypeEditors::createEditorQFont(const QFont& value)
{
    auto* e = addEditor(new EditorQFont(this));
    e->setValueCurrent(value);
    return e;
}

EditorQTimeZone* XPanelTypeEditors::createEditorQTimeZone(const QTimeZone& value)
{
    auto* e = addEditor(new EditorQTimeZone(this));
    e->setValueCurrent(value);
    return e;
}

EditorString64* XPanelTypeEditors::createEditorString64(const String64& value)
{
    auto* e = addEditor(new EditorString64(this));
    e->setValueCurrent(value);
    return e;
}

EditorStringEnum* XPanelTypeEditors::createEditorStringEnum(const StringEnum& value)
{
    auto* e = addEditor(new EditorStringEnum(this));
    e->setValueCurrent(value);
    return e;
}

EditorStringEnum* XPanelTypeEditors::createEditorStringEnum(const std::vector<QString>& items)
{
    return createEditorStringEnum(StringEnum(items));
}

EditorStringEnum* XPanelTypeEditors::createEditorStringEnum(const QString& text)
{
    return createEditorStringEnum(StringEnum(text));
}

EditorUserDefined* XPanelTypeEditors::createEditorUserDefined(QWidget*)
{
    return addEditor(new EditorUserDefined(this));
}

} // namespace orv
