/*
 * Checks how a WinTroskarConfig travels between its members and the text attributes of an XNode.
 * The fixture tests fill a node by hand or through toNode, read it with fromNode and compare the
 * members, which pins the defaults, the accepted ranges and the stored text forms. Rows of a table
 * share one node, so a row overwrites the attribute that the row before it left. The tests at the
 * end use no node and look at extension parsing, copying and the null case.
 */
#include <gui/config/WinTroskarConfig.h>

#include <orv/LogLevel.h>
#include <orv/XNode.h>

#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include <memory>

using troskar::WinTroskarConfig;

namespace {

// A node "Config" below an application node, as the app context finds it.
struct ConfigNode : public ::testing::Test
{
    // The test framework builds a new fixture object for each test, so attributes set in one test
    // do not reach the next.
    ConfigNode() { node = app.getCreateNode(QStringLiteral("Config"), QString()); }
    orv::XNode app;
    orv::XNode* node;
};

// Sorts the copy so that a comparison does not depend on the set's iteration order. Expected lists
// must therefore be written in sorted order.
QStringList sortedExtensions(const WinTroskarConfig& c)
{
    QStringList list;
    for (const QString& e : c.textFileExtensions)
        list << e;
    list.sort();
    return list;
}

// Compares absolute paths as text. The folders need not exist for this, so made-up names such as
// /opt/x will do.
QStringList sortedFolders(const WinTroskarConfig::FolderSet& set)
{
    QStringList list;
    for (const QFileInfo& fi : set)
        list << fi.absoluteFilePath();
    list.sort();
    return list;
}

} // namespace

TEST_F(ConfigNode, EmptyNodeKeepsDefaultsAndFillsListsAndChild)
{
    WinTroskarConfig c;
    // Stays unread as the reference, because the default thread count is not one fixed number
    // here: the checks below bound it to 1 to 8.
    const WinTroskarConfig defaults;
    c.fromNode(node);

    // The node was empty before, so this child can come only from the reading itself.
    ASSERT_NE(node->query(QStringLiteral("TextFiles")), nullptr);
    EXPECT_FALSE(c.flagUseStartFolder); // the one default a missing key changes
    EXPECT_EQ(c.sStartFolder, QDir::homePath());
    EXPECT_EQ(c.countThreads, defaults.countThreads);
    EXPECT_GE(c.countThreads, 1u);
    EXPECT_LE(c.countThreads, 8u);
    EXPECT_EQ(c.filterBits, 0x20u);
    EXPECT_EQ(c.scope, 1u);
    EXPECT_EQ(c.li_pos, 1);
    EXPECT_TRUE(c.flag_tro_read_only);
    EXPECT_EQ(c.HotkeyCyclePreviews, 0x6000000u);
    EXPECT_EQ(c.markBudgetMB, 64u);
    // 64 MB are 64 * 2^20 = 67108864 bytes. The largest budget that reading accepts, 1048576 MB,
    // is 2^40 bytes and needs more than 32 bits.
    EXPECT_EQ(c.markBudgetBytes(), 64ull << 20);
    // A new record holds no extensions, so these come from the list that reading fills in when the
    // node names none.
    EXPECT_TRUE(c.textFileExtensions.count(QStringLiteral("txt")));
    EXPECT_TRUE(c.textFileExtensions.count(QStringLiteral("cpp")));
    EXPECT_EQ(sortedFolders(c.filter), (QStringList{"/dev", "/proc", "/run", "/sys"}));
}

