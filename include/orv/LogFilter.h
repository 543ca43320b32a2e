/*
 * Decides whether a log record is wanted, through one virtual test that a text filter and a list
 * of filters both implement. As the list is itself a filter, lists can be nested. Members are held
 * by shared pointer, so a caller who keeps one can still change its settings while it is in a
 * list.
 */
#ifndef ORV_LOGFILTER_H
#define ORV_LOGFILTER_H

#include <orv/base_export.h>

#include <QString>

#include <memory>
#include <vector>

namespace orv {

class LogMessage;

// A predicate on log records.
class ORV_BASE_EXPORT LogFilter
{
public:
    explicit LogFilter(bool negated = false);
    virtual ~LogFilter();
    virtual bool matchLogMessage(const LogMessage* msg) const = 0;
    virtual QString toString();

    bool isNegated() const { return negated; }
    void setNegated(bool on) { negated = on; }

private:
    // The base class just stores this flag; matchLogMessage is pure virtual, so a subclass has to
    // apply the negation itself.
    bool negated;
};

// Matches records whose text contains the filter (or, negated, does not).
class ORV_BASE_EXPORT LogFilterString : public LogFilter
{
public:
    // Both flags are bool and easy to swap: ("ab", true) ignores case, while ("ab", false, true)
    // is negated.
    LogFilterString(const QString& filter = QString(), bool ignoreCase = false, bool negated = false);
    LogFilterString(const LogFilterString& other);
    LogFilterString& operator=(const LogFilterString& other);
    ~LogFilterString() override;

    const QString& stringFilter() const { return filter; }
    void setStringFilter(const QString& f);
    bool isIgnoreCase() const { return ignoreCase; }
    void setIgnoreCase(bool on) { ignoreCase = on; }

    bool matchLogMessage(const LogMessage* msg) const override;
    QString toString() override;

private:
    QString filter;
    QString filterUpper;
    bool ignoreCase;
};

// Matches a record when every filter of the list matches it (an empty list matches all).
class ORV_BASE_EXPORT LogFilterList : public LogFilter
{
public:
    LogFilterList();
    LogFilterList(const LogFilterList& other);
    LogFilterList(LogFilterList&& other) noexcept;
    LogFilterList& operator=(const LogFilterList& other);
    LogFilterList& operator=(LogFilterList&& other) noexcept;
    ~LogFilterList() override;

    void addFilter(std::shared_ptr<LogFilter> filter);
    void removeFilter(std::shared_ptr<LogFilter> filter);
    bool matchLogMessage(const LogMessage* msg) const override;
    // Counts direct entries, so a nested list adds one however many filters it holds.
    size_t size() const { return filters.size(); }
    void show(unsigned int indent) const;

private:
    std::vector<std::shared_ptr<LogFilter>> filters;
};

} // namespace orv

#endif
