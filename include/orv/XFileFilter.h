#ifndef ORV_XFILEFILTER_H
#define ORV_XFILEFILTER_H

#include <orv/base_export.h>

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <unordered_set>

namespace orv {

// Hash of the exact text of a string.
struct ORV_BASE_EXPORT QHashString
{
    unsigned long long operator()(const QString& s) const;
};

// Hash of a file's absolute path in lower case.
struct ORV_BASE_EXPORT QHashFileInfo
{
    unsigned long long operator()(const QFileInfo& file) const;
};

// Decides whether a file takes part in a search: size, modification time, text-file
// suffix, include and exclude name patterns. Built once, then only read.
struct ORV_BASE_EXPORT XFileFilter
{
    enum Area : int { NO_AREA = 0, BEFORE = 1, EQUAL = 2, BETWEEN = 3, AFTER = 4, MARK = 5 };

    QStringList arPattern;
    QStringList arNotPattern;
    long long time1 = 0; // milliseconds since 1970 UTC; earlier times are negative
    long long time2 = 0;
    Area areaTime = NO_AREA;
    unsigned long long size1 = 0;
    unsigned long long size2 = 0;
    Area areaSize = NO_AREA;
    std::unordered_set<QString, QHashString> textFileExtensions; // lower case, without the dot

    // The extensions of the files that count as text until the configuration says otherwise.
    static std::unordered_set<QString, QHashString> default_text_file_extensions();

    static QString area_to_String(Area area);
    static QString area_to_String_operator(Area area);
    QString toString() const;

    // Splits the text at blanks, commas and semicolons and appends the patterns.
    void setPattern(const QString& text, bool negative);
    QString pattern(bool negative) const;
    bool has_Pattern() const { return !arPattern.isEmpty(); }
    bool has_not_Pattern() const { return !arNotPattern.isEmpty(); }

    bool match(const QFileInfo& file) const;
    // The parts of the filter, as bits of refusingParts().
    enum Part : int { PART_SIZE = 0, PART_TIME, PART_TEXT_FILE, PART_PATTERN, PART_NOT_PATTERN, PART_COUNT };
    // The parts that refuse the file, each as the bit 1 << part; 0 when match() takes it.
    unsigned int refusingParts(const QFileInfo& file) const;
    // The parts in the order a file left out is told under the first of them that refused it: text
    // files, name pattern, NOT pattern, time, size.
    static const Part (&partsInOrder())[PART_COUNT];
    // The first part of partsInOrder() among refused (bits of refusingParts()); PART_COUNT for none.
    static Part firstRefusingPart(unsigned int refused);
    // True when no pattern has "/": text files and the patterns are told from the file's name.
    bool patternsByName() const;
    // True when match() looks at nothing but the file's name: no size or time filter and no
    // pattern with "/".
    bool matchesByName() const;
    // match() of such a filter, from the file's name alone.
    bool matchName(const QString& name) const;
    // refusingParts() of such a filter, from the file's name alone.
    unsigned int nameRefusingParts(const QString& name) const;
    bool isTextFile(const QFileInfo& file) const;
    // isTextFile() from the file's name alone.
    bool isTextFileName(const QString& name) const;
    bool has_TextFile_extensions() const { return !textFileExtensions.empty(); }
    bool has_size_filter() const { return areaSize != NO_AREA; }
    bool has_time_filter() const { return areaTime != NO_AREA; }

    bool is_size_smaller(unsigned long long v) const { return v < size1; }
    bool is_size_equals(unsigned long long v) const { return v == size1; }
    bool is_size_between(unsigned long long v) const { return size1 <= v && v <= size2; }
    bool is_size_bigger(unsigned long long v) const { return v > size2; }
    bool is_time_before(long long v) const { return v < time1; }
    bool is_time_equals(long long v) const { return v == time1; }
    bool is_time_between(long long v) const { return time1 <= v && v <= time2; }
    bool is_time_after(long long v) const { return v > time2; }

    // A pattern without "/" is matched against the file name, one with "/" against the
    // absolute path; "*" is the only wildcard, case is ignored, both ends are anchored.
    static bool patternMatches(const QString& pattern, const QFileInfo& file);
    static bool wildcardMatch(const QString& text, const QString& pattern);
};

} // namespace orv

#endif
