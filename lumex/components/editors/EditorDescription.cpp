/*
 * Turns a textual description, usually read from an attribute node, into a live editor on a panel.
 * fromXML() copies the attributes as unparsed text. createEditor() picks the editor class from the
 * type name, then applies the name, default, limits, tool tip, label and read-only state in that
 * order. hasType() answers from a set filled by the default constructor, while createEditor() uses
 * its own chain of comparisons, so the two have to be kept in step.
 */
#include <orv/lumex/editors/EditorDescription.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XNevicTypes.h>
#include <orv/lumex/editors/ConcreteEditors.h>
#include <orv/lumex/editors/TypeEditor.h>
#include <orv/lumex/editors/XPanelTypeEditors.h>

#include <cfloat>

namespace orv {

namespace {

// Type names that hasType() knows. A new type needs an entry here and a branch in createEditor(),
// because neither is derived from the other.
const char* const kTypeNames[] = {"bool",       "short",       "ushort",     "int",       "uint",       "long",
                                  "ulong",      "float",       "double",     "string",    "string64",   "String64",
                                  "QString",    "Vector2",     "Vector3",    "Vector4",   "QRect",      "QRectF",
                                  "QPoint",     "QPointF",     "QMargins",   "QTimeZone", "QSize",      "QSizeF",
                                  "QColor",     "QFont",       "arrayInt",   "arrayUInt", "arrayLong",  "arrayULong",
                                  "arrayFloat", "arrayDouble", "stringEnum", "combo",     "userDefined"};

// The steps the factory takes itself for a line editor: add, start value, focus flag.
template <typename T>
AbstractEditor* makeLineEditor(XPanelTypeEditors* panel, const T& start)
{
    auto* editor = new TypeEditor<T>(panel);
    panel->add(editor, false);
    editor->setValueCurrent(start);
    // The flag is copied once, when the editor is made.
    editor->setFlagFocusNextChild(panel->isFlagFocusNextChild());
    return editor;
}

} // namespace

EditorDescription::EditorDescription()
{
    for (const char* t : kTypeNames)
        types.insert(QString::fromLatin1(t));
}

EditorDescription::EditorDescription(const EditorDescription& other) = default;
EditorDescription& EditorDescription::operator=(const EditorDescription& other) = default;

// The copy operations are defaulted, but both move operations list the fields by hand, so a new
// field must be added to each of them. Being noexcept lets containers such as std::vector move
// descriptions instead of copying them when they grow.
EditorDescription::EditorDescription(EditorDescription&& other) noexcept
    : name(std::move(other.name)),
      type(std::move(other.type)),
      textDefault(std::move(other.textDefault)),
      combo(std::move(other.combo)),
      textMin(std::move(other.textMin)),
      textMax(std::move(other.textMax)),
      toolTip(std::move(other.toolTip)),
      readOnly(std::move(other.readOnly)),
      minWidth(other.minWidth),
      alignment(other.alignment),
      label(std::move(other.label)),
      pointer(std::move(other.pointer)),
      types(std::move(other.types))
{
    // A moved-from set is valid but its content is not specified. Clearing it gives a definite
    // state: hasType() returns false for each name until the object is assigned again.
    other.types.clear();
}

EditorDescription& EditorDescription::operator=(EditorDescription&& other) noexcept
{
    // Without this test a self-move would reach other.types.clear() and empty the object's own
    // type set.
    if (this != &other) {
        name = std::move(other.name);
        type = std::move(other.type);
        textDefault = std::move(other.textDefault);
        combo = std::move(other.combo);
        textMin = std::move(other.textMin);
        textMax = std::move(other.textMax);
        toolTip = std::move(other.toolTip);
        readOnly = std::move(other.readOnly);
        minWidth = other.minWidth;
        alignment = other.alignment;
        label = std::move(other.label);
        pointer = std::move(other.pointer);
        types = std::move(other.types);
        other.types.clear();
    }
    return *this;
}

EditorDescription::~EditorDescription() = default;

// The name is the node's own name and minWidth comes from the caller, while the other texts are
// attributes. A missing attribute becomes an empty string, which createEditor() treats as not set.
// No type or number is checked here, so errors show up only when the editor is created. The
// alignment is not read and keeps its initial value.
EditorDescription EditorDescription::fromXML(const Attr* nDescription, unsigned int minWidth)
{
    if (!nDescription)
        ORV_FATAL_NULL("nDescription == NULL");
    EditorDescription d;
    d.name = nDescription->getName();
    d.type = nDescription->getString(QStringLiteral("type"), QString());
    d.textDefault = nDescription->getString(QStringLiteral("default"), QString());
    d.combo = nDescription->getString(QStringLiteral("combo"), QString());
    d.textMin = nDescription->getString(QStringLiteral("get_min"), QString());
    d.textMax = nDescription->getString(QStringLiteral("get_max"), QString());
    d.toolTip = nDescription->getString(QStringLiteral("toolTip"), QString());
    d.readOnly = nDescription->getString(QStringLiteral("readOnly"), QString());
    d.label = nDescription->getString(QStringLiteral("label"), QString());
    d.pointer = nDescription->getString(QStringLiteral("_pointer_x_"), QString());
    d.minWidth = static_cast<int>(minWidth);
    return d;
}

bool EditorDescription::hasType(const QString& t) const
{
    return types.contains(t);
}

// Logs a selection of the fields, indented four columns deeper than the heading. Combo items, tool
// tip, read-only text, alignment and pointer are left out.
void EditorDescription::show(unsigned int indent) const
{
    logDebug(indent, "EditorDescription");
    const unsigned int in = indent + 4;
    logDebug(in, "    name: '$'", name);
    logDebug(in, "    type: '$'", type);
    logDebug(in, "     get_min: '$'", textMin);
    logDebug(in, "     get_max: '$'", textMax);
    logDebug(in, "   value: '$'", textDefault);
    logDebug(in, "   label: '$'", label);
    logDebug(in, "minWidth: '$'", minWidth);
}

// Returns the new editor, or nullptr when the type is empty, the name is taken or the type is
// unknown. Each of these cases is found before an editor is made, so a failed call leaves the
// panel unchanged. A null panel is a fatal error instead.
AbstractEditor* EditorDescription::createEditor(XPanelTypeEditors* panel)
{
    if (!panel)
        ORV_FATAL_NULL("panEditor == NULL");
    if (type.isEmpty()) {
        logError("EditorDescription::createEditor - 'type' not set");
        return nullptr;
    }
    // The name later becomes the editor's object name, which is what this search finds on the next
    // call. Only direct children count, and an empty name skips the test, so several unnamed
    // editors can share a panel.
    if (!name.isEmpty() && panel->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)) {
        logError("EditorDescription::createEditor - name '$' already exist", name);
        return nullptr;
    }
    const QMargins keep = XPanelTypeEditors::QMARGINS_INVALID;
    const QString& t = type;
    AbstractEditor* editor = nullptr;
    // The comparisons are exact and case-sensitive: "bool" matches and "Bool" ends in the
    // unsupported branch. Types with two spellings list both.
    if (t == QLatin1String("bool"))
        editor = panel->createEditorBool(false);
    else if (t == QLatin1String("string64") || t == QLatin1String("String64"))
        editor = panel->createEditorString64(String64());
    else if (t == QLatin1String("stringEnum"))
        editor = panel->createEditorStringEnum(StringEnum());
    else if (t == QLatin1String("short"))
        editor = makeLineEditor<short>(panel, 0);
    else if (t == QLatin1String("ushort") || t == QLatin1String("unsigned short"))
        editor = makeLineEditor<unsigned short>(panel, 0);
    else if (t == QLatin1String("int"))
        editor = makeLineEditor<int>(panel, 0);
    else if (t == QLatin1String("uint") || t == QLatin1String("unsigned int"))
        editor = makeLineEditor<unsigned int>(panel, 0);
    else if (t == QLatin1String("long") || t == QLatin1String("long long"))
        editor = makeLineEditor<long long>(panel, 0);
    else if (t == QLatin1String("ulong") || t == QLatin1String("unsigned long long"))
        editor = makeLineEditor<unsigned long long>(panel, 0);
    else if (t == QLatin1String("float"))
        editor = makeLineEditor<float>(panel, 0.0f);
    else if (t == QLatin1String("double"))
        editor = makeLineEditor<double>(panel, 0.0);
    else if (t == QLatin1String("Vector2"))
        editor = makeLineEditor<Vector2>(panel, Vector2());
    else if (t == QLatin1String("Vector3"))
        editor = makeLineEditor<Vector3>(panel, Vector3());
    else if (t == QLatin1String("Vector4"))
        editor = makeLineEditor<Vector4>(panel, Vector4());
    else if (t == QLatin1String("QMargins"))
        editor = makeLineEditor<QMargins>(panel, QMargins());
    else if (t == QLatin1String("QRect"))
        editor = makeLineEditor<QRect>(panel, QRect());
    else if (t == QLatin1String("QRectF"))
        editor = makeLineEditor<QRectF>(panel, QRectF());
    else if (t == QLatin1String("QPoint"))
        editor = makeLineEditor<QPoint>(panel, QPoint());
    else if (t == QLatin1String("QPointF"))
        editor = makeLineEditor<QPointF>(panel, QPointF());
    else if (t == QLatin1String("QSize"))
        editor = panel->createTypeEditor<QSize>(QSize(), keep);
    else if (t == QLatin1String("QSizeF"))
        editor = makeLineEditor<QSizeF>(panel, QSizeF());
    else if (t == QLatin1String("QColor"))
        editor = panel->createEditorQColor(QColor());
    else if (t == QLatin1String("QFont"))
        editor = panel->createEditorQFont(QFont());
    else if (t == QLatin1String("QTimeZone"))
        editor = panel->createEditorQTimeZone(QTimeZone());
    else if (t == QLatin1String("string") || t == QLatin1String("QString"))
        editor = panel->createTypeEditor<QString>(QString(), keep);
    else if (t == QLatin1String("arrayInt"))
        editor = panel->createTypeEditor<GuiArray<int>>(GuiArray<int>(), keep);
    else if (t == QLatin1String("arrayUInt"))
        editor = panel->createTypeEditor<GuiArray<unsigned int>>(GuiArray<unsigned int>(), keep);
    else if (t == QLatin1String("arrayLong"))
        editor = panel->createTypeEditor<GuiArray<long long>>(GuiArray<long long>(), keep);
    else if (t == QLatin1String("arrayULong"))
        editor = panel->createTypeEditor<GuiArray<unsigned long long>>(GuiArray<unsigned long long>(), keep);
    else if (t == QLatin1String("arrayFloat"))
        editor = panel->createTypeEditor<GuiArray<float>>(GuiArray<float>(), keep);
    else if (t == QLatin1String("arrayDouble"))
        editor = panel->createTypeEditor<GuiArray<double>>(GuiArray<double>(), keep);
    else if (t == QLatin1String("combo")) {
        auto* c = panel->createEditorCombo(0);
        // Here combo is the description's item text, not a widget. The items have to be in place
        // before the default is applied below, since that may select one of them.
        c->buildByString(combo);
        editor = c;
    } else if (t == QLatin1String("userDefined")) {
        // An address read from a description is never turned back into a pointer; the editor
        // does not use the widget anyway.
        editor = panel->createEditorUserDefined(nullptr);
    } else {
        logWarning("EditorDescription::createEditor - type '$' is not supported", type);
        return nullptr;
    }

