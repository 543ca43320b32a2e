#ifndef ORV_SYSTEMTOOLS_H
#define ORV_SYSTEMTOOLS_H

#include <orv/base_export.h>

#include <QString>

namespace orv {

// Short class name from a run-time type name ("class orv::XTree" and "N3orv5XTreeE" give "XTree").
ORV_BASE_EXPORT QString deMangle(const char* typeName, bool unused = false);
// The type name unchanged; null gives an empty text.
ORV_BASE_EXPORT QString deMangleFull(const char* typeName);

// Detaches from the console; only the first call counts. On Linux nothing is closed.
ORV_BASE_EXPORT void hideWindowsConsole();
ORV_BASE_EXPORT bool isConsoleHidden();

ORV_BASE_EXPORT bool deleteFile(const QString& path);
ORV_BASE_EXPORT int getCurrentProcessID();
// "ERRNO == 0" when errno is 0, else the errno text.
ORV_BASE_EXPORT QString getLastErrorMessage();
// The running executable's path (full) or its folder.
ORV_BASE_EXPORT QString get_exe_path(bool full);

// Lets the heap grow in large steps (16 MiB): a program that makes many small objects from
// several threads at once (a folder scan) then spends less time growing and locking its memory.
// Call it early, before the threads start.
ORV_BASE_EXPORT void setLargeHeapSteps();

// Catches SIGXFSZ with a handler that does nothing: a write past the file-size limit then fails
// (EFBIG) and the save tells it, instead of the signal ending the process. A handler, unlike an
// ignored signal, is not handed on to the programs the process starts. For the program's start;
// false when the signal could not be set.
ORV_BASE_EXPORT bool catchFileSizeSignal();

} // namespace orv

#endif
