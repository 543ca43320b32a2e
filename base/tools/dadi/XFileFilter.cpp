/*
 * Decides whether a file passes a set of conditions on size, modification time, text-file suffix,
 * wanted patterns and unwanted patterns. A condition that is not set restricts nothing, and the
 * ones that are set must all hold. match gives the full answer from a QFileInfo; matchName answers
 * from a bare name, and may stand in for match only when matchesByName is true. refusingParts
 * tells which conditions failed as a bit mask, from which firstRefusingPart picks the one to
 * report.
 */
#include <orv/XFileFilter.h>

#include <orv/FileTools.h>

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/StringTools.h>
#include <orv/XTokenizer.h>

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <limits>

namespace orv {

unsigned long long QHashString::operator()(const QString& s) const
{
    return qHash(s, 0);
}

// Paths that differ only in case get the same hash; whether they count as one file is left to the
// container's comparison.
unsigned long long QHashFileInfo::operator()(const QFileInfo& file) const
{
    return qHash(file.absoluteFilePath().toLower(), 0);
}

QString XFileFilter::area_to_String(Area area)
{
    switch (area) {
    case NO_AREA:
        return QStringLiteral("NO_AREA");
    case BEFORE:
        return QStringLiteral("BEFORE");
    case EQUAL:
        return QStringLiteral("EQUAL");
    case BETWEEN:
        return QStringLiteral("BETWEEN");
    case AFTER:
        return QStringLiteral("AFTER");
    case MARK:
        return QStringLiteral("MARK");
    }
    return QStringLiteral("UNKNOWN");
}

// MARK shares the sign of BETWEEN, so the two cannot be told apart in this form.
QString XFileFilter::area_to_String_operator(Area area)
{
    switch (area) {
    case NO_AREA:
        return QStringLiteral("NO_AREA");
    case BEFORE:
        return QStringLiteral("<");
    case EQUAL:
        return QStringLiteral("=");
    case BETWEEN:
    case MARK:
        return QStringLiteral("<.>");
    case AFTER:
        return QStringLiteral(">");
    }
    return QStringLiteral("UNKNOWN");
}

namespace {

QString dateText(long long ms)
{
    return qt::toString(QDateTime::fromMSecsSinceEpoch(ms), false);
}

// "op v1, v2" or the BETWEEN form, each value written by form. inclusive: BEFORE and AFTER take their
// bound (times), so they read "<=" and ">="; a BETWEEN without an upper bound (the largest value) is
// written ">= v1".
template <typename T, typename Form>
QString areaText(XFileFilter::Area area, T v1, T v2, const char* between, Form form, bool inclusive)
{
    if (area == XFileFilter::BETWEEN) {
        // With v1 = 10 and v2 = 20 the text names both bounds; with v2 at the largest value of T
        // it stops after v1.
        if (v2 == std::numeric_limits<T>::max())
            return QStringLiteral(">= ") + form(v1);
        return QStringLiteral(">= ") + form(v1) + QLatin1String(between) + form(v2);
    }
    QString s = XFileFilter::area_to_String_operator(area);
    if (inclusive && (area == XFileFilter::BEFORE || area == XFileFilter::AFTER))
        s += QLatin1Char('=');
    s += QLatin1Char(' ');
    // A bound of 0 is left out: BEFORE with v1 = 10 and v2 = 0 gives "< " and the 10, while EQUAL
    // with v1 = 0 gives "= " and no number.
    if (v1 != 0)
        s += form(v1);
    if (v2 != 0)
        s += QStringLiteral(", ") + form(v2);
    return s;
}

} // namespace

// Parts that are not set leave no trace, so a filter without patterns, size or time gives an empty
// string. The text-file suffixes are not written.
QString XFileFilter::toString() const
{
    QString s;
    if (!arPattern.isEmpty())
        s += QLatin1Char('{') + arPattern.join(QString()) + QLatin1Char('}');
    if (!arNotPattern.isEmpty())
        s += QStringLiteral("~{") + arNotPattern.join(QString()) + QLatin1Char('}');
    if (areaSize != NO_AREA) {
        const auto form = [](unsigned long long v) { return format1000(static_cast<long long>(v)); };
        s += QStringLiteral("SIZE:{") + areaText(areaSize, size1, size2, " & <=", form, false) + QLatin1Char('}');
    }
    if (areaTime != NO_AREA)
        s += QStringLiteral("TIME:{") + areaText(areaTime, time1, time2, "  <= ", dateText, true) + QLatin1Char('}');
    return s;
}

// Adds to the list and does not replace it: two calls with "*.c" and "*.h" leave both patterns in
// force. Empty text changes nothing, so it cannot be used to reset the list.
void XFileFilter::setPattern(const QString& text, bool negative)
{
    if (text.isEmpty())
        return;
    QStringList& list = negative ? arNotPattern : arPattern;
    XTokenizer tokens(text.trimmed(), QStringLiteral(" ,;"), false, false);
    for (unsigned int i = 0; i < tokens.size(); ++i)
        list << tokens.tokenAt(i).toString().trimmed();
}

// The comma is one of the separators setPattern splits at, so the result can be fed back to it.
QString XFileFilter::pattern(bool negative) const
{
    return (negative ? arNotPattern : arPattern).join(QLatin1Char(','));
}

// Only what follows the last dot counts, in lower case: "a.tar.GZ" is looked up as "gz". The set
// must therefore hold lower-case suffixes without a dot. A name without a suffix is no text file.
bool XFileFilter::isTextFile(const QFileInfo& file) const
{
    const QString suffix = file.suffix().toLower();
    return !suffix.isEmpty() && textFileExtensions.count(suffix) != 0;
}

// Expects a bare file name. In a path such as "a.b/c" the last dot belongs to the directory, and
// "b/c" would be looked up.
bool XFileFilter::isTextFileName(const QString& name) const
{
    // the suffix as a file information reads it: after the last dot
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    return !suffix.isEmpty() && textFileExtensions.count(suffix) != 0;
}

// The first condition that fails ends the test. An area of NO_AREA or MARK compares nothing and
// lets the file go on to the next condition.
bool XFileFilter::match(const QFileInfo& file) const
{
    switch (areaSize) {
    case BEFORE:
    case EQUAL:
    case BETWEEN:
    case AFTER: {
        // QFileInfo reports size 0 for a file that does not exist, so such a file passes BEFORE
        // with any size1 above 0.
        const unsigned long long size = static_cast<unsigned long long>(file.size());
        // BEFORE and AFTER leave their bound out, BETWEEN takes both of its bounds. With size1 =
        // 100, a file of 100 bytes fails BEFORE and AFTER but passes EQUAL and BETWEEN 100 and
        // 200.
        const bool ok = areaSize == BEFORE  ? size < size1
                        : areaSize == EQUAL ? size == size1
                        : areaSize == AFTER ? size > size1
                                            : size1 <= size && size <= size2;
        if (!ok)
            return false;
        break;
    }
    default:
        break;
    }
    if (areaTime == BEFORE || areaTime == EQUAL || areaTime == BETWEEN || areaTime == AFTER) {
        const long long time = file.lastModified().toMSecsSinceEpoch();
        // Unlike sizes, times take their bound: a file changed exactly at time1 passes both BEFORE
        // and AFTER. The comparison is in milliseconds, so EQUAL needs the exact millisecond.
        const bool ok = areaTime == BEFORE  ? time <= time1
                        : areaTime == EQUAL ? time == time1
                        : areaTime == AFTER ? time >= time1
                                            : time1 <= time && time <= time2;
        if (!ok) {
            if (areaTime == AFTER)
                logDebug("negative");
            return false;
        }
    }
    if (!textFileExtensions.empty() && !isTextFile(file))
        return false;
    // One wanted pattern that matches is enough; an empty list wants every file.
    if (!arPattern.isEmpty()) {
        bool any = false;
        for (const QString& p : arPattern) {
            if (patternMatches(p, file)) {
                any = true;
                break;
            }
        }
        if (!any)
            return false;
    }
    // An unwanted pattern wins over a wanted one: with "*.txt" wanted and "a*" unwanted, "a.txt"
    // is refused.
    for (const QString& p : arNotPattern) {
        if (patternMatches(p, file))
            return false;
    }
    return true;
}

// The result is 0 when the file matches. Otherwise every condition is tested again, without
// stopping at the first failure, so that several bits can be set together.
unsigned int XFileFilter::refusingParts(const QFileInfo& file) const
{
    if (match(file))
        return 0;
    unsigned int parts = 0;
    // each part on its own: a filter of that part alone
    XFileFilter part;
    // Relies on a default-constructed filter restricting nothing: with only the size fields
    // copied, match can fail for the size alone.
    part.areaSize = areaSize;
    part.size1 = size1;
    part.size2 = size2;
    if (!part.match(file))
        parts |= 1u << PART_SIZE;
    // The fresh filter drops the size condition; left in, it would also set the time bit for a
    // file of the wrong size.
    part = XFileFilter();
    part.areaTime = areaTime;
    part.time1 = time1;
    part.time2 = time2;
    if (!part.match(file))
        parts |= 1u << PART_TIME;
    if (!textFileExtensions.empty() && !isTextFile(file))
        parts |= 1u << PART_TEXT_FILE;
    if (!arPattern.isEmpty() && std::none_of(arPattern.begin(), arPattern.end(), [&file](const QString& p) {
            return patternMatches(p, file);
        }))
        parts |= 1u << PART_PATTERN;
    if (std::any_of(arNotPattern.begin(), arNotPattern.end(),
                    [&file](const QString& p) { return patternMatches(p, file); }))
        parts |= 1u << PART_NOT_PATTERN;
    return parts;
}

// The order in which reasons are reported, the name's before the file's data. A new Part must be
// added here too: an array element without a value would silently become the part numbered 0.
const XFileFilter::Part (&XFileFilter::partsInOrder())[PART_COUNT]
{
    static const Part order[PART_COUNT] = {PART_TEXT_FILE, PART_PATTERN, PART_NOT_PATTERN, PART_TIME, PART_SIZE};
    return order;
}

// A file refused by both a wanted pattern and its size reports PART_PATTERN, which comes earlier
// in the order. PART_COUNT stands for no refusal.
XFileFilter::Part XFileFilter::firstRefusingPart(unsigned int refused)
{
    for (const Part part : partsInOrder())
        if (refused & (1u << part))
            return part;
    return PART_COUNT;
}

// The name's share of refusingParts; the size and time bits are not set here. Every pattern is
// compared with the bare name, even one with a "/", which patternMatches would compare with the
// whole path. Check patternsByName first.
unsigned int XFileFilter::nameRefusingParts(const QString& name) const
{
    const auto matches = [&name](const QString& p) { return !p.isEmpty() && wildcardMatch(name, p); };
    unsigned int parts = 0;
    if (!textFileExtensions.empty() && !isTextFileName(name))
        parts |= 1u << PART_TEXT_FILE;
    if (!arPattern.isEmpty() && std::none_of(arPattern.begin(), arPattern.end(), matches))
        parts |= 1u << PART_PATTERN;
    if (std::any_of(arNotPattern.begin(), arNotPattern.end(), matches))
        parts |= 1u << PART_NOT_PATTERN;
    return parts;
}

bool XFileFilter::patternsByName() const
{
    const auto hasPath = [](const QString& p) { return p.contains(QLatin1Char('/')); };
    return std::none_of(arPattern.begin(), arPattern.end(), hasPath)
           && std::none_of(arNotPattern.begin(), arNotPattern.end(), hasPath);
}

// When this is true, a directory listing's names are enough, and no file needs to be asked for its
// size or time.
bool XFileFilter::matchesByName() const
{
    return !has_size_filter() && !has_time_filter() && patternsByName();
}

// Runs the tests of nameRefusingParts but stops at the first refusal. The size and time conditions
// are ignored, not treated as failed.
bool XFileFilter::matchName(const QString& name) const
{
    const auto matches = [&name](const QString& p) { return !p.isEmpty() && wildcardMatch(name, p); };
    if (!textFileExtensions.empty() && !isTextFileName(name))
        return false;
    if (!arPattern.isEmpty() && std::none_of(arPattern.begin(), arPattern.end(), matches))
        return false;
    return std::none_of(arNotPattern.begin(), arNotPattern.end(), matches);
}

// A "/" anywhere in the pattern switches the comparison from the file's name to its absolute path.
// An empty pattern matches nothing, so an empty entry among the unwanted patterns refuses no file.
bool XFileFilter::patternMatches(const QString& pattern, const QFileInfo& file)
{
    if (pattern.isEmpty())
        return false;
    if (pattern.contains(QLatin1Char('/')))
        return wildcardMatch(file.absoluteFilePath(), pattern);
    return wildcardMatch(file.fileName(), pattern);
}

bool XFileFilter::wildcardMatch(const QString& text, const QString& pattern)
{
    // The namespace must be written out: without it the name would find this member, which would
    // call itself without end.
    return orv::wildcardMatch(text, pattern);
}

std::unordered_set<QString, QHashString> XFileFilter::default_text_file_extensions()
{
    // clang-format off
    static const char* const kExtensions[] = {
        "txt", "c", "cc", "cs", "hxx", "h", "cpp", "hpp", "css", "html", "htm", "xml", "eml", "qml", "cmake",
        "doxygen", "cbp", "filters", "md", "xhtml", "cfg", "ini", "bat", "cmd", "sh", "ses", "mes", "dyn", "sln",
        "eww", "ewp", "vcproj", "vcxproj", "ewp", "json", "user", "vssscc", "vsmdi", "vspscc", "int",
        "testrunconfig", "xslt", "manifest", "pkgdef", "rst", "dotsettings", "conf", "yaml", "list", "depend",
        "dyn", "java", "kt", "py", "pro", "properties", "pl", "jam", "v2", "idx", "qbk", "docbook", "gold", "stl",
        "bdf", "nas", "pc", "md", "gradle", "iml", "js", "bas", "vb", "def", "ts", "log"};
    // clang-format on
    std::unordered_set<QString, QHashString> set;
    // Entries listed twice, such as "md" and "dyn", collapse in the set. New entries must be lower
    // case and without a dot, as the lookups use that form.
    for (const char* e : kExtensions)
        set.insert(QString::fromLatin1(e));
    return set;
}

} // namespace orv
