// The expression holds over a whole unit (the file, a line, a sentence) however the unit is
// read: whole, in chunks and pieces, in ranges shared by idle workers, or a line in windows.
#include "EngineFixture.h"

#include <dadi/FileBytes_p.h>
#include <dadi/FileSearch_p.h>
#include <dadi/Searcher_p.h>

#include <common/TestFiles.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

using enginetest::filterOf;
using orv::dadi::XContentFilter;
using troskar::FileBytes;
using troskar::FileResult;

namespace {

// "start-end/category" of every mark, in layer order.
std::vector<std::string> marksInOrder(const orv::dadi::XRamLayer& layer)
{
    std::vector<std::string> out;
    for (const orv::dadi::XRam& m : layer.arMarkRam)
        out.push_back(std::to_string(m.start) + "-" + std::to_string(m.end) + "/" + std::to_string(m.category));
    return out;
}

struct UnitCase
{
    const char* expression;
    XContentFilter::Scope scope;
};

// Searches the file as a worker does (with the screen of its terms) and compares the layer with
// that of the whole text searched at once.
void expectWholeLayer(const QString& path, const QByteArray& text, const UnitCase& c, unsigned long long range,
                      unsigned long long window, unsigned long long mappedLine)
{
    XContentFilter whole = filterOf(c.expression, c.scope);
    const orv::dadi::XRamLayer expected =
        whole.dadi_in_memory(0, text.constData(), static_cast<unsigned long long>(text.size()), false);
    const XContentFilter filter = filterOf(c.expression, c.scope);
    troskar::FileSearchShare share;
    share.setRangeSize(range);
    troskar::Searcher searcher(filter, "test");
    searcher.setScreen(orv::dadi::XContentPrefilter(filter));
    searcher.setShare(range ? &share : nullptr);
    if (window != 0)
        searcher.buffer().setLineWindow(window);
    if (mappedLine != 0)
        searcher.setMappedLineLimit(mappedLine);
    const FileResult r = searcher.searchPath(path);
    EXPECT_EQ(marksInOrder(r.ramLayer), marksInOrder(expected));
    EXPECT_EQ(r.ramLayer.hitsNotMarked, expected.hitsNotMarked);
    EXPECT_FALSE(r.isIncomplete());
}

} // namespace

// A large file (read in chunks, screened in pieces, its ranges shared) gives the layer of its
// whole text: File scope short-circuits, negates and counts over the whole file, not piece by
// piece.
TEST(WholeUnits, ALargeFileGivesTheLayerOfItsWholeText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray filler;
    for (int i = 0; filler.size() < static_cast<int>(FileBytes::kReadLimit); ++i)
        filler += "other words on line " + QByteArray::number(i) + "\n";
    const QByteArray text = "GPL here. and there\n" + filler + "MIT MIT MIT MIT. mit? GPL\n" + filler + "last MIT";
    const QString path = orvtest::writeFile(dir, "large.txt", text);
    const UnitCase cases[] = {
        {"GPL | MIT", XContentFilter::File},         {"MIT | GPL", XContentFilter::File},
        {"BSD | MIT", XContentFilter::File},         {"GPL & MIT", XContentFilter::File},
        {"MIT & ~BSD", XContentFilter::File},        {"~BSD", XContentFilter::File},
        {"~GPL | MIT", XContentFilter::File},        {"(BSD | MIT) & GPL", XContentFilter::File},
        {"BSD | (MIT & GPL)", XContentFilter::File}, {"MIT{3}", XContentFilter::File},
        {"MIT{3} | GPL", XContentFilter::File},      {"mit{i,w} & GPL", XContentFilter::File},
        {"GPL | MIT", XContentFilter::Paragraph},    {"MIT & ~GPL", XContentFilter::Paragraph},
        {"MIT{2} | GPL", XContentFilter::Paragraph}, {"(mit{i,w} | GPL) & MIT", XContentFilter::Paragraph},
        {"GPL | MIT", XContentFilter::Sentence},     {"MIT & ~GPL", XContentFilter::Sentence},
    };
    for (unsigned long long range : {0ull, 1ull << 20}) {
        for (const UnitCase& c : cases) {
            SCOPED_TRACE(std::string(c.expression) + " scope " + std::to_string(int(c.scope)) + " range "
                         + std::to_string(range));
            expectWholeLayer(path, text, c, range, 0, 0);
        }
    }
}

// A line longer than the read buffer's window is one paragraph whatever its length: a term found
// in any window of it counts for the whole line, and a line gives at most one NOT mark.
TEST(WholeUnits, ALineLongerThanTheWindowIsOneParagraph)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const unsigned long long window = 2 * FileBytes::kAlign;
    const int longLine = static_cast<int>(FileBytes::kBlock) / 2; // two of them make a file read in chunks
    const QByteArray text = "short needle line\n" + QByteArray("GPL ") + QByteArray(longLine, 'x') + " needle MIT end\n"
                            + "plain line\n" + QByteArray(longLine, 'y') + " end. zzz or not";
    const QString path = orvtest::writeFile(dir, "long-lines.txt", text);
    ASSERT_GT(static_cast<unsigned long long>(text.size()), FileBytes::kBlock);
    const UnitCase cases[] = {
        {"~needle", XContentFilter::Paragraph},       {"~zzz", XContentFilter::Paragraph},
        {"end & ~needle", XContentFilter::Paragraph}, {"needle & GPL", XContentFilter::Paragraph},
        {"GPL | MIT", XContentFilter::Paragraph},     {"needle{2}", XContentFilter::Paragraph},
        {"end{w} & ~x", XContentFilter::Paragraph},   {"~needle", XContentFilter::Sentence},
        {"~zzz", XContentFilter::Sentence},           {"GPL | MIT", XContentFilter::File},
    };
    // the whole line mapped is no longer than the window here, whatever the line's length
    const unsigned long long mappedLine = 2 * window;
    for (unsigned long long range : {0ull, 65536ull}) {
        for (const UnitCase& c : cases) {
            SCOPED_TRACE(std::string(c.expression) + " scope " + std::to_string(int(c.scope)) + " range "
                         + std::to_string(range));
            expectWholeLayer(path, text, c, range, window, mappedLine);
        }
    }
}

