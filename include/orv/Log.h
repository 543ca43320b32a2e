/*
 * Offers five named level functions, plus logAtLevel for a level chosen at run time, and funnels
 * them all through logText and logFormat in log_detail. Those helpers create the LogMessageString,
 * while level and space travel beside it as arguments of Logger::log. The named functions come
 * from a single macro, so they share the same set of overloads and differ in their level bit
 * alone.
 */
#ifndef ORV_LOG_H
#define ORV_LOG_H

// The log templates: each call builds one record in the calling thread and hands it to
// the logger. Plain forms take the text as it is; format forms fill "$" placeholders.

#include <orv/LogLevel.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/XPrint.h>

#include <QString>

#include <cstddef>
#include <type_traits>

namespace orv {

namespace log_detail {

// The bytes are decoded as UTF-8 and are not parsed for placeholders, so a "$" in the text stays a
// "$".
inline void logText(unsigned int level, unsigned int space, const char* text)
{
    Logger::log(new LogMessageString(QString::fromUtf8(text)), level, space);
}

inline void logText(unsigned int level, unsigned int space, const QString& text)
{
    Logger::log(new LogMessageString(text), level, space);
}

// The text is built here, before Logger::log sees the level, so the formatting cost is paid for
// every call. The arguments are taken by reference and used up before the function returns, so
// temporaries may be passed.
template <typename... Args>
void logFormat(unsigned int level, unsigned int space, const char* fmt, const Args&... args)
{
    Logger::log(new LogMessageString(xprintF(fmt, args...)), level, space);
}

// A format argument: a C string (a literal 0 is a space, not a format).
template <typename T>
struct IsFormat
    : std::bool_constant<
          std::is_same_v<
              std::decay_t<T>,
              const char*> || std::is_same_v<std::decay_t<T>, char*> || std::is_same_v<std::decay_t<T>, std::nullptr_t>>
{};

} // namespace log_detail

// The IsFormat guard keeps the first template away from calls that start with a space number.
// Without it, logError(2, "text") would choose that template, since int matches it exactly while
// the plain form needs a conversion to unsigned, and the static_cast to const char* would not
// compile. A literal such as "n = $" deduces Fmt as a char array that decays to char*, which is
// why IsFormat accepts char* as well as const char*. A QString is not accepted as a format.
#define ORV_LOG_FORMS(NAME, LEVEL)                                                                                     \
    inline void NAME(const char* text)                                                                                 \
    {                                                                                                                  \
        log_detail::logText(LEVEL, 0, text);                                                                           \
    }                                                                                                                  \
    inline void NAME(const QString& text)                                                                              \
    {                                                                                                                  \
        log_detail::logText(LEVEL, 0, text);                                                                           \
    }                                                                                                                  \
    inline void NAME(unsigned int space, const char* text)                                                             \
    {                                                                                                                  \
        log_detail::logText(LEVEL, space, text);                                                                       \
    }                                                                                                                  \
    inline void NAME(unsigned int space, const QString& text)                                                          \
    {                                                                                                                  \
        log_detail::logText(LEVEL, space, text);                                                                       \
    }                                                                                                                  \
    template <typename Fmt, typename Arg, typename... Args,                                                            \
              typename = std::enable_if_t<log_detail::IsFormat<Fmt>::value>>                                           \
    void NAME(const Fmt& fmt, const Arg& arg, const Args&... args)                                                     \
    {                                                                                                                  \
        log_detail::logFormat(LEVEL, 0, static_cast<const char*>(fmt), arg, args...);                                  \
    }                                                                                                                  \
    template <typename Arg, typename... Args>                                                                          \
    void NAME(unsigned int space, const char* fmt, const Arg& arg, const Args&... args)                                \
    {                                                                                                                  \
        log_detail::logFormat(LEVEL, space, fmt, arg, args...);                                                        \
    }

// Each line generates six overloads of one name. The values equal the LOG_ bits of LogLevel.h, for
// example 0x20 for LOG_DEBUG; a further level function needs its line before the #undef.
ORV_LOG_FORMS(logDebug, 0x20u)
ORV_LOG_FORMS(logInfo, 0x10u)
ORV_LOG_FORMS(logWarning, 0x8u)
ORV_LOG_FORMS(logError, 0x4u)
ORV_LOG_FORMS(logTest, 0x40u)

#undef ORV_LOG_FORMS

inline void logAtLevel(unsigned int level, unsigned int space, const char* text)
{
    log_detail::logText(level, space, text);
}

// A QString is taken as finished text here too; a format has to be a C string.
inline void logAtLevel(unsigned int level, unsigned int space, const QString& text)
{
    log_detail::logText(level, space, text);
}

// Arg stands apart from Args so that at least one value is required. Thus logAtLevel(0x10, 0, "n =
// $") takes the plain overload and keeps the "$", while logAtLevel(0x10, 0, "n = $", 5) comes here
// and is formatted. Level and space are both mandatory, so no IsFormat guard is needed to tell the
// forms apart.
template <typename Arg, typename... Args>
void logAtLevel(unsigned int level, unsigned int space, const char* fmt, const Arg& arg, const Args&... args)
{
    log_detail::logFormat(level, space, fmt, arg, args...);
}

} // namespace orv

#endif
