#ifndef ORV_TEST_QTPRINTERS_H
#define ORV_TEST_QTPRINTERS_H

#include <QString>

#include <ostream>
#include <string>

// readable QString values in test failures
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

#endif
