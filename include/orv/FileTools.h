#ifndef ORV_FILETOOLS_H
#define ORV_FILETOOLS_H

#include <orv/base_export.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace orv {

// Existence, names and paths
ORV_BASE_EXPORT bool dirExists(const QString& path);
ORV_BASE_EXPORT bool fileExists(const QString& path);
ORV_BASE_EXPORT bool fileExists(const char* path);
ORV_BASE_EXPORT bool isRegularFile(const QString& path); // no FIFO, device or socket
// Opens path (open(2) flags, O_CREAT with mode 0600 allowed) only when it is a regular file, and never
// blocks on the open: a FIFO, device, socket or folder in its place is refused. The descriptor is
// close-on-exec and blocking again; -1 on failure, with errno set and why telling what is there.
ORV_BASE_EXPORT int openRegularFd(const QString& path, int flags, QString* why = nullptr);
// The same for a QFile, on its own file name; the file owns the descriptor. A Qt resource (":/...")
// is opened as it is.
ORV_BASE_EXPORT bool openRegularFile(QFile& file, QIODevice::OpenMode mode, QString* why = nullptr);
// Moves an unusable file aside as the next free path+suffix, path+suffix.2, ... and drops no earlier
// copy; a file equal to an earlier copy is removed and that copy's name given. "" when that failed.
ORV_BASE_EXPORT QString keepDistinctCopy(const QString& path, const QString& suffix);
ORV_BASE_EXPORT QString ensureNativePath(const QString& path);
ORV_BASE_EXPORT QString getFileExtension(const QString& path, bool lower);
ORV_BASE_EXPORT QString getFileExtension(const QFileInfo& fi, bool lower);
ORV_BASE_EXPORT qint64 getFileLength(const QString& path);
ORV_BASE_EXPORT QString getPureFilename(const QString& path);
ORV_BASE_EXPORT QString getRelPath(const QString& base, const QString& path);
ORV_BASE_EXPORT QString getTmpFilename(const QString& name);
ORV_BASE_EXPORT bool mkDirPath(const QString& path, bool flagAll);
ORV_BASE_EXPORT QString shortenFilePath(const QString& path, int maxLen);
ORV_BASE_EXPORT QString shortenFilePath(const QFileInfo& fi, int maxLen);
ORV_BASE_EXPORT QString get_string_number(const QString& text, unsigned int width);
ORV_BASE_EXPORT QString get_last_error_message();

// Application name
ORV_BASE_EXPORT void set_application_name(const char* path);
ORV_BASE_EXPORT QString application_name();

// Whole files (regular files only)
ORV_BASE_EXPORT QString readAsciiFile(const QString& path);
ORV_BASE_EXPORT QByteArray readAsciiFileByteArray(const QString& path);
ORV_BASE_EXPORT bool writeByteArrayToFile(const QByteArray& bytes, const QString& path);

// File kinds
ORV_BASE_EXPORT bool is_text_file(const QFileInfo& fi);
ORV_BASE_EXPORT bool is_text_file(const QString& path);
ORV_BASE_EXPORT bool canBe_QImage(const QString& path);
ORV_BASE_EXPORT bool canBe_QImage(const QFileInfo& fi);

// Wildcards: '*' is any run of characters, every other character stands for itself,
// case does not matter, the match is anchored at both ends.
ORV_BASE_EXPORT bool pattern_match_wild_card(const QString& name, QString pattern);
ORV_BASE_EXPORT bool pattern_match_wild_card(const QFileInfo& fi, QString pattern);

// The wildcard match itself ('*' any run, case-folded, anchored at both ends); an empty text
// matches a pattern of stars only.
ORV_BASE_EXPORT bool wildcardMatch(const QString& text, const QString& pattern);

// A wildcard pattern kept for matching many names; an empty pattern or name never matches.
class ORV_BASE_EXPORT WildCardPattern
{
public:
    WildCardPattern() = default;
    explicit WildCardPattern(const QString& pattern);

    bool isValid() const { return m_valid; }
    bool matches(const QString& name) const;
    bool matches(const QFileInfo& fi) const;

private:
    QString m_pattern;
    bool m_valid = false;
};

// Environment of an external program
ORV_BASE_EXPORT void fileInfo_to_env(const QFileInfo& fi);
ORV_BASE_EXPORT void fileInfo_env_show(unsigned int indent);

// Diagnostics
ORV_BASE_EXPORT void show_debug_locations();

} // namespace orv

#endif