    editor->setObjectName(name);
    // Defaults and limits are applied only when given, so an absent default leaves the start
    // value, such as 0 for an int.
    if (!textDefault.isEmpty())
        editor->setStringCurrent(textDefault);
    if (!textMin.isEmpty())
        editor->setStringMin(textMin);
    if (!textMax.isEmpty())
        editor->setStringMax(textMax);
    // A bar stands for a line break, so "Width|in pixels" shows as two lines. The replacement
    // works on a copy, which keeps the description unchanged for further editors.
    if (!toolTip.isEmpty())
        editor->setToolTip(QString(toolTip).replace(QLatin1Char('|'), QLatin1Char('\n')));
    // An explicit label wins over the automatic one. Otherwise, if the panel asks for labels, name
    // "size" and type "int" give "size (int)". Both arguments go into one arg() call, so a "%2"
    // inside the name is not filled in.
    if (!label.isEmpty())
        editor->insertLabel(label, minWidth, alignment);
    else if (panel->isFlagAutoLabel())
        editor->insertLabel(QStringLiteral("%1 (%2)").arg(name, type), minWidth, alignment);
    // Three spellings switch read-only on. Other non-empty text, including "1", switches it off,
    // and an absent attribute leaves the editor's own state alone.
    if (!readOnly.isEmpty())
        editor->setReadOnly(readOnly == QLatin1String("true") || readOnly == QLatin1String("True")
                            || readOnly == QLatin1String("TRUE"));
    // The listener is added to the same editor that it captures, so the raw pointer is used only
    // when that editor reports a parse error.
    editor->listenerParseError.add([editor] { editor->flickerBackround(Qt::red, 1000); });
    return editor;
}

} // namespace orv
