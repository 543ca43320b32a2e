/*
 * An event filter for Qt objects that asks a list of named predicates about each event and
 * swallows the event when one says yes. Beside that it can log events, chosen by type through a
 * white list or a black list. XFilterQEvents carries this choice in and out: get_what_you_see and
 * set_what_you_see translate between it and the filter's lists, and toNode and fromNode store it
 * as base64 text in a node attribute. Logging comes before the predicates, so swallowed events
 * show up in the log as well.
 */
#include <orv/lumex/EventFilter.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/XTree.h>
#include <orv/XTreeArray.h>
#include <orv/XTypeSupporter.h>

#include <QEvent>
#include <QMetaEnum>

#include <vector>

namespace orv {

namespace {

const unsigned int LEVEL_EVENT = 0x400;

// valueToKey returns null for a number without an enum name, such as an event type registered at
// run time. So 5 gives "MouseMove", while 1001 gives "1001".
QString eventTypeName(int type)
{
    const char* key = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    return key ? QString::fromLatin1(key) : QString::number(type);
}

QString eventText(const QEvent* event)
{
    return eventTypeName(event->type()) + QStringLiteral(" (") + QString::number(event->type()) + QLatin1Char(')');
}

// Drops the namespace from the class name and adds the object name if there is one: an
// orv::EventFilter named "main" becomes "EventFilter@main".
QString objectText(const QObject* object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0)
        name = name.mid(colon + 1);
    if (!object->objectName().isEmpty())
        name += QLatin1Char('@') + object->objectName();
    return name;
}

} // namespace

// ---- XFilterQEvents ----

XFilterQEvents::XFilterQEvents() : debugOutput(0), flagWhiteList(true) {}

// Each flag is loaded on its own and the set is copied without a lock, so other must not change
// during the copy if the three values are to belong together.
XFilterQEvents::XFilterQEvents(const XFilterQEvents& other)
    : debugOutput(other.debugOutput.load()), flagWhiteList(other.flagWhiteList.load()), TypeQEvents(other.TypeQEvents)
{}

XFilterQEvents::XFilterQEvents(XFilterQEvents&& other)
    : debugOutput(other.debugOutput.load()),
      flagWhiteList(other.flagWhiteList.load()),
      TypeQEvents(std::move(other.TypeQEvents))
{}

XFilterQEvents& XFilterQEvents::operator=(const XFilterQEvents& other)
{
    debugOutput.store(other.debugOutput.load());
    flagWhiteList.store(other.flagWhiteList.load());
    TypeQEvents = other.TypeQEvents;
    return *this;
}

XFilterQEvents& XFilterQEvents::operator=(XFilterQEvents&& other)
{
    debugOutput.store(other.debugOutput.load());
    flagWhiteList.store(other.flagWhiteList.load());
    TypeQEvents = std::move(other.TypeQEvents);
    return *this;
}

void XFilterQEvents::toNode(XNode* node) const
{
    if (!node)
        ORV_FATAL_NULL(QStringLiteral("nQEventsDebug == NULL"));
    logDebug("EventFilter::toNode");
    const XTypeSupporter& types = XTypeSupporter::basicTypes();
    XTree tree;
    tree.setValue(QStringLiteral("debugOutput"), static_cast<qint32>(debugOutput.load()));
    tree.setValue(QStringLiteral("flagWhiteList"), flagWhiteList.load());
    XTreeArray array;
    // The buffer has one slot for each type in the set, so the loop fills it exactly. The order of
    // the elements has no meaning, since fromNode puts them back into a set.
    qint32* p = array.createArray<qint32>(TypeQEvents.size());
    for (int type : TypeQEvents)
        *p++ = type;
    tree.set(QStringLiteral("TypeQEvents"), std::move(array));
    logDebug(tree.toString(types));
    node->setString(QStringLiteral("base64"), tree.create_string_base64(types));
    logDebug("EventFilter::~toNode");
}

// A node without the attribute, or with text that cannot be decoded, leaves the current settings
// untouched; values are stored only after decoding has succeeded.
void XFilterQEvents::fromNode(XNode* node)
{
    if (!node)
        ORV_FATAL_NULL(QStringLiteral("nQEventsDebug == NULL"));
    if (!node->hasAttribute(QStringLiteral("base64"))) {
        logDebug("EventFilter::~from_node");
        return;
    }
    bool ok = false;
    const XTree tree =
        XTree::create_tree_from_base64(node->getString(QStringLiteral("base64")), XTypeSupporter::basicTypes(), &ok);
    if (!ok) {
        logError("EventFilter::from_node, unreadable QEventsDebug settings");
        return;
    }
    debugOutput.store(tree.get<qint32>(QStringLiteral("debugOutput"), 0));
    flagWhiteList.store(tree.get<bool>(QStringLiteral("flagWhiteList"), false));
    const XTreeArray& array = tree.get_tree_array(QStringLiteral("TypeQEvents"));
    // getArray is cast to qint32 below, which holds only for a simple array of type int32. An
    // array that is empty or of another type keeps the event types already set.
    if (array.size() > 0 && array.isCategorySimple() && array.isType(QStringLiteral("int32"))) {
        TypeQEvents.clear();
        const auto* p = static_cast<const qint32*>(array.getArray());
        for (quint64 i = 0; i < array.size(); ++i)
            TypeQEvents.insert(p[i]);
    }
    logDebug("EventFilter::~from_node");
}

// ---- EventFilter ----

EventFilter::EventFilter(QObject* parent) : QObject(parent) {}