// Where other tests show what an empty node gives, the values here differ from it, for example
// scope 2 instead of 1 and markBudgetMB 300 instead of 64. A key that is not written or not read
// then shows up as a mismatch.
TEST_F(ConfigNode, RoundTripRestoresEveryStoredMember)
{
    WinTroskarConfig a;
    a.flagUseFilter = false;
    a.flagTreeDirOnly = true;
    a.flagTreeDateSize = true;
    a.flagTreeMouseOverInfo = false;
    // It has to be true here: with false, the check on b below would pass even if the flag were
    // stored.
    a.flagDarkTheme = true; // not stored
    a.flagStatusBar = true;
    a.flagConfirmQuit = true;
    a.flag_tro_read_only = false;
    a.li_pos = 2;
    a.textFileExtensions = {QStringLiteral("log"), QStringLiteral("md")};
    // The blank and the umlaut must survive the Base64 text that holds the folder filter.
    a.filter = {QFileInfo(QStringLiteral("/tmp/a b")), QFileInfo(QStringLiteral("/var/ü"))};
    // The largest count that reading accepts; 65 would come back as 2.
    a.countThreads = 64;
    a.filterBits = 0x82;
    a.scope = 2;
    a.flagRegEx = false;
    // fontSize would refuse 9, as its range starts at 10, but the hex view size must bring it back
    // unchanged.
    a.fontSizeHexView = 9;
    a.fontSize = 21;
    a.flagRuler = false;
    a.flagAutoWrap = true;
    a.HotkeyCyclePreviews = 0x8000000;
    a.flagUseStartFolder = true;
    a.sStartFolder = QStringLiteral("/home/ä b/Ordner");
    a.flagUseRootFolder = true;
    a.sRootFolder = QStringLiteral("/srv/данные");
    a.flagPropAutoLoad = false;
    a.max_file_size_auto_calc_checksums = 4000;
    a.markBudgetMB = 300;
    a.toNode(node);

    WinTroskarConfig b;
    b.fromNode(node);
    EXPECT_EQ(b.flagUseFilter, a.flagUseFilter);
    EXPECT_EQ(b.flagTreeDirOnly, a.flagTreeDirOnly);
    EXPECT_EQ(b.flagTreeDateSize, a.flagTreeDateSize);
    EXPECT_EQ(b.flagTreeMouseOverInfo, a.flagTreeMouseOverInfo);
    EXPECT_FALSE(b.flagDarkTheme);
    EXPECT_EQ(b.flagStatusBar, a.flagStatusBar);
    EXPECT_EQ(b.flagConfirmQuit, a.flagConfirmQuit);
    EXPECT_EQ(b.flag_tro_read_only, a.flag_tro_read_only);
    EXPECT_EQ(b.li_pos, a.li_pos);
    // the fresh record holds no extensions before reading, so the sets match exactly
    WinTroskarConfig empty;
    EXPECT_TRUE(empty.textFileExtensions.empty());
    EXPECT_EQ(sortedExtensions(b), (QStringList{"log", "md"}));
    EXPECT_EQ(sortedFolders(b.filter), (QStringList{"/tmp/a b", "/var/ü"}));
    EXPECT_EQ(b.countThreads, a.countThreads);
    EXPECT_EQ(b.filterBits, a.filterBits);
    EXPECT_EQ(b.scope, a.scope);
    EXPECT_EQ(b.flagRegEx, a.flagRegEx);
    EXPECT_EQ(b.fontSizeHexView, a.fontSizeHexView);
    EXPECT_EQ(b.fontSize, a.fontSize);
    EXPECT_EQ(b.flagRuler, a.flagRuler);
    EXPECT_EQ(b.flagAutoWrap, a.flagAutoWrap);
    EXPECT_EQ(b.HotkeyCyclePreviews, a.HotkeyCyclePreviews);
    EXPECT_EQ(b.flagUseStartFolder, a.flagUseStartFolder);
    EXPECT_EQ(b.sStartFolder, a.sStartFolder);
    EXPECT_EQ(b.flagUseRootFolder, a.flagUseRootFolder);
    EXPECT_EQ(b.sRootFolder, a.sRootFolder);
    EXPECT_EQ(b.flagPropAutoLoad, a.flagPropAutoLoad);
    EXPECT_EQ(b.max_file_size_auto_calc_checksums, a.max_file_size_auto_calc_checksums);
    EXPECT_EQ(b.markBudgetMB, a.markBudgetMB);

    // stored forms: text attributes as the file holds them
    EXPECT_EQ(node->getString(QStringLiteral("flagRuler")), QStringLiteral("false"));
    EXPECT_EQ(node->getString(QStringLiteral("countThreads")), QStringLiteral("64"));
    // The root folder is stored as Base64 of its UTF-8 bytes. That text is plain ASCII, so
    // toLatin1 loses nothing of the Cyrillic name.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(node->getString(QStringLiteral("root")).toLatin1())),
              a.sRootFolder);
    EXPECT_FALSE(node->hasAttribute(QStringLiteral("flagDarkTheme")));
}

