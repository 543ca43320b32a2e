/*
 * Counts the characters or words of a text file and turns the result into an HTML page. generate
 * walks through the lines, skips delimiters and counts into a map; ordered then picks the most
 * frequent entries, which become the rows of table, with summary above them. head, file_header and
 * end are the page parts shared with the stopped page and the preview's first view. Nothing is
 * kept between calls, and the caller's running flag is polled once per line, so a count can run on
 * a worker and be cancelled.
 */
#include "gui/stats/StatsReport.h"

#include <orv/ArrayTools.h>
#include <orv/QtTextForms.h>
#include <orv/StringTools.h>
#include <orv/TimeTools.h>
#include <orv/XDelimiter.h>
#include <orv/XLineReaderDA.h>
#include <orv/XTokenizer.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTranslate.h>

#include <QDateTime>

#include <algorithm>
#include <map>
#include <vector>

namespace troskar {
namespace StatsReport {

namespace {

// Equals 100 * 1024 * 1024 and is passed to the reader as its limit for one line.
constexpr unsigned long long kMaxLineLength = 0x6400000;

// One table line. percentage runs from 0 to 100; bytes is shown for characters only, so word rows
// carry a placeholder there.
struct Row
{
    QString text;
    quint32 count;
    double percentage;
    QString bytes;
};

// every character above 128 as a numeric entity of its code point (a pair of surrogates is one)
QString encode(const QString& text)
{
    QString out;
    const QVector<uint> codes = text.toUcs4();
    for (uint c : codes) {
        // A (65) is copied as it is, while é (233) is written as an entity with the number 233.
        if (c > 128)
            out += QStringLiteral("&#") + QString::number(c) + QLatin1Char(';');
        else
            out += QChar(ushort(c));
    }
    return out;
}

QString cell(const QString& value)
{
    return QStringLiteral("<td style='text-align:center;'>") + value + QStringLiteral("</td>");
}

QString headerCell(const QString& title)
{
    return QStringLiteral("<th>") + title + QStringLiteral("</th>");
}

// The chars flag adds a fifth column. Header and rows both have to follow it, or the cells no
// longer match their titles.
QString table(const std::vector<Row>& rows, bool chars)
{
    QString s = QStringLiteral("<table width = '100%' style='border: 1px solid black'  >");
    s += QStringLiteral("<tr>") + headerCell(orv::xt(QStringLiteral("Number")));
    s += headerCell(chars ? orv::xt(QStringLiteral("Char")) : orv::xt(QStringLiteral("Word")));
    s += headerCell(orv::xt(QStringLiteral("Count"))) + headerCell(orv::xt(QStringLiteral("Percentage")));
    if (chars)
        s += headerCell(orv::xt(QStringLiteral("Bytes")));
    s += QStringLiteral("</tr>");
    int number = 1;
    for (const Row& r : rows) {
        s += QStringLiteral("<tr>");
        s += cell(QString::number(number++));
        s += cell(encode(r.text));
        s += cell(QString::number(r.count));
        s += cell(percent(r.percentage));
        if (chars)
            s += cell(r.bytes);
        s += QStringLiteral("</tr>");
    }
    s += QStringLiteral("</table>");
    return s;
}

QString summary(unsigned long long lines, unsigned long long total, size_t unique, unsigned long long us, bool chars)
{
    const QString read = orv::xtCount(lines, QStringLiteral("read %1 line"), QStringLiteral("read %1 lines"))
                             .arg(orv::format1000((long long)lines));
    const QString found =
        (chars ? orv::xtCount(total, QStringLiteral("found %1 symbol"), QStringLiteral("found %1 symbols"))
               : orv::xtCount(total, QStringLiteral("found %1 word"), QStringLiteral("found %1 words")))
            .arg(orv::format1000((long long)total));
    const QString distinct = orv::xtCount(unique, QStringLiteral("%1 is unique"), QStringLiteral("%1 are unique"))
                                 .arg(orv::format1000((long long)unique));
    // The three-argument arg replaces the markers in a single pass, so a percent sign with a digit
    // inside one of the texts is not taken for another marker.
    return QStringLiteral("%1, %2, %3 ").arg(read, found, distinct)
           + orv::xt(QStringLiteral("( in %1 sec)")).arg(orv::formatMicrosecond_as_Sec(us)) + QStringLiteral("\n");
}

// highest count first, equal counts in ascending key order, at most countShow (0: all)
template <typename K>
std::vector<std::pair<K, quint32>> ordered(const std::map<K, quint32>& counts, unsigned int countShow)
{
    // The map delivers its keys in ascending order and the stable sort keeps that order among
    // equal counts. With a:2, b:5, c:2 and countShow 2 the result is b, a.
    std::vector<std::pair<K, quint32>> v(counts.begin(), counts.end());
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (countShow != 0 && v.size() > countShow)
        v.resize(countShow);
    return v;
}

// characters, not UTF-16 units
unsigned int characters(const QStringRef& word)
{
    unsigned int n = 0;
    // A surrogate pair is counted by its first half alone: a letter followed by one pair has 3
    // units but 2 characters.
    for (const QChar c : word)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

// the size in KB, MB or GB with two decimals, the unit in the user's words
QString approxSize(double bytes)
{
    // Decimal units with strict limits: 1,500,000 bytes give 1.50 MB, but exactly 1,000,000 still
    // give 1000.00 KB.
    if (bytes > 1e9)
        return orv::xt(QStringLiteral("%1 GB")).arg(QString::asprintf("%.2f", bytes / 1e9));
    if (bytes > 1e6)
        return orv::xt(QStringLiteral("%1 MB")).arg(QString::asprintf("%.2f", bytes / 1e6));
    return orv::xt(QStringLiteral("%1 KB")).arg(QString::asprintf("%.2f", bytes / 1000.0));
}

double share(quint32 count, unsigned long long total)
{
    // A file without any counted entry has a total of 0 and gets 0 instead of a division by zero.
    // 3 of 12 give 25.0.
    return total == 0 ? 0.0 : double(count) / double(total) * 100.0;
}

} // namespace

// Leaves the body element open, so whatever is appended has to finish with end().
QString head(const QColor& background, const QColor& text)
{
    QString s;
    s += QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n");
    s += QStringLiteral("<html>\n<head>\n");
    s += QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"/>\n");
    s += QStringLiteral("<title>Statistics</title>\n</head>\n");
    s += QStringLiteral("<body style=\"background-color:%1;color:%2;\">\n").arg(background.name(), text.name());
    return s;
}

QString file_header(const QFileInfo& fi)
{
    auto row = [](const QString& label, const QString& value) {
        return QStringLiteral("<tr><td style=\"padding-right:20px;padding-left:20px;\">") + label
               + QStringLiteral("</td><td>") + value + QStringLiteral("</td></tr>");
    };
    // the path is outside input: escaped, so a name cannot add markup
    QString s = QStringLiteral("<h2>\"") + fi.absoluteFilePath().toHtmlEscaped() + QStringLiteral("\"</h2>");
    s += QStringLiteral("<h3><table>");
    s += row(orv::xt(QStringLiteral("Timestamp:")), fi.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm")));
    s += row(orv::xt(QStringLiteral("Size:")), orv::format1000(fi.size())
                                                   + orv::xtCount(static_cast<unsigned long long>(fi.size()),
                                                                  QStringLiteral(" byte"), QStringLiteral(" bytes"))
                                                   + QStringLiteral(" (~") + approxSize(double(fi.size()))
                                                   + QLatin1Char(')'));
    s += QStringLiteral("</table></h3>");
    return s;
}

QString end()
{
    return QStringLiteral("</body>\n</html>\n");
}

QString stopped(const QFileInfo& fi, const QColor& background, const QColor& text)
{
    return head(background, text) + file_header(fi) + QStringLiteral("<hr/>\n<br/>\n") + QStringLiteral("<h3>")
           + orv::xt(QStringLiteral("Generating Statistics Stopped")).toHtmlEscaped() + QStringLiteral("</h3>\n")
           + end();
}

QString percent(double value)
{
    // Three decimals without a percent sign, so 100.0 / 3 gives 33.333. asprintf writes a decimal
    // point whatever the user's locale.
    return QString::asprintf("%.3f", value);
}

// Returns a complete page, also when the file cannot be opened. After a cancel it returns a bare
// marker text, which the caller has to drop.
QString generate(const std::atomic<bool>& running, const QFileInfo& fi, unsigned int countShow, unsigned int wordLen,
                 const QColor& background, const QColor& text)
{
    const bool chars = wordLen == 1;
    // The time shown for words runs from here and includes opening the file and counting its
    // lines; the character branch takes its own start after both.
    const unsigned long long wordStart = orv::getMicroseconds();
    QString report = head(background, text) + file_header(fi) + QStringLiteral("<hr/>\n");
    orv::XLineReaderDA reader;
    if (!reader.openFile(fi.absoluteFilePath(), kMaxLineLength, true)) {
        report += QStringLiteral("<p>")
                  + orv::xt(QStringLiteral("Problems with '%1'")).arg(orv::qt::toString(fi)).toHtmlEscaped()
                  + QStringLiteral("</p>") + end();
        return report;
    }
    const QString& delims = orv::XDelimiter::sDelimAll;
    const unsigned long long lines = reader.countLines();
    unsigned long long total = 0;
    std::vector<Row> rows;
    size_t unique = 0;
    unsigned long long us = 0;
    if (chars) {
        const unsigned long long start = orv::getMicroseconds();
        // by code point: the two halves of a surrogate pair are one character
        std::map<uint, quint32> counts;
        for (unsigned long long i = 0; i < lines; i++) {
            if (!running.load())
                return QStringLiteral("break!");
            const QVector<uint> codes = reader.lineAt(unsigned(i)).toUcs4();
            for (uint c : codes) {
                // The delimiters are single UTF-16 units, so larger code points are kept from the
                // test. Cut down to 16 bits, U+10020 would become 0x0020, a space, and be skipped.
                if (c <= 0xFFFF && delims.contains(QChar(ushort(c))))
                    continue;
                total++;
                counts[c]++;
            }
        }
        unique = counts.size();
        for (const auto& e : ordered(counts, countShow)) {
            // The length of 1 is needed because the key is a lone code point with no terminator
            // after it.
            const QString ch = QString::fromUcs4(&e.first, 1);
            // The share refers to everything counted, not to the rows shown, so a table shortened
            // by countShow may add up to less than 100.
            rows.push_back(Row{ch, e.second, share(e.second, total),
                               orv::ArrayTools::qByteArray_to_hex_string(ch.toUtf8(), 50, 5, 0)});
        }
        us = orv::getMicroseconds() - start;
    } else {
        std::map<QString, quint32> counts;
        for (unsigned long long i = 0; i < lines; i++) {
            // a stopped run's report is dropped anyway
            if (!running.load())
                return QStringLiteral("break!");
            const QString line = reader.lineAt(unsigned(i));
            orv::XTokenizer tok(line, delims, false, false);
            while (tok.hasMoreToken()) {
                const QStringRef& word = tok.nextToken();
                // The length is a minimum: with 3, "to" is skipped while "one" and "seven" count.
                if (characters(word) < wordLen)
                    continue;
                total++;
                // toString makes a copy of its own, since a QStringRef merely points into text
                // that is gone after this line. Keys are case-sensitive: "The" and "the" are two
                // entries.
                counts[word.toString()]++;
            }
        }
        unique = counts.size();
        for (const auto& e : ordered(counts, countShow))
            rows.push_back(Row{e.first, e.second, share(e.second, total), QStringLiteral("---")});
        us = orv::getMicroseconds() - wordStart;
    }
    report += summary(lines, total, unique, us, chars) + QStringLiteral("<hr/>\n") + table(rows, chars) + end();
    return report;
}

} // namespace StatsReport
} // namespace troskar
