/*
 * Checks the counters of a search and the request that pairs a file filter with a content filter.
 * For the counters it covers the text form, copying, reset and reading during writes from another
 * thread; for the request, how the two halves are joined into one text and carried over by copies.
 */
#include <orv/XDadiStats.h>
#include <orv/dadi/XFilter.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using orv::XDadiStats;
using orv::dadi::XFilter;

namespace {

// Leaves filesUnread and filesIncomplete as a new object has them, in which case toString mentions
// neither.
XDadiStats stats(unsigned long long total, unsigned long long files, unsigned long long lines, unsigned long long bytes,
                 unsigned long long hits)
{
    XDadiStats s;
    s.filesTotal = total;
    s.files = files;
    s.lines = lines;
    s.bytes = bytes;
    s.hits = hits;
    return s;
}

} // namespace

// Counts get a dot between thousands, 12345 becoming 12.345, while byte sizes go up in steps of
// 1000 with a dot as the decimal point: 2500000 is 2.50 MB.
TEST(DadiStats, TextShowsCountsInTheirForms)
{
    struct Case
    {
        XDadiStats s;
        const char* text;
    };
    const Case cases[] = {
        {XDadiStats(), "files total:0, files :0, lines :0, bytes :0.00 KB, hits :0"},
        {stats(12345, 17, 0, 2500000, 3), "files total:12.345, files :17, lines :0, bytes :2.50 MB, hits :3"},
        {stats(1, 2, 1234567, 3000000000ULL, 1000),
         "files total:1, files :2, lines :1.234.567, bytes :3.00 GB, hits :1.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.s.toString(), QString::fromLatin1(c.text));

    // files left out are part of the statistics, and survive a copy
    XDadiStats left = stats(5, 2, 10, 1000, 4);
    left.filesUnread = 3;
    left.filesIncomplete = 1200;
    const XDadiStats copy(left);
    EXPECT_EQ(copy.toString(), QStringLiteral("files total:5, files :2, lines :10, bytes :1.00 KB, hits :4, "
                                              "unread :3, not fully searched :1.200"));
    XDadiStats cleared = copy;
    cleared.reset();
    EXPECT_EQ(cleared.filesUnread.load(), 0u);
    EXPECT_EQ(cleared.filesIncomplete.load(), 0u);
}

TEST(DadiStats, CopiesAreIndependentAndResetClearsAll)
{
    const XDadiStats source = stats(1, 2, 3, 4, 5);
    XDadiStats copy(source);
    XDadiStats assigned;
    assigned = source;
    XDadiStats moved{XDadiStats(source)};
    // Each object is compared before it is reset, so one that shared counters with an earlier one
    // would already read as cleared. The source must still add up to 1 + 2 + 3 + 4 + 5 = 15
    // afterwards.
    for (XDadiStats* s : {&copy, &assigned, &moved}) {
        EXPECT_EQ(s->toString(), source.toString());
        s->reset();
        EXPECT_EQ(s->toString(), XDadiStats().toString());
    }
    EXPECT_EQ(source.filesTotal.load() + source.files.load() + source.lines.load() + source.bytes.load()
                  + source.hits.load(),
              15u);
}

TEST(DadiStats, FieldsAreReadWhileAnotherThreadWrites)
{
    XDadiStats s;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (unsigned long long i = 1; i <= 20000; ++i)
            s.hits = i;
        done = true;
    });
    unsigned long long last = 0;
    while (!done.load()) {
        const unsigned long long now = s.hits.load();
        // This must stay an EXPECT: a failed ASSERT would return while writer is still joinable,
        // and destroying such a thread ends the program.
        EXPECT_GE(now, last);
        last = now;
    }
    // The thread uses s and done by reference, so it has to end before they go out of scope.
    writer.join();
    EXPECT_EQ(s.hits.load(), 20000u);
}

TEST(SearchRequest, TextAndContents)
{
    XFilter plain;
    EXPECT_TRUE(plain.isValid());
    EXPECT_TRUE(static_cast<bool>(plain));
    EXPECT_FALSE(plain.has_content_filter());
    EXPECT_EQ(plain.toString(false), QString());
    EXPECT_EQ(plain.widgetProblem, nullptr);

    XFilter names;
    names.fileFilter.setPattern("*.txt", false);
    EXPECT_EQ(names.toString(true), QStringLiteral("file: \"{*.txt}\""));
    EXPECT_FALSE(names.has_content_filter());

    XFilter content;
    ASSERT_TRUE(content.contentFilter.createSymbols("alpha & beta", false));
    EXPECT_TRUE(content.has_content_filter());
    // Built from the content filter's own text, so this checks how the halves are joined, not how
    // an expression is printed. An unset file half still appears, as empty quotes.
    const QString expected =
        QStringLiteral("file: \"\", content: \"") + content.contentFilter.toString(false) + QStringLiteral("\"");
    EXPECT_EQ(content.toString(false), expected);
    EXPECT_FALSE(content.contentFilter.toString(false).isEmpty());

    XFilter both = content;
    both.fileFilter.setPattern("*.c", false);
    EXPECT_TRUE(both.toString().startsWith(QStringLiteral("file: \"{*.c}\", content: \"")));

    XFilter badRegex;
    badRegex.fileFilter.setPattern("*.h", true);
    badRegex.contentFilter.createSymbols("(unclosed", true);
    // The content expression does not compile, so its half is left out of the text.
    EXPECT_EQ(badRegex.toString(), QStringLiteral("file: \"~{*.h}\""));
}

TEST(SearchRequest, CopiesCarryBothHalves)
{
    XFilter a;
    a.fileFilter.setPattern("*.c *.h", false);
    a.fileFilter.areaSize = orv::XFileFilter::BEFORE;
    a.fileFilter.size1 = 5000;
    ASSERT_TRUE(a.contentFilter.createSymbols("x | y", false));
    XFilter b(a);
    XFilter c;
    c = a;
    XFilter d{XFilter(a)};
    for (const XFilter* f : {&b, &c, &d}) {
        EXPECT_EQ(f->toString(), a.toString());
        EXPECT_EQ(f->fileFilter.arPattern, QStringList({"*.c", "*.h"}));
        EXPECT_EQ(f->contentFilter.arSymbols.size(), a.contentFilter.arSymbols.size());
    }
    // Shows that the size limit is part of the text, so the toString comparisons above cover
    // areaSize and size1 too.
    EXPECT_TRUE(a.toString().contains(QStringLiteral("SIZE:{< 5.000}")));
}
