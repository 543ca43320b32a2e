#include "EngineFixture.h"

#include <dadi/FileBytes_p.h>

#include <QFile>

using enginetest::EngineFixture;
using enginetest::filterOf;
using orv::dadi::XContentFilter;
using troskar::FileBytes;
using troskar::FileResult;
using troskar::Trosk;

namespace {

// "start-end/category" of every mark, in order.
std::vector<std::string> marksOf(const orv::dadi::XRamLayer& layer)
{
    std::vector<std::string> out;
    for (const orv::dadi::XRam& m : layer.arMarkRam)
        out.push_back(std::to_string(m.start) + "-" + std::to_string(m.end) + "/" + std::to_string(m.category));
    return out;
}

// A text larger than what is read in one go: lines of every length around the block size,
// hits at block borders, CRLF lines and a last line without a line feed.
QByteArray largeText()
{
    const int block = static_cast<int>(FileBytes::kBlock);
    QByteArray text;
    int line = 0;
    while (text.size() < static_cast<int>(FileBytes::kReadLimit) + 3 * block) {
        QByteArray l;
        switch (line % 7) {
        case 0: l = "alpha beta. gamma alpha"; break;
        case 1: l = QByteArray(block - 3, 'x') + " alpha"; break;  // crosses a block border
        case 2: l = "Beta gamma; delta\r"; break;
        case 3: l = QByteArray(3 * block, 'y') + " beta alpha"; break; // longer than a block
        case 4: l = "nothing here"; break;
        case 5: l = "delta. alpha? beta alpha."; break;
        default: l = QByteArray(line % 50, 'z'); break;
        }
        text += l + "\n";
        ++line;
    }
    return text + "alpha at the end";
}

TEST_F(EngineFixture, LargeFilesReadInChunksGiveTheMarksOfTheWholeText)
{
    const QByteArray text = largeText();
    ASSERT_GT(text.size(), static_cast<int>(FileBytes::kReadLimit));
    const QFileInfo* file = add("large.txt", text);
    // a line longer than the buffer: the file is mapped instead
    QByteArray oneLine(static_cast<int>(FileBytes::kCapacity) + 100, 'w');
    oneLine.replace(100, 5, "alpha").append(" beta alpha");
    const QFileInfo* longLine = add("one-line.txt", oneLine);

    struct Case
    {
        const char* expression;
        XContentFilter::Scope scope;
        bool regEx;
    };
    const Case cases[] = {
        {"alpha", XContentFilter::Paragraph, false},
        {"alpha & beta{i}", XContentFilter::Paragraph, false},
        {"alpha & ~delta", XContentFilter::Sentence, false},
        {"~gamma", XContentFilter::Paragraph, false}, // holds without hits: every line counts
        {"alpha & beta", XContentFilter::File, false},
        {"bet?a\\s+al", XContentFilter::Paragraph, true},
    };
    for (const QFileInfo* fi : {file, longLine}) {
        QFile f(fi->absoluteFilePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        for (const Case& c : cases) {
            SCOPED_TRACE(fi->fileName().toStdString() + " " + c.expression);
            XContentFilter whole = filterOf(c.expression, c.scope, c.regEx);
            const orv::dadi::XRamLayer expected =
                whole.dadi_in_memory(0, bytes.constData(), static_cast<unsigned long long>(bytes.size()), false);

            Trosk engine;
            int done = 0;
            engine.listenerDone.add([&done] { ++done; });
            engine.max_thread = 2;
            engine.contentFilter = filterOf(c.expression, c.scope, c.regEx);
            ASSERT_EQ(enginetest::runSearch(engine, {fi}, &done), 1);
            if (expected.arMarkRam.empty()) {
                EXPECT_EQ(engine.countResults(), 0u);
                continue;
            }
            ASSERT_EQ(engine.countResults(), 1u);
            EXPECT_EQ(marksOf(engine.results()[0].ramLayer), marksOf(expected));
            EXPECT_EQ(engine.bytesRead(), static_cast<unsigned long long>(bytes.size()));
            unsigned long long lines = 0;
            for (const troskar::DadiThread& w : engine.controller->arThreads)
                lines += w.stats.lines.load();
            EXPECT_EQ(lines, static_cast<unsigned long long>(bytes.count('\n')) + 1);
        }
    }
}

// Sparse hits: most chunks hold no term and are screened out in the same pass that counts
// their lines; the lines of the whole file are still counted and the marks are those of the
// whole text.
TEST_F(EngineFixture, ScreenedOutChunksStillCountTheirLines)
{
    const long long block = static_cast<long long>(FileBytes::kBlock);
    QByteArray text;
    int line = 0;
    while (text.size() < static_cast<int>(FileBytes::kReadLimit) + 4 * static_cast<int>(block)) {
        text += line % 3 ? QByteArray("plain filler without the words\n") : QByteArray(line % 61, 'q') + "\r\n";
        ++line;
    }
    // hits near chunk borders, a folded one and one in the last bytes (no line feed after it)
    for (long long at : {block - 2, 3 * block + 5, 9 * block - 4})
        text.replace(static_cast<int>(at), 6, "Needle");
    text.replace(static_cast<int>(5 * block), 6, "needle");
    text += "the last needle";
    const QFileInfo* file = add("sparse.txt", text);
    for (const char* expression : {"needle", "needle{i}", "needle & last", "needle{i} & last", "needle | absent"}) {
        SCOPED_TRACE(expression);
        XContentFilter whole = filterOf(expression, XContentFilter::Paragraph, false);
        const orv::dadi::XRamLayer expected =
            whole.dadi_in_memory(0, text.constData(), static_cast<unsigned long long>(text.size()), false);
        ASSERT_FALSE(expected.arMarkRam.empty());
        Trosk engine;
        int done = 0;
        engine.listenerDone.add([&done] { ++done; });
        engine.max_thread = 1;
        engine.contentFilter = filterOf(expression, XContentFilter::Paragraph, false);
        ASSERT_EQ(enginetest::runSearch(engine, {file}, &done), 1);
        ASSERT_EQ(engine.countResults(), 1u);
        EXPECT_EQ(marksOf(engine.results()[0].ramLayer), marksOf(expected));
        EXPECT_EQ(engine.controller->arThreads[0].stats.lines.load(),
                  static_cast<unsigned long long>(text.count('\n')) + 1);
    }
}

// One worker reads every file into the same buffer: a small file after a large one (and a
// large one after files that screened out) sees only its own bytes, never the rest of the
// one before.
TEST_F(EngineFixture, TheReadBufferReusedAcrossFileSizesGivesEachFileItsOwnMarks)
{
    const int block = static_cast<int>(FileBytes::kBlock);
    QByteArray large;
    for (int i = 0; large.size() < 3 * block + 1000; ++i)
        large += i % 5 ? QByteArray("filler line ") + QByteArray::number(i) + "\n" : QByteArray("alpha beta here\n");
    large += "alpha at the end";
    // the small files lie wholly within what the large one left in the buffer
    const QByteArray contents[] = {
        large,
        "alpha\n",                   // its end stands where the large file went on
        "no term in here at all\n",  // screened out
        "beta only",                  // no line feed at the end
        large.left(2 * block + 77),   // a large one again, shorter
        "x alpha",
        QByteArray(),                 // empty
        "alpha beta\nbeta alpha\n",
    };
    std::vector<const QFileInfo*> files;
    int n = 0;
    for (const QByteArray& data : contents)
        files.push_back(add(QString("file%1.txt").arg(n++), data));
    for (const char* expression : {"alpha", "alpha & beta", "beta{i}"}) {
        SCOPED_TRACE(expression);
        Trosk engine;
        int done = 0;
        engine.listenerDone.add([&done] { ++done; });
        engine.max_thread = 1; // one worker: one buffer for all files, in their order
        engine.contentFilter = filterOf(expression);
        ASSERT_EQ(enginetest::runSearch(engine, files, &done), 1);
        size_t at = 0;
        for (size_t i = 0; i < files.size(); ++i) {
            XContentFilter whole = filterOf(expression);
            const QByteArray& data = contents[i];
            const orv::dadi::XRamLayer expected =
                whole.dadi_in_memory(0, data.constData(), static_cast<unsigned long long>(data.size()), false);
            if (expected.arMarkRam.empty())
                continue;
            ASSERT_LT(at, engine.results().size()) << i;
            const FileResult& result = engine.results()[at++];
            EXPECT_EQ(result.fileInfo.fileName(), files[i]->fileName());
            EXPECT_EQ(marksOf(result.ramLayer), marksOf(expected)) << i;
        }
        EXPECT_EQ(at, engine.results().size());
    }
}

} // namespace
