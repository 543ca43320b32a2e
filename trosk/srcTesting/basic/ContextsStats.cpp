/*
 * Counts how often characters or words occur in a text file and logs them as a ranked list with
 * percentages. The command function checks the options, opens the file in a line reader and hands
 * it to the counter that --treat selects. Both counters walk the records in ascending order
 * through a small decoder that carries the bytes of a cut character into the next record, collect
 * the counts in a map and then sort them by size. A read fault ends a count without any ranking
 * and becomes a failure exit code.
 */
#include "ContextsStats.h"

#include "ContextSupport.h"

#include <orv/ArrayTools.h>
#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/StringTools.h>
#include <orv/TimeTools.h>
#include <orv/XDelimiter.h>
#include <orv/XLineInfo.h>
#include <orv/XLineReaderDA.h>
#include <orv/XMem.h>
#include <orv/XTokenizer.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/TestGuiContext.h>
#include <orv/lumex/XTools.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <map>

namespace testTroskar {

namespace {

// The default is 1,048,576. The limit stays below 2,147,483,647, so an accepted length also fits
// into a signed 32-bit integer.
constexpr unsigned long long LINE_LEN_DEFAULT = 0x100000;
constexpr unsigned long long LINE_LEN_LIMIT = 2000000000ull;

// by count, largest first; equal counts keep the order they were inserted in (ascending key)
template <typename KEY>
using Ranked = std::multimap<unsigned int, KEY, std::greater<unsigned int>>;

template <typename KEY>
Ranked<KEY> rank(const std::map<KEY, unsigned int>& table)
{
    Ranked<KEY> ranked;
    // The map delivers its keys in ascending order, and the hint at the end puts each entry behind
    // those of equal count. For example, a:2, b:5, c:2 becomes 5 b, 2 a, 2 c.
    for (const auto& entry : table)
        ranked.emplace_hint(ranked.end(), entry.second, entry.first);
    return ranked;
}

void logSummary(unsigned long long lines, unsigned int total, std::size_t unique, unsigned long long elapsed)
{
    orv::logInfo("");
    orv::logInfo("read $ lines, found $ symbols, $ are unique ( in $ sec)", orv::format1000(qint64(lines)),
                 orv::format1000(total), orv::format1000(qint64(unique)), orv::formatMicrosecond_as_Sec(elapsed));
}

QString percentOf(unsigned int count, unsigned int total)
{
    // The counts are converted before the division, as integers would yield 0 for any share below
    // one: 1 of 8 gives 12.5. The total must not be 0. The counters keep to this because each
    // ranked entry has added at least 1 to it.
    return orv::formatPercent(double(count) / double(total) * 100.0, 3);
}

void logUsage()
{
    static const char* const lines[] = {
        "scheme of stat command",
        "--file /tmp/bla.txt --show 10 --treat ( QChar | Word ) [--lineLenMax 1000 --filterDelimiter true "
        "--wordLen 2 --logTrailler false --delim \",;:.+-\"]",
        "",
        "examples:",
        "stat --file /tmp/bla.txt --show 10 --treat QChar --filterDelimiter false --logTrailler false",
        "stat --file /tmp/bla.txt --show 10 --treat Word --wordLen 3 --logTrailler true",
        "stat --file /tmp/bla.txt --show 10 --treat Word --wordLen 3 --logTrailler false --delim \",;:.+-\"",
        "",
        "optional parameter",
        "--lineLenMax value",
        "example: --lineLenMax 1000000",
        "",
        "--show 10",
        "example: --show 20",
        "example: --show all",
        "",
        "--filterDelimiter flag",
        "example: --filterDelimiter true",
        "example: --filterDelimiter false",
        "filterDelimiter works together with QChar only",
        "",
        "--wordLen 2",
        "example: --wordLen 3",
        "wordLen works together with Word only",
    };
    for (const char* line : lines)
        orv::logInfo(line);
}

// a non-number reads as 0; a number too large for 64 bits reads as the largest value
unsigned long long readULong(const QString& text)
{
    bool ok = false;
    const unsigned long long v = text.trimmed().toULongLong(&ok, 10);
    if (ok)
        return v;
    // toULongLong() fails alike on garbage and on overflow, and the pattern separates the two.
    // "99999999999999999999" consists of digits only and so yields the largest value, while "12x"
    // or "all" yields 0.
    static const QRegularExpression digits(QStringLiteral("^\\s*\\+?[0-9]+\\s*$"));
    return digits.match(text).hasMatch() ? ~0ull : 0;
}

// How many bytes at the end begin a character that the bytes do not complete.
int openTail(const QByteArray& bytes)
{
    const int n = bytes.size();
    // Three steps back are enough, because an incomplete UTF-8 character has at most three bytes.
    // For E2 82, the start of a three-byte character, the loop skips 82, finds E2 at back = 2,
    // needs 3 and returns 2. With the third byte present it finds E2 at back = 3 and returns 0.
    for (int back = 1; back <= 3 && back <= n; ++back) {
        const auto b = static_cast<unsigned char>(bytes[n - back]);
        // Bytes of the form 10xxxxxx continue a character, so its lead byte must lie further back.
        if ((b & 0xC0) == 0x80)
            continue;
        // The lead byte tells the length of the sequence. Values from 0xF8 up start no valid
        // character and count as length 1, so they are never held back.
        const int need = b >= 0xF8 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return need > back ? back : 0;
    }
    // Reached for empty input, or when only continuation bytes were seen, as at the end of a
    // complete four-byte character. Nothing is held back then.
    return 0;
}

// The records' texts, cut at character boundaries: a character that the line length cut in
// two is read with the next record of its line.
class RecordTexts
{
public:
    explicit RecordTexts(orv::XLineReaderDA& reader) : m_reader(reader) {}