EventFilter::~EventFilter() = default;

// Names must be unique and not empty. Filters are kept in the order they were added, and
// eventFilter asks them in that order.
bool EventFilter::add_general_filter(const QString& name, GeneralFilter filter)
{
    if (name.isEmpty()) {
        logError("EventFilter::add_general_filter, '$' not a valid filter name", name);
        return false;
    }
    if (filterNames.count(name)) {
        logError("EventFilter::add_general_filter, '$' already present", name);
        return false;
    }
    filterNames.insert(name);
    generalFilters.push_back(std::move(filter));
    return true;
}

bool EventFilter::remove_general_filter(const QString& name)
{
    if (name.isEmpty()) {
        logError("EventFilter::remove_general_filter, '$' not a valid filter name", name);
        return false;
    }
    if (!filterNames.count(name)) {
        logError("EventFilter::remove_general_filter, '$' not found !", name);
        return false;
    }
    logError("EventFilter::remove_general_filter , not implemented !");
    return true;
}

bool EventFilter::isDebugHierarchy() const
{
    const int both = XFilterQEvents::DEBUG_OUTPUT_EVENTS | XFilterQEvents::DEBUG_OUTPUT_TREE;
    // Both bits must be set; comparing with != 0 would already accept one of them.
    return (debugOutput & both) == both;
}

// A white list with entries decides alone and the black list is ignored: with {5}, type 5 passes
// and type 6 does not. With both lists empty everything passes, so eventFilter checks for an entry
// before it asks here.
bool EventFilter::passesLists(int type) const
{
    if (!whiteList.empty())
        return whiteList.count(type) != 0;
    return blackList.count(type) == 0;
}

void EventFilter::logEvent(QObject* receiver, QEvent* event) const
{
    if (isDebugHierarchy()) {
        logAtLevel(LEVEL_EVENT, 0, "EventFilter@$[$]", objectName(), generalFilters.size());
        // Parents are found from the receiver upwards but printed from the root downwards, hence
        // the collected chain and the reverse walk. With two ancestors the indents are 4, 8 and
        // 12, and the receiver comes last with the event type.
        std::vector<QObject*> chain;
        for (QObject* o = receiver; o; o = o->parent())
            chain.push_back(o);
        unsigned int indent = 4;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it, indent += 4) {
            if (*it == receiver)
                logAtLevel(LEVEL_EVENT, indent, "From:$ => $", objectText(receiver), eventTypeName(event->type()));
            else
                logAtLevel(LEVEL_EVENT, indent, objectText(*it));
        }
        return;
    }
    logAtLevel(LEVEL_EVENT, 0, "EventFilter@$[$], From:$, $", objectName(), generalFilters.size(), objectText(receiver),
               eventTypeName(event->type()));
}

bool EventFilter::eventFilter(QObject* receiver, QEvent* event)
{
    if (!receiver) {
        logDebug("EventFilter::eventFilter, obj == nullptr");
        return false;
    }
    if (!event) {
        logDebug("EventFilter::eventFilter, event == nullptr");
        return false;
    }
    // Debugging alone logs nothing: at least one list needs an entry, otherwise every event would
    // be written.
    if (isDebug() && (!whiteList.empty() || !blackList.empty()) && passesLists(event->type()))
        logEvent(receiver, event);
    for (const GeneralFilter& filter : generalFilters) {
        // The first filter that returns true ends the search; true also tells Qt to deliver the
        // event no further.
        if (filter(receiver, event)) {
            logDebug(4, "EventFilter@$ => $, FILTERED!", objectName(), eventText(event));
            return true;
        }
    }
    return false;
}

XFilterQEvents EventFilter::get_what_you_see() const
{
    XFilterQEvents settings;
    // Only one list fits into the settings, and the white list goes first just as in passesLists.
    // If both are empty, the constructor's defaults stay: white list mode with no types.
    if (!whiteList.empty()) {
        settings.flagWhiteList.store(true);
        settings.TypeQEvents = whiteList;
    } else if (!blackList.empty()) {
        settings.flagWhiteList.store(false);
        settings.TypeQEvents = blackList;
    }
    logDebug("EventFilter::get_what_you_see, debugOutputFlags:$", debugOutput);
    settings.debugOutput.store(debugOutput);
    return settings;
}

void EventFilter::set_what_you_see(const XFilterQEvents& settings)
{
    // Switching the output off keeps both lists, so the earlier selection is still there later;
    // only debugOutput changes. Otherwise one list is filled and the other emptied, because a
    // leftover white list would override a new black list.
    if (settings.debugOutput.load() <= 0) {
        logDebug("XDiaOrvControl::on_apply_QEvents - no");
    } else if (settings.flagWhiteList.load()) {
        whiteList = settings.TypeQEvents;
        blackList.clear();
    } else {
        whiteList.clear();
        blackList = settings.TypeQEvents;
    }
    debugOutput = settings.debugOutput.load();
}

void EventFilter::show_filter(unsigned int indent) const
{
    if (objectName().isEmpty())
        logDebug(indent, "EventFilter [$]", generalFilters.size());
    else
        logDebug(indent, "EventFilter@$ [$]", objectName(), generalFilters.size());
    auto showList = [indent](const char* title, const std::unordered_set<int>& list) {
        if (list.empty())
            return;
        logDebug(indent + 4, title, list.size());
        for (int type : list)
            logDebug(indent + 8, eventTypeName(type));
    };
    showList("Debug Output WhiteList [$]", whiteList);
    showList("Debug Output BlackList [$]", blackList);
}

} // namespace orv
