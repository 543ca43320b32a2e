#ifndef ORV_STARTTESTPARAMETER_H
#define ORV_STARTTESTPARAMETER_H

#include <orv/base_export.h>

#include <QString>

#include <utility>
#include <vector>

namespace orv {

// How a program was started: program, command and the options in command line order.
struct ORV_BASE_EXPORT StartTestParameter
{
    QString program;
    QString command;
    std::vector<std::pair<QString, QString>> items;

    // logs the fields at DEBUG; values of secret keys are masked
    void show(int indent) const;
};

} // namespace orv

#endif
