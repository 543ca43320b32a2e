/*
 * Sits between Qt's event delivery and the receiving objects: eventFilter is handed each event of
 * the objects it is installed on. Integer type lists and debug flags serve the debug lines, while
 * registered callables get their own say on events. All of this state sits in plain members
 * without a lock.
 */
#ifndef ORV_LUMEX_EVENTFILTER_H
#define ORV_LUMEX_EVENTFILTER_H

#include <orv/lumex/XFilterQEvents.h>
#include <orv/lumex/lumex_export.h>

#include <QObject>
#include <QString>

#include <functional>
#include <set>
#include <unordered_set>
#include <vector>

namespace orv {

// The application-wide event filter: optional debug lines per event, then named general filters.
class ORV_LUMEX_EXPORT EventFilter : public QObject
{
public:
    using GeneralFilter = std::function<bool(QObject*, QEvent*)>;

    explicit EventFilter(QObject* parent = nullptr);
    ~EventFilter() override;

    bool add_general_filter(const QString& name, GeneralFilter filter);
    // removing is not supported; see the log line
    bool remove_general_filter(const QString& name);
    unsigned long long size() const { return generalFilters.size(); }

    // By Qt's contract, true stops the event before the receiver gets it and false lets it go on.
    bool eventFilter(QObject* receiver, QEvent* event) override;

    // Hands out the live set, so edits through the reference need no set_whiteList call.
    std::unordered_set<int>& get_whiteList() { return whiteList; }
    std::unordered_set<int>& get_blackList() { return blackList; }
    void set_whiteList(const std::unordered_set<int>& list) { whiteList = list; }
    void set_blackList(const std::unordered_set<int>& list) { blackList = list; }

    void setDebug(int flags) { debugOutput = flags; }
    // Tests one bit: flags without DEBUG_OUTPUT_EVENTS give false even when debugOutput is not
    // zero.
    bool isDebug() const { return (debugOutput & XFilterQEvents::DEBUG_OUTPUT_EVENTS) != 0; }
    bool isDebugHierarchy() const;

    XFilterQEvents get_what_you_see() const;
    void set_what_you_see(const XFilterQEvents& settings);
    void show_filter(unsigned int indent) const;

private:
    bool passesLists(int type) const;
    void logEvent(QObject* receiver, QEvent* event) const;

    std::vector<GeneralFilter> generalFilters;
    // Kept apart from the callables, so a name does not lead to its entry in generalFilters.
    std::set<QString> filterNames;
    std::unordered_set<int> blackList;
    std::unordered_set<int> whiteList;
    int debugOutput = 0;
};

} // namespace orv

#endif
