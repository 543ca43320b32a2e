#ifndef ORV_COMMANDLINEITEM_H
#define ORV_COMMANDLINEITEM_H

#include <QString>

namespace orv {

// One "--key value" option of a command line.
struct CommandLineItem
{
    QString key;
    QString value;
};

} // namespace orv

#endif