    // Call it once per record in ascending order, with one RecordTexts for each pass, because
    // m_carry belongs to the record read just before. Skipping or repeating an index would join
    // bytes that do not follow each other.
    QString at(unsigned long long index)
    {
        const auto i = static_cast<unsigned int>(index);
        // For a binary file the reader's own text is used, and no bytes are carried over.
        if (m_reader.isBinaryFile())
            return m_reader.lineAt(i);
        const orv::XLineInfo& li = m_reader.lineInfoAt(i);
        QByteArray bytes = m_carry + m_reader.bytesAt(li);
        m_carry.clear();
        // Only a record without a line feed can have been cut by the length limit. The last record
        // has no successor to take its open bytes, so these are decoded where they are instead of
        // being dropped.
        if (!li.flagLF && index + 1 < m_reader.countLines()) {
            // If a cut leaves 61 62 C3 in one record and A9 in the next, open is 1: the first text
            // is "ab", and the second starts with C3 A9, which is "é".
            const int open = openTail(bytes);
            m_carry = bytes.right(open);
            bytes.chop(open);
        }
        return QString::fromUtf8(bytes);
    }

private:
    orv::XLineReaderDA& m_reader;
    QByteArray m_carry;
};

} // namespace

// Expects symbol and count in this order, the reverse of a Ranked entry, which is why
// count_symbols() swaps the two.
QString symbol_entry_text(const std::pair<QChar, unsigned int>& entry, unsigned int total)
{
    return orv::xprintF("'$', counter:$, $ %", QString(entry.first), orv::format1000(entry.second),
                        percentOf(entry.second, total));
}

// Returns false on a read fault, before any result is logged. Characters in delimiters are left
// out of the total as well, so the percentages refer to the counted symbols only.
bool count_symbols(orv::XLineReaderDA& reader, unsigned int show, const QString& delimiters)
{
    // a file changed under the reader gives no totals: the reader logged the fault once
    if (reader.isReadFaulted())
        return false;
    const unsigned long long start = orv::getMicroseconds();
    std::map<QChar, unsigned int> table;
    unsigned int total = 0;
    const unsigned long long lines = reader.countLines();
    RecordTexts texts(reader);
    for (unsigned long long i = 0; i < lines; ++i) {
        const QString line = texts.at(i);
        // Checked after each record, since the fault can arise during the read inside at(), and
        // the text just returned must not be counted then.
        if (reader.isReadFaulted())
            return false;
        // The loop runs over UTF-16 units, so a character above U+FFFF enters the table as its two
        // surrogates.
        for (const QChar c : line) {
            if (delimiters.contains(c, Qt::CaseSensitive))
                continue;
            ++table[c];
            ++total;
        }
    }
    orv::logInfo("");
    const Ranked<QChar> ranked = rank(table);
    // Taken after ranking, so the logged time includes the sort; count_words() stops its clock
    // before it.
    const unsigned long long elapsed = orv::getMicroseconds() - start;
    unsigned int n = 1;
    for (const auto& entry : ranked) {
        const QString utf8 = orv::ArrayTools::qByteArrayToString(orv::XLineInfo::get_UTF8_Bytes(entry.second), 5, 5,
                                                                 false, true, false, 0, 0, QStringLiteral(","));
        orv::logInfo("$ - sym { $ } UTF8-Sequence - $", n, symbol_entry_text({entry.second, entry.first}, total), utf8);
        // n starts at 1 and never equals a show of 0, so 0 lists everything. The test follows the
        // output, so a show of 1 logs exactly one entry.
        if (n == show)
            break;
        ++n;
    }
    logSummary(lines, total, table.size(), elapsed);
    return true;
}

// Works like count_symbols() but on tokens between delimiters. Words shorter than minWordLen count
// neither in the table nor in the total; with 2, "a" is dropped and "ab" is kept.
bool count_words(orv::XLineReaderDA& reader, unsigned int show, int minWordLen, const QString& delimiters)
{
    if (reader.isReadFaulted())
        return false;
    const unsigned long long start = orv::getMicroseconds();
    std::map<QString, unsigned int> table;
    unsigned int total = 0;
    const unsigned long long lines = reader.countLines();
    RecordTexts texts(reader);
    for (unsigned long long i = 0; i < lines; ++i) {
        // Only cut characters are joined across records, not words, so a word that the length
        // limit divides is counted as two pieces.
        const QString line = texts.at(i);
        if (reader.isReadFaulted())
            return false;
        const orv::XTokenizer words(line, delimiters, false, false);
        while (words.hasMoreToken()) {
            const QStringRef& word = words.nextToken();
            // The test for an empty word still matters when minWordLen is 0 or negative, where the
            // length test lets everything through.
            if (word.isEmpty() || word.size() < minWordLen)
                continue;
            // A QStringRef only points into a string, so the key has to be a copy that outlives
            // this record's text.
            ++table[word.toString()];
            ++total;
        }
    }
    const unsigned long long elapsed = orv::getMicroseconds() - start;
    const Ranked<QString> ranked = rank(table);
    unsigned int n = 1;
    for (const auto& entry : ranked) {
        orv::logInfo("$ - sym {$}", n,
                     orv::xprintF("'$', counter:$, $ %", entry.second, orv::format1000(entry.first),
                                  percentOf(entry.first, total)));
        if (n == show)
            break;
        ++n;
    }
    logSummary(lines, total, table.size(), elapsed);
    return true;
}

// Checks the options in order and returns at the first problem, so the file is opened only when
// path and line length are acceptable.
int test_stat(orv::KernelGUI& kernel)
{
    orv::XTools::hideOrvShowState();
    orv::Logger::setLogLevelSimple(orv::SIMPLE_LOG_LEVEL_INFO);
    kernel.addMustHaveKeys(QStringLiteral("file,treat"));
    kernel.addOptionalKeys(QStringLiteral("lineLenMax,filterDelimiter,wordLen,show"));
    if (!kernel.checkKeys()) {
        orv::logError("Argument Problems");
        logUsage();
        return RESULT_USAGE;
    }
    const QString path = optionText(kernel, QStringLiteral("file"));
    if (!orv::fileExists(path)) {
        orv::logError("File '$' does not exist", path);
        return RESULT_MISSING_FILE;
    }
    unsigned long long lineLenMax = LINE_LEN_DEFAULT;
    if (kernel.hasKey(QStringLiteral("lineLenMax")))
        lineLenMax = readULong(kernel.getString(QStringLiteral("lineLenMax")));
    // Zero stands for an entered 0 as well as for a text that is not a number; a missing option
    // keeps the default.
    if (lineLenMax == 0) {
        orv::logError("lineLenMax must be a number from 1 to $", orv::format1000(qint64(LINE_LEN_LIMIT)));
        return RESULT_USAGE;
    }
    if (lineLenMax > LINE_LEN_LIMIT) {
        // format1000() is given a signed 64-bit value here. A number above its maximum would turn
        // negative in the cast, so it is printed without grouping.
        orv::logError("lineLenMax is too big, max is $ and we have here $", orv::format1000(qint64(LINE_LEN_LIMIT)),
                      lineLenMax > 0x7fffffffffffffffull ? QString::number(lineLenMax)
                                                         : orv::format1000(qint64(lineLenMax)));
        return RESULT_USAGE;
    }
    // The word "all" is not a number and therefore reads as 0, which the counters take as no
    // limit.
    const auto show = static_cast<unsigned int>(readULong(kernel.getString(QStringLiteral("show"))));
    const int wordLen = kernel.getInt(QStringLiteral("wordLen"), 2);
    const QString delimiters =
        kernel.hasKey(QStringLiteral("delim")) ? kernel.getString(QStringLiteral("delim")) : orv::XDelimiter::sDelimAll;
    const QString treat = kernel.getString(QStringLiteral("treat"));

    orv::logInfo("");
    orv::logInfo("will read: $", path);
    orv::logInfo("max line length: $", orv::format1000(qint64(lineLenMax)));
    orv::logInfo("show: $", show == 0 ? QStringLiteral("all") : orv::format1000(show));
    if (treat == QLatin1String("Word"))
        orv::logInfo("wordLen '$'", wordLen);
    orv::logInfo("delim '$'", delimiters);
    orv::logInfo("");

    orv::XLineReaderDA reader;
    // the reader maps no empty file; an empty file has no lines to count
    orv::XMem empty;
    // With no records the counters skip their loops, log a summary of zeros and return true, so an
    // empty file counts as success.
    if (QFileInfo(path).size() == 0)
        reader.setMemory(empty, lineLenMax);
    else if (!reader.openFile(path, lineLenMax, true)) {
        orv::logError("problems with '$'", path);
        return orv::ORV_EXIT_GENERAL_FAILURE;
    }
    // The comparison is case-sensitive, so "word" matches neither branch and ends in the error
    // below.
    if (treat == QLatin1String("Word"))
        return count_words(reader, show, wordLen, delimiters) ? 0 : orv::ORV_EXIT_GENERAL_FAILURE;
    if (treat == QLatin1String("QChar"))
        return count_symbols(reader, show, delimiters) ? 0 : orv::ORV_EXIT_GENERAL_FAILURE;
    orv::logError("--treat must be QChar or Word");
    return orv::ORV_EXIT_GENERAL_FAILURE;
}

namespace {

const orv::TestGuiContextAdder addStat(&test_stat, QStringLiteral("stat"), QString());

} // namespace

} // namespace testTroskar
