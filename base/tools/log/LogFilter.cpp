/*
 * Decides whether a log record passes, by its text or by a list of filters. A string filter looks
 * for a substring, with or without regard to case, and may turn the answer round. A list asks its
 * filters in turn and passes a record when none of them refuses, so they combine as a logical AND.
 * Filters are held by shared_ptr, so a copied list shares them with the original.
 */
#include <orv/LogFilter.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/LogMessage.h>

#include <algorithm>
#include <utility>

namespace orv {

LogFilter::LogFilter(bool neg) : negated(neg) {}

LogFilter::~LogFilter() = default;

QString LogFilter::toString()
{
    return QStringLiteral("LogFilter");
}

// LogFilterString

LogFilterString::LogFilterString(const QString& f, bool ic, bool neg)
    : LogFilter(neg), filter(f), filterUpper(f.toUpper()), ignoreCase(ic)
{}

LogFilterString::LogFilterString(const LogFilterString& other) = default;

LogFilterString& LogFilterString::operator=(const LogFilterString& other) = default;

LogFilterString::~LogFilterString() = default;

void LogFilterString::setStringFilter(const QString& f)
{
    filter = f;
    // Has to change together with filter, since the search without case reads only this upper-case
    // copy.
    filterUpper = f.toUpper();
}

bool LogFilterString::matchLogMessage(const LogMessage* msg) const
{
    // A null record fails even for a negated filter.
    if (!msg)
        return false;
    const QString text = msg->toString();
    const bool found = ignoreCase ? text.toUpper().contains(filterUpper) : text.contains(filter);
    // With filter abc and text xABCx, ignoreCase makes found true, and a negated filter then
    // answers false.
    return isNegated() ? !found : found;
}

QString LogFilterString::toString()
{
    return xprintF("isIgnoreCase:$, filter '$'", ignoreCase, filter);
}

// LogFilterList

LogFilterList::LogFilterList() : LogFilter(false) {}

LogFilterList::LogFilterList(const LogFilterList& other) = default;

LogFilterList::LogFilterList(LogFilterList&& other) noexcept : LogFilter(other), filters(std::move(other.filters)) {}

LogFilterList& LogFilterList::operator=(const LogFilterList& other) = default;

LogFilterList& LogFilterList::operator=(LogFilterList&& other) noexcept
{
    LogFilter::operator=(other);
    filters = std::move(other.filters);
    return *this;
}

LogFilterList::~LogFilterList() = default;

void LogFilterList::addFilter(std::shared_ptr<LogFilter> filter)
{
    if (!filter)
        ORV_FATAL_NULL("filter == NULL");
    filters.push_back(std::move(filter));
}

void LogFilterList::removeFilter(std::shared_ptr<LogFilter> filter)
{
    if (!filter)
        ORV_FATAL_NULL("filter == NULL");
    // Compares pointers, not contents, so an equal filter in another object isn't found. Only the
    // first match goes; a filter added twice stays once.
    auto it = std::find(filters.begin(), filters.end(), filter);
    if (it != filters.end())
        filters.erase(it);
}

bool LogFilterList::matchLogMessage(const LogMessage* msg) const
{
    if (!msg)
        ORV_FATAL_NULL("lm == NULL");
    // Stops at the first refusal; an empty list lets each record through.
    for (const auto& filter : filters) {
        if (!filter->matchLogMessage(msg))
            return false;
    }
    return true;
}

void LogFilterList::show(unsigned int indent) const
{
    logDebug(indent, "LogFilterList: $ filter", filters.size());
    for (size_t i = 0; i < filters.size(); ++i)
        logDebug(indent + 4, "filter[$]: '$'", i, filters[i]->toString());
}

} // namespace orv