// The words true and on count in upper and lower case, and so do the positive numbers. Other text,
// a negative number and an empty value give false; they do not keep the current value.
TEST_F(ConfigNode, LenientBooleans)
{
    // clang-format off
    const struct { const char* text; bool expected; } table[] = {
        {"true", true}, {"TRUE", true}, {"ON", true}, {"on", true}, {"1", true}, {"7", true},
        {"false", false}, {"yes", false}, {"0", false}, {"-3", false}, {"", false},
    };
    // clang-format on
    for (const auto& row : table) {
        node->setString(QStringLiteral("flagRuler"), QString::fromLatin1(row.text));
        WinTroskarConfig c;
        // Starting from the opposite value exposes a text that reading skips: for "yes" the flag
        // starts as true and must become false.
        c.flagRuler = !row.expected;
        c.fromNode(node);
        EXPECT_EQ(c.flagRuler, row.expected) << "flagRuler=\"" << row.text << '"';
    }
}

// The accepted range is 1 to 64, and a number outside it gives 2 instead of the nearest limit.
// 4294967297 is 2^32 + 1 and comes out as 1, the value of its low 32 bits, so the range check sees
// the shortened number.
TEST_F(ConfigNode, CountThreadsOutsideRangeBecomesTwo)
{
    const struct
    {
        const char* text;
        unsigned int expected;
    } table[] = {
        {"0", 2}, {"65", 2}, {"-1", 2}, {"4294967297", 1}, {"1", 1}, {"64", 64}, {"12", 12},
    };
    for (const auto& row : table) {
        node->setString(QStringLiteral("countThreads"), QString::fromLatin1(row.text));
        WinTroskarConfig c;
        c.fromNode(node);
        EXPECT_EQ(c.countThreads, row.expected) << "countThreads=\"" << row.text << '"';
    }
    // text that is no number counts as missing: the current value stays
    node->setString(QStringLiteral("countThreads"), QStringLiteral("many"));
    WinTroskarConfig c;
    // 5 differs from the 2 that replaces a number out of range, so the check tells the two cases
    // apart.
    c.countThreads = 5;
    c.fromNode(node);
    EXPECT_EQ(c.countThreads, 5u);
}

// Accepts 1 to 1048576 and does not clamp: 1048577 becomes 64, not 1048576.
TEST_F(ConfigNode, MarkBudgetOutsideRangeBecomesTheDefault)
{
    const struct
    {
        const char* text;
        unsigned int expected;
    } table[] = {
        {"0", 64}, {"-1", 64}, {"1048577", 64}, {"1", 1}, {"1048576", 1048576}, {"500", 500},
    };
    for (const auto& row : table) {
        node->setString(QStringLiteral("markBudgetMB"), QString::fromLatin1(row.text));
        WinTroskarConfig c;
        c.fromNode(node);
        EXPECT_EQ(c.markBudgetMB, row.expected) << "markBudgetMB=\"" << row.text << '"';
    }
}