// A line longer than the longest one mapped whole is searched by a regular expression in windows
// of that length, each seeing the text before it: no "^" or word edge at a window's start, a
// look-behind sees across it; only the line's true end is an end: no "$", "\z", word edge,
// look-ahead or empty match at a window's end. In Sentence scope every sentence is its own text
// ("^" at its start, nothing behind it), as in the whole line. The hits are those of the whole
// line; a file whose unit was matched in windows is told as not fully searched, short sentences are
// matched whole.
TEST(WholeUnits, RegexWindowsOfALineLongerThanTheMappedOneSeeTheTextBeforeThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const unsigned long long window = 2 * FileBytes::kAlign;
    // "QZ" every third (fifth) byte: some window starts at one, wherever the windows are cut
    const QByteArray line = QByteArray("xQZ").repeated(static_cast<int>(FileBytes::kBlock / 2));
    const QByteArray sentences = QByteArray(".QZxy").repeated(static_cast<int>(FileBytes::kBlock / 3));
    const struct
    {
        XContentFilter::Scope scope;
        QByteArray line;
        std::vector<const char*> expressions;
        bool windowed; // the unit matched is longer than a window
    } cases[] = {
        {XContentFilter::Paragraph,
         line,
         {"^QZ", "\\bQZ", "(?<=x)QZ", "(?<!x)QZ", "QZ", "Zx", "[xQ]$", "\\z", "Z\\b", "x(?!.)", "Q*", "\\z|Zx"},
         true},
        {XContentFilter::Sentence, sentences, {"^QZ", "(?<=\\.)QZ", "(?<!\\.)QZ", "QZxy\\.", "(?<=x)y"}, false},
    };
    for (const auto& c : cases) {
        const QByteArray text = "QZ first\n" + c.line + "\nlast QZ\n";
        const QString path = orvtest::writeFile(dir, "one-long-line.txt", text);
        ASSERT_GT(static_cast<unsigned long long>(text.size()), FileBytes::kBlock); // read in chunks
        for (const char* expression : c.expressions) {
            SCOPED_TRACE(std::string(expression) + " scope " + std::to_string(int(c.scope)));
            XContentFilter whole = filterOf(expression, c.scope, true);
            const orv::dadi::XRamLayer expected =
                whole.dadi_in_memory(0, text.constData(), static_cast<unsigned long long>(text.size()), false);
            ASSERT_FALSE(expected.isIncomplete());
            const XContentFilter filter = filterOf(expression, c.scope, true);
            troskar::Searcher searcher(filter, "test");
            searcher.setScreen(orv::dadi::XContentPrefilter(filter));
            searcher.buffer().setLineWindow(window);
            searcher.setMappedLineLimit(2 * window);
            const FileResult r = searcher.searchPath(path);
            EXPECT_EQ(marksInOrder(r.ramLayer), marksInOrder(expected));
            EXPECT_EQ(r.isIncomplete(), c.windowed);
        }
    }
}

// A UTF-8 byte-order mark that begins a file is no text, however the file is read (whole, in
// chunks and pieces, in ranges): "^" matches after it and the marks keep the file's offsets. The
// same bytes at the start of a later line, chunk or range are text.
TEST(WholeUnits, AByteOrderMarkThatBeginsTheFileIsNoText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray bom("\xEF\xBB\xBF");
    QByteArray lines;
    for (int i = 0; lines.size() < static_cast<int>(FileBytes::kReadLimit); ++i)
        lines += (i % 2 ? bom : QByteArray()) + "#include <x" + QByteArray::number(i) + ".h> needle\n";
    const struct
    {
        const char* expression;
        bool regEx;
    } cases[] = {{"^#include", true}, {"^\\W", true}, {"~zzz", false}, {"include{w}", false}};
    for (const QByteArray& body : {QByteArray("#include <a.h>\n"), lines}) {
        const QString path = orvtest::writeFile(dir, "bom.c", bom + body);
        for (unsigned long long range : {0ull, 65536ull}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(c.expression) + " over " + std::to_string(body.size()) + " bytes, range "
                             + std::to_string(range));
                // the text after the mark, searched alone: its marks three bytes on
                XContentFilter alone = filterOf(c.expression, XContentFilter::Paragraph, c.regEx);
                orv::dadi::XRamLayer expected =
                    alone.dadi_in_memory(0, body.constData(), static_cast<unsigned long long>(body.size()), false);
                for (orv::dadi::XRam& m : expected.arMarkRam) {
                    m.start += 3;
                    m.end += 3;
                }
                const XContentFilter filter = filterOf(c.expression, XContentFilter::Paragraph, c.regEx);
                troskar::FileSearchShare share;
                share.setRangeSize(range);
                troskar::Searcher searcher(filter, "test");
                searcher.setScreen(orv::dadi::XContentPrefilter(filter));
                searcher.setShare(range ? &share : nullptr);
                const FileResult r = searcher.searchPath(path);
                ASSERT_FALSE(expected.arMarkRam.empty());
                EXPECT_EQ(marksInOrder(r.ramLayer), marksInOrder(expected));
                EXPECT_EQ(r.ramLayer.hitsNotMarked, expected.hitsNotMarked);
            }
        }
    }
}
