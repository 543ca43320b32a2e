#ifndef ORV_FILENAMES_H
#define ORV_FILENAMES_H

#include <orv/base_export.h>

#include <QByteArray>
#include <QString>

class QTextCodec;
struct stat;

namespace orv {

// File names are bytes; QString holds them through the locale codec (QFile::encodeName and
// decodeName). Where the locale is UTF-8 (or plain ASCII) the library installs, when it is
// loaded, a UTF-8 codec for the locale that keeps every byte sequence: a byte that is no part of
// valid UTF-8 becomes the lone surrogate U+DC80..U+DCFF and turns back into the same byte.
// So a name such as "bad\xff.txt" or the Latin-1 "caf\xe9.txt" is found, opened and shown.

// The escaping UTF-8 codec (one per process; made on first use).
ORV_BASE_EXPORT QTextCodec* escapingUtf8Codec();
// Makes the escaping codec the locale codec when the locale's character set is UTF-8 or ASCII;
// false when another character set is kept. Done once when the library is loaded.
ORV_BASE_EXPORT bool installFileNameCodec();

// Opens path with open(2) flags, also when it is longer than the system's path limit: the
// folders are then opened one stretch at a time, each relative to the one before. -1 and errno
// on failure.
ORV_BASE_EXPORT int openLongPath(const QByteArray& path, int flags);
// stat(2) of path (following links), also past the path limit; false and errno on failure.
ORV_BASE_EXPORT bool statLongPath(const QByteArray& path, struct ::stat* st);
// Opens the folder that holds path's last part (O_PATH, for *at calls) and gives that part's
// offset in path; -1 and errno on failure.
ORV_BASE_EXPORT int openParentFolder(const QByteArray& path, int* nameOffset);

// A name as shown to the user: each invisible format character (Unicode category Cf: the
// direction marks, embeddings, overrides and isolates, zero-width characters, the byte-order mark
// ...) written as "<U+XXXX>", so that a name such as "rtl\u202Eexe.txt" reads as it is and not as
// "rtltxt.exe". A name without one comes back as it is, without a copy.
ORV_BASE_EXPORT QString shownName(const QString& name);

} // namespace orv

#endif
