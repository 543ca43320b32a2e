#ifndef ORV_ERRORHANDLING_H
#define ORV_ERRORHANDLING_H

#include <orv/base_export.h>

#include <QString>

// Fatal checks: stop the logger, print the report, pause and exit with code 1.
// The pause is 5000 ms; the environment variable ORV_FATAL_PAUSE_MS overrides it.
[[noreturn]] ORV_BASE_EXPORT void nullPointerHandling(const char* file, int line, const QString& text);
[[noreturn]] ORV_BASE_EXPORT void boolExpressionHandling(const char* file, int line);

// The fatal checks at the place of the call, as the compiler names it.
#define ORV_FATAL_NULL(text) ::nullPointerHandling(__FILE__, __LINE__, text)
#define ORV_FATAL_EXPRESSION() ::boolExpressionHandling(__FILE__, __LINE__)

namespace orv {

// Exit codes of the framework's programs.
enum OrvExitCode : int {
    ORV_EXIT_OK = 0,
    ORV_EXIT_GENERAL_FAILURE = 1,
    ORV_EXIT_CONFIGURATION = 2,
    ORV_EXIT_MATH = 3,
    ORV_EXIT_FILE_NOT_FOUND = 4,
    ORV_EXIT_IO = 5,
    ORV_EXIT_ARGUMENT = 6,
    ORV_EXIT_XML = 7,
    ORV_EXIT_QUIT_GUI = 8,
    ORV_EXIT_PARSING = 9,
    ORV_EXIT_CHECKSUM = 10,
    ORV_EXIT_MAIN_HELPER = 30
};

ORV_BASE_EXPORT QString exitOrvErrorCodeToString(int code);

// Logs the message, counts down the seconds, stops the logger and exits with code 1.
[[noreturn]] ORV_BASE_EXPORT void exitApp(const QString& message, unsigned int seconds);

// The pause of the fatal checks in milliseconds (5000, or ORV_FATAL_PAUSE_MS).
ORV_BASE_EXPORT unsigned int fatalPauseMs();

// The source path as the fatal reports show it: below the project folder (so from the library
// folder on), without extension. Paths the compiler gives relative to the build folder count too.
ORV_BASE_EXPORT QString shortSourcePath(const char* file);

} // namespace orv

#endif
