#ifndef ORV_LOADFILE_P_H
#define ORV_LOADFILE_P_H

#include <orv/Log.h>
#include <orv/XError.h>
#include <orv/XFileReader.h>

#include <QString>

#include <cerrno>

namespace orv {

// Opens a file for loading into a memory block: its length, or -1 after the log line and the error.
inline qint64 openFileForLoad(FileReader& reader, const QString& path, XError& error)
{
    if (!reader.open(path)) {
        const int e = errno; // before logging, which may change it
        logError("XMem::loadFromFile, cannot open file '$' for reading", path);
        error.setErrno(e);
        return -1;
    }
    const qint64 fileLength = reader.getFileLen();
    if (fileLength <= 0) {
        logError("XMem::loadFromFile, cannot open file '$' for reading, file is empty - 0 bytes", path);
        error.setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE);
        return -1;
    }
    return fileLength;
}

} // namespace orv

#endif