// The accepted range is 10 to 64. Two different ways lead to 14: a number such as 9 or 65 is
// replaced with a warning, while the text "many" is no number and gives 14 silently.
TEST_F(ConfigNode, FontSizesOutsideTheDialogsRangeBecomeTheDefaultWithAWarning)
{
    const struct
    {
        const char* text;
        unsigned int expected;
        bool warned;
    } table[] = {
        {"-3", 14, true},  {"100000", 14, true}, {"0", 14, true},   {"9", 14, true},     {"65", 14, true},
        {"10", 10, false}, {"64", 64, false},    {"22", 22, false}, {"many", 14, false},
    };
    for (const auto& row : table) {
        node->setString(QStringLiteral("fontSize"), QString::fromLatin1(row.text));
        // Must exist before fromNode, which logs the warning while it reads. A capture per row
        // keeps the warning of one row out of the next.
        LogCapture log;
        WinTroskarConfig c;
        c.fontSize = 14;
        c.fromNode(node);
        EXPECT_EQ(c.fontSize, row.expected) << "fontSize=\"" << row.text << '"';
        bool warned = false;
        for (const LogCapture::Line& l : log.lines())
            warned = warned || (l.level == orv::LOG_WARN && l.text.contains(QLatin1String("fontSize:")));
        EXPECT_EQ(warned, row.warned) << "fontSize=\"" << row.text << '"';
        // what is written back is what is used
        c.toNode(node);
        EXPECT_EQ(node->getString(QStringLiteral("fontSize")), QString::number(row.expected)) << row.text;
    }
}

TEST_F(ConfigNode, ExtensionListsSplitAtCommasAndBlanks)
{
    // clang-format off
    const struct { const char* text; QStringList expected; } table[] = {
        {"txt, cpp,,h", {"cpp", "h", "txt"}},
        {"a b\tc", {"a", "b", "c"}},
        {",,md,", {"md"}},
    };
    // clang-format on
    for (const auto& row : table) {
        orv::XNode* text = node->getCreateNode(QStringLiteral("TextFiles"), QString());
        text->setString(QStringLiteral("ext"), QString::fromLatin1(row.text));
        // Reading adds to the extensions a record already holds, so a shared record would carry
        // cpp, h and txt into the second row.
        WinTroskarConfig c;
        c.fromNode(node);
        EXPECT_EQ(sortedExtensions(c), row.expected) << row.text;

        WinTroskarConfig::ExtensionSet before = c.textFileExtensions;
        c.toNode(node);
        const QString written = text->getString(QStringLiteral("ext"));
        EXPECT_FALSE(written.contains(QLatin1Char(' ')));
        EXPECT_FALSE(written.endsWith(QLatin1Char(',')));
        // As many pieces as extensions means no empty piece and no lost entry: the first row has
        // three extensions and must be written with two commas.
        EXPECT_EQ(written.split(QLatin1Char(',')).size(), static_cast<int>(before.size()));
    }
}

// Extensions are merged, unlike the folder filter, which reading replaces. To get just what a node
// holds, read into a new record.
TEST_F(ConfigNode, ReadingExtensionsTwiceGivesTheUnion)
{
    orv::XNode* text = node->getCreateNode(QStringLiteral("TextFiles"), QString());
    WinTroskarConfig c;
    text->setString(QStringLiteral("ext"), QStringLiteral("a,b"));
    c.fromNode(node);
    text->setString(QStringLiteral("ext"), QStringLiteral("c"));
    c.fromNode(node);
    EXPECT_EQ(sortedExtensions(c), (QStringList{"a", "b", "c"}));
}

TEST_F(ConfigNode, MissingHotKeyResetsToCtrlShift)
{
    WinTroskarConfig c;
    // A missing hot key does not keep the current value, as an unreadable countThreads does, but
    // goes back to the fixed default.
    c.HotkeyCyclePreviews = 0x8000000;
    c.fromNode(node);
    EXPECT_EQ(c.HotkeyCyclePreviews, 0x6000000u);

    // The key is stored in decimal: 134217728 is 0x8000000.
    node->setString(QStringLiteral("HotkeyCyclePreviews"), QStringLiteral("134217728"));
    c.fromNode(node);
    EXPECT_EQ(c.HotkeyCyclePreviews, 0x8000000u);
}

