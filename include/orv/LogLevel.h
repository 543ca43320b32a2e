#ifndef ORV_LOGLEVEL_H
#define ORV_LOGLEVEL_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

// Level bits: the low half of a record's level word. The high half holds the library id.
enum LogLevelBits : unsigned int {
    LOG_FATAL = 0x2,
    LOG_ERROR = 0x4,
    LOG_WARN = 0x8,
    LOG_INFO = 0x10,
    LOG_DEBUG = 0x20,
    LOG_TEST = 0x40,
    LOG_CMD = 0x80,
    LOG_SND = 0x100,
    LOG_REC = 0x200,
    LOG_EVENT = 0x400,
    LOG_STATE = 0x800,
    LOG_DEST = 0x1000,
    LOG_ALL = 0x1FFE
};

// Library id of base, written into the high half of the level word by the log templates.
constexpr unsigned int LOG_LIBRARY_BASE = 100;
constexpr unsigned int LOG_LIBRARY_BASE_WORD = LOG_LIBRARY_BASE << 16;

// The simple log levels and their masks (mapToLogLevelFlags).
enum SIMPLE_LOG_LEVEL : unsigned int {
    SIMPLE_LOG_LEVEL_ERROR = 1, // 0x1B86
    SIMPLE_LOG_LEVEL_WARN = 2,  // 0x1B8E
    SIMPLE_LOG_LEVEL_INFO = 3,  // 0x1F9E
    SIMPLE_LOG_LEVEL_TEST = 4,  // 0x1FDE
    SIMPLE_LOG_LEVEL_ALL = 5    // 0x1FFE
};

// Five-character tag of the first level bit in the order TEST, DEBUG, FATAL, ERROR, INFO,
// WARN, CMD, STATE, SND, EVENT, DEST, REC; "" when none is set.
ORV_BASE_EXPORT const char* logLevelToString(unsigned int word);

// Names of all level bits set, in bit order (" | FATAL | XERROR"); "ZERO" for 0,
// "LEVEL???" for a word without level bits.
ORV_BASE_EXPORT QString logLevelToStringAllBits(unsigned int word);

ORV_BASE_EXPORT unsigned int mapToLogLevelFlags(unsigned int simpleLevel);

} // namespace orv

#endif
