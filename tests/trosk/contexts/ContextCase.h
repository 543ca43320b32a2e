#ifndef CTXTEST_CONTEXTCASE_H
#define CTXTEST_CONTEXTCASE_H

#include "ContextWorld.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>
#include <vector>

namespace ctxtest {

// One run of a context and what it must give. Each group of contexts keeps its own table in its
// own file and instantiates the shared test over it:
//   CASE_TABLE(Name, table) registers the table for the catalogue check and runs every row.
// A row: ContextCase("label", "context", {args}, exitCode).shows({...}).never({...}) ...
struct ContextCase
{
    using Check = std::function<void(const ContextRunResult&, const ContextWorld&)>;
    using Prepare = std::function<void(const ContextWorld&)>;

    ContextCase(const QString& label, const QString& context, const QStringList& args, int exitCode)
        : label(label), context(context), args(args), exitCode(exitCode)
    {}

    // texts the output holds (placeholders of the world are replaced)
    ContextCase shows(const QStringList& texts) const { return with(&ContextCase::mustContain, texts); }
    // texts the output never holds
    ContextCase never(const QStringList& texts) const { return with(&ContextCase::mustNotContain, texts); }
    // more checks of the output and of the world after the run
    ContextCase checkedBy(const Check& fn) const { return with(&ContextCase::check, fn); }
    // prepares the world before the run
    ContextCase preparedBy(const Prepare& fn) const { return with(&ContextCase::prepare, fn); }
    // windows close this long after they are shown
    ContextCase quitAfter(int ms) const { return with(&ContextCase::quitMs, ms); }
    // more environment of the run, "NAME=value"
    ContextCase withEnvironment(const QStringList& entries) const { return with(&ContextCase::environment, entries); }

    QString label;   // unique: names the test case (letters, digits, '_')
    QString context; // the registered name
    QStringList args;
    int exitCode = 0;
    QStringList mustContain;
    QStringList mustNotContain;
    Check check;
    Prepare prepare;
    int quitMs = 100;
    QStringList environment;

private:
    template <typename T>
    ContextCase with(T ContextCase::*member, const T& value) const
    {
        ContextCase c = *this;
        c.*member = value;
        return c;
    }
};

inline void PrintTo(const ContextCase& c, std::ostream* os)
{
    *os << c.context.toStdString() << ' ' << c.args.join(QLatin1Char(' ')).toStdString();
}

// All tables, for the catalogue check.
std::vector<const std::vector<ContextCase>*>& caseTables();

struct CaseTableAdder
{
    explicit CaseTableAdder(const std::vector<ContextCase>& table) { caseTables().push_back(&table); }
};

// Runs the rows of a table, a few processes at a time, and checks each row.
void runTable(const std::vector<ContextCase>& table);

} // namespace ctxtest

#define CASE_TABLE(NAME, TABLE)                                                                                        \
    static const ::ctxtest::CaseTableAdder addTable_##NAME(TABLE);                                                     \
    TEST(ContextRuns, NAME)                                                                                            \
    {                                                                                                                  \
        ::ctxtest::runTable(TABLE);                                                                                    \
    }

#endif
