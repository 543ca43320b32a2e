#ifndef CTXTEST_CONTEXTCASE_H
#define CTXTEST_CONTEXTCASE_H

#include "ContextWorld.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>
#include <vector>

namespace ctxtest {

// One run of a context and what it must give. Each group of contexts keeps its own table in its
// own file and instantiates the shared test over it:
//   CASE_TABLE(Name, table) registers the table for the catalogue check and runs every row.
struct ContextCase
{
    QString label;   // unique: names the test case (letters, digits, '_')
    QString context; // the registered name
    QStringList args;
    int exitCode = 0;
    QStringList mustContain;    // texts of the output
    QStringList mustNotContain; // texts the output never holds
    // optional: more checks of the output and of the world after the run
    std::function<void(const ContextRunResult&, const ContextWorld&)> check;
    // optional: prepares the world before the run
    std::function<void(const ContextWorld&)> prepare;
    int quitMs = 100;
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

// the test case's name: the row's label
struct CaseLabel
{
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        return info.param.label.toStdString();
    }
};

} // namespace ctxtest

#define CASE_TABLE(NAME, TABLE)                                                                      \
    static const ::ctxtest::CaseTableAdder addTable_##NAME(TABLE);                                   \
    INSTANTIATE_TEST_SUITE_P(NAME, ContextRun, ::testing::ValuesIn(TABLE), ::ctxtest::CaseLabel())

#endif
