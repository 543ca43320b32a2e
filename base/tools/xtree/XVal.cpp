/*
 * Implements a value that carries a type name, a data pointer, a category and, when it owns its
 * data, an XDestructor that frees it. Ownership travels with the XDestructor pointer: a move takes
 * it and nulls the source, and releasing a value calls kill() before the helper is deleted. The
 * methods that count, print or show a value treat null data as empty and otherwise go by its
 * category or class, with an XTypeSupporter turning arrays and simple values into text.
 */
#include <orv/XVal.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XTreeArray.h>
#include <orv/XTypeSupporter.h>

#include <atomic>

namespace orv {

namespace {
// Atomic, so setDebug() can switch logging while other threads use values. XDestructor has a flag
// of its own, which setDebug() does not touch.
std::atomic<bool> valDebug{false};
} // namespace

bool XDestructor::flagDebug = false;

// Does not call destroy() itself: an owner runs kill() before the delete.
XDestructor::~XDestructor()
{
    if (flagDebug)
        logDebug(4, "XDestructor::~XDestructor");
}

void XDestructor::kill()
{
    if (object == nullptr) {
        if (flagDebug)
            logDebug(4, "XDestructor::kill, p == nullptr");
        return;
    }
    if (flagDebug)
        logDebug(4, "XDestructor::kill, call destroy()");
    destroy();
    // A second kill() now finds null and returns, so destroy() does not run twice on one object.
    object = nullptr;
}

void XDestructor::logDestroy(bool isArray, const QString& typeName)
{
    if (isArray)
        logTest("...destroy Array of type '$'", typeName);
    else
        logTest("...destroy Object of type '$'", typeName);
}

XVal::XVal()
{
    if (valDebug)
        logTest("XVal::XVal");
}

XVal::XVal(XVal&& other) noexcept
    : type(std::move(other.type)),
      data(other.data),
      category(other.category),
      destructor(other.destructor),
      m_isObject(other.m_isObject)
{
    if (valDebug)
        logTest("XVal::XVal - MOVE");
    // With both pointers cleared the source has nothing left to free; otherwise two values would
    // kill and delete the same XDestructor.
    other.data = nullptr;
    other.destructor = nullptr;
}

XVal& XVal::operator=(XVal&& other) noexcept
{
    // Without this check a self-move would free its own data and end up empty.
    if (this == &other)
        return *this;
    if (valDebug)
        logTest("XVal::operator= MOVE");
    data = other.data;
    m_isObject = other.m_isObject;
    type = std::move(other.type);
    category = other.category;
    // The old value can still be freed after data was overwritten, because kill() checks the
    // XDestructor's own object pointer. This has to come before destructor is replaced, or the old
    // helper would be lost.
    if (destructor) {
        if (valDebug)
            logTest("XVal::operator= MOVE - destruct !");
        destructor->kill();
        delete destructor;
    }
    destructor = other.destructor;
    other.data = nullptr;
    other.destructor = nullptr;
    return *this;
}

XVal::~XVal()
{
    if (valDebug)
        logTest("XVal::~XVal, destruction start_global");
    if (destructor) {
        if (data) {
            if (valDebug)
                logTest(4, "XVal::~XVal, DESTRUCT");
            destructor->kill();
        }
        delete destructor;
    }
    if (valDebug)
        logTest("XVal::~XVal, destruction finished");
}

// Frees the value early and leaves the XVal empty, so ~XVal() finds nothing to free again. The
// type and category stay as they were.
void XVal::releaseForStore(const char* debugText)
{
    if (destructor) {
        if (valDebug)
            logError(debugText);
        if (data)
            destructor->kill();
        delete destructor;
        destructor = nullptr;
    }
    data = nullptr;
    m_isObject = false;
}

bool XVal::isSamePointer(const void* p) const
{
    if (p == nullptr)
        ORV_FATAL_NULL(QStringLiteral("pMem == NULL"));
    return data == p;
}

unsigned int XVal::countElements() const
{
    if (data == nullptr) {
        logError("XVal::countElements, pVal == nullptr");
        return 0;
    }
    // an array holds its count; any other value is one element
    if (const auto* array = dynamic_cast<const XTreeArray*>(object()))
        return static_cast<unsigned int>(array->size());
    return 1;
}

void XVal::setCountElements(unsigned int)
{
    if (data == nullptr)
        logError("XVal::setCountElements, pVal == nullptr");
}

QString XVal::categoryToString(unsigned char c)
{
    switch (c) {
    case XCategory::SIMPLE:
        return QStringLiteral("SIMPLE");
    case XCategory::TREE:
        return QStringLiteral("TREE");
    case XCategory::ARRAY:
        return QStringLiteral("ARRAY");
    case XCategory::LINK:
        return QStringLiteral("LINK");
    default:
        return QStringLiteral("UNKNOWN-CATEGORY");
    }
}

QString XVal::toString() const
{
    return toStringExtended(XTypeSupporter::basicTypes());
}

// The type name comes first, then the text for the category: a SIMPLE value of type "int" whose
// supporter text is "5" gives "int, 5".
QString XVal::toStringExtended(const XTypeSupporter& supporter) const
{
    if (data == nullptr)
        return QStringLiteral("pVal == nullptr");
    QString s = type + QStringLiteral(", ");
    switch (category) {
    case XCategory::ARRAY:
        if (const auto* array = dynamic_cast<const XTreeArray*>(object()))
            s += supporter.arrayAsString(*array);
        break;
    case XCategory::TREE:
        s += QStringLiteral("XTREE?");
        break;
    case XCategory::LINK:
        if (const auto* link = dynamic_cast<const XLink*>(object()))
            s += link->url();
        break;
    case XCategory::SIMPLE: {
        const QString text = supporter.val_simpleType_as_String(*this);
        if (text.isEmpty())
            s += xprintF("XTypeSupporter@$<$> not supported!", supporter.getName(), type);
        else
            s += text;
        break;
    }
    default:
        logError("XVal::toStringExtended - wrong place her, category:$", (unsigned int)category);
        break;
    }
    return s;
}

void XVal::showExtended(unsigned int indent, const XTypeSupporter& supporter) const
{
    if (data == nullptr)
        return;
    // A tree is shown at the given indent, an array four deeper, so 2 becomes 6.
    if (category == XCategory::TREE && object())
        object()->show(supporter, indent, QString(), false, -1);
    else if (const auto* array = dynamic_cast<const XTreeArray*>(object()))
        array->showExtended(indent + 4, supporter);
}

bool XVal::isDebug()
{
    return valDebug;
}

void XVal::setDebug(bool on)
{
    valDebug = on;
}

} // namespace orv