TEST_F(ConfigNode, FolderFilterIsReplacedAndWrittenWithoutTrailingSeparator)
{
    // The list ends with a separator, which must not yield an empty third folder.
    node->setBase64String(QStringLiteral("filter"), QStringLiteral("/opt/x;/srv/y;"));
    WinTroskarConfig c;
    c.filter = {QFileInfo(QStringLiteral("/old"))};
    c.fromNode(node);
    EXPECT_EQ(sortedFolders(c.filter), (QStringList{"/opt/x", "/srv/y"}));

    c.toNode(node);
    const QString text = node->getBase64String(QStringLiteral("filter"), QString());
    EXPECT_FALSE(text.endsWith(QLatin1Char(';')));
    // The written order is left open, so the parts are sorted before the comparison.
    QStringList parts = text.split(QLatin1Char(';'));
    parts.sort();
    EXPECT_EQ(parts, (QStringList{"/opt/x", "/srv/y"}));
}

TEST_F(ConfigNode, SignedLinePositionAndFixedDefaults)
{
    const struct
    {
        const char* text;
        int expected;
    } table[] = {{"0", 0}, {"2", 2}, {"-4", -4}, {"abc", 1}};
    for (const auto& row : table) {
        node->setString(QStringLiteral("li_pos"), QString::fromLatin1(row.text));
        WinTroskarConfig c;
        // 7 is not the fixed default, so the row "abc" shows that text that is no number gives 1
        // and does not keep the current value.
        c.li_pos = 7;
        c.fromNode(node);
        EXPECT_EQ(c.li_pos, row.expected) << row.text;
    }
    // keys with a fixed default ignore the current value
    WinTroskarConfig c;
    c.fontSizeHexView = 30;
    c.flagTreeDirOnly = true;
    c.flagUseRootFolder = true;
    c.sRootFolder = QStringLiteral("/x");
    c.fromNode(node);
    EXPECT_EQ(c.fontSizeHexView, 14u);
    EXPECT_FALSE(c.flagTreeDirOnly);
    EXPECT_FALSE(c.flagUseRootFolder);
    EXPECT_TRUE(c.sRootFolder.isEmpty());
}

TEST(ConfigRecord, ExtToStringSortsByCodeUnits)
{
    WinTroskarConfig c;
    EXPECT_EQ(c.ext_to_string(true), QString());
    // Separators alone add nothing, and the result tells the caller so.
    EXPECT_FALSE(c.ext_from_string(QStringLiteral(" , ")));
    EXPECT_TRUE(c.textFileExtensions.empty());
    EXPECT_TRUE(c.ext_from_string(QStringLiteral("h Txt cpp")));
    // Upper case sorts first: T is 0x54, c is 0x63 and h is 0x68. An order that ignores case would
    // give cpp,h,Txt.
    EXPECT_EQ(c.ext_to_string(true), QStringLiteral("Txt,cpp,h"));
}

TEST(ConfigRecord, CopyIsIndependent)
{
    WinTroskarConfig a;
    a.ext_from_string(QStringLiteral("x"));
    WinTroskarConfig b = a;
    b.ext_from_string(QStringLiteral("y"));
    b.countThreads = 33;
    EXPECT_EQ(a.textFileExtensions.size(), 1u);
    // Parsing adds to the copied x, so b holds x and y while a keeps its single entry.
    EXPECT_EQ(b.textFileExtensions.size(), 2u);
    EXPECT_NE(a.countThreads, 33u);
}

// A null node ends the process with code 1 instead of returning. The death test runs each call in
// a child process, so the second check still takes place.
TEST(ConfigRecord, NullNodeIsFatal)
{
    WinTroskarConfig c;
    EXPECT_EXIT(c.fromNode(nullptr), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(c.toNode(nullptr), ::testing::ExitedWithCode(1), "");
}
