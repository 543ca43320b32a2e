/*
 * Covers the text side of the string tools: reading sizes and switches, searching memory, and
 * taking paths apart, plus the thread helpers. The parsers and path functions are checked against
 * tables. The memory search is also compared with a simple reference search on generated text, so
 * that cases nobody listed are covered too.
 */
#include <orv/Logger.h>
#include <orv/StringTools.h>
#include <orv/ByteSize.h>

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <thread>

using namespace orv;

// The result 0 stands both for a real zero and for text that cannot be read, so a caller cannot
// tell them apart. Units are decimal and ignore case; a comma works as the decimal point and a
// fraction of a byte is dropped, so "1,5 kb" is 1500 and "1,5" is 1. Blanks around a bare number
// are accepted, but not before a number with a unit.
TEST(Parse, BytesNumber)
{
    struct Case
    {
        const char* s;
        unsigned long long expected;
    } cases[] = {
        {"1500", 1500},
        {"1.5e3", 1500},
        {" 42 ", 42},
        {"3 MB", 3000000},
        {"1,5 kb", 1500},
        {"1.5 mb", 1500000},
        {"2GB", 2000000000ULL},
        {"5 gb", 5000000000ULL},
        {"1 tb", 1000000000000ULL},
        {"2 pb", 2000000000000000ULL},
        {"1,5", 1},
        {"0", 0},
        {"10 KiB", 0}, // unknown unit
        {"7 b", 0},
        {"-5 mb", 0}, // no leading number
        {" 3 MB", 0},
        {"abc", 0},
        {"", 0},
        {"1..5 kb", 0},                         // two decimal points
        {"1111111111111111111111111111111", 0}, // 31 characters
        {"-5", 0},                              // a negative count is no size
        {"inf", 0},
        {"nan", 0},
        {"99999 pb", 0}, // beyond 64 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(get_bytes_number(c.s), c.expected) << "'" << c.s << "'";
    // 26 zeros and 4 digits make 30 characters, the longest text accepted; the row of 31 ones
    // above gives 0.
    EXPECT_EQ(get_bytes_number(QString(26, QChar('0')) + "1500"), 1500ULL); // 30 characters still parse
}

// A size row's text as users write it: each unit, blanks, a decimal comma; what cannot be read and
// what no 64-bit count holds are told apart, never read as 0.
TEST(Parse, ByteSizeAsWritten)
{
    constexpr ByteSizeRead OK = ByteSizeRead::OK;
    constexpr ByteSizeRead BAD = ByteSizeRead::UNREADABLE;
    constexpr ByteSizeRead BIG = ByteSizeRead::TOO_LARGE;
    // Units ignore case and the B may be missing. An "i" selects powers of 1024: "1k" is 1000, "1
    // ki" is 1024.
    struct Case
    {
        const char* s;
        ByteSizeRead read;
        // Compared only when the text is readable; the other rows carry 0 as filler.
        unsigned long long bytes;
    } cases[] = {
        {"0", OK, 0},
        {"12", OK, 12},
        {" 42 ", OK, 42},
        {"+7", OK, 7},
        {"12 B", OK, 12},
        {"12b", OK, 12},
        {"12 bytes", OK, 12},
        {"1k", OK, 1000},
        {"1 K", OK, 1000},
        {"1 KB", OK, 1000},
        {"1kB", OK, 1000},
        {"1KiB", OK, 1024},
        {"1 ki", OK, 1024},
        {"10M", OK, 10000000},
        {"10 MB", OK, 10000000},
        {"1 MiB", OK, 1048576},
        {"10  MiB", OK, 10485760},
        {"2G", OK, 2000000000ULL},
        {"5 gb", OK, 5000000000ULL},
        {"1 GiB", OK, 1073741824ULL},
        {"3 TB", OK, 3000000000000ULL},
        {"1 TiB", OK, 1099511627776ULL},
        {"2 pb", OK, 2000000000000000ULL},
        {"1 PiB", OK, 1125899906842624ULL},
        {"1.5 kb", OK, 1500},
        {"1,5 kb", OK, 1500},
        {"1,5", OK, 1},
        {".5k", OK, 500},
        {"1.", OK, 1},
        {"1.5e3", OK, 1500},
        {"1e3 KiB", OK, 1024000},
        {"1e-400", OK, 0},
        {"18446744073709551615", OK, 18446744073709551615ULL},
        {"16383 PiB", OK, 16383ULL << 50},
        {"", BAD, 0},
        {"   ", BAD, 0},
        {"B", BAD, 0},
        {".", BAD, 0},
        {"-5", BAD, 0},
        {"-5 mb", BAD, 0},
        {"abc", BAD, 0},
        {"10 xb", BAD, 0},
        {"1 EB", BAD, 0},
        {"1..5 kb", BAD, 0},
        {"1.000.000", BAD, 0},
        {"12 B B", BAD, 0},
        {"1e", BAD, 0},
        {"inf", BAD, 0},
        {"nan", BAD, 0},
        {"0x10", BAD, 0},
        {"18446744073709551616", BIG, 0},
        {"99999pb", BIG, 0},
        {"99999 PB", BIG, 0},
        {"16384 PiB", BIG, 0},
        {"1e30", BIG, 0},
        {"1e400", BIG, 0},
        {"2e4 pb", BIG, 0},
    };
    // The limit is exact: 16383 PiB fits, while 16384 PiB is 2^14 times 2^50, which is 2^64 and
    // one more than the largest count. A number too small for a double, such as 1e-400, is read as
    // 0, but 1e400 is reported as too large, not as unreadable.
    for (const Case& c : cases) {
        // A start value that no row expects shows that a failed read leaves the caller's variable
        // untouched.
        unsigned long long bytes = 4242;
        EXPECT_EQ(read_byte_size(QString::fromUtf8(c.s), &bytes), c.read) << "'" << c.s << "'";
        EXPECT_EQ(bytes, c.read == OK ? c.bytes : 4242ULL) << "'" << c.s << "'";
    }
    // what the older reader takes, this one takes with the same count
    for (const char* s : {"1500", "1.5e3", "3 MB", "1,5 kb", "2GB", "1 tb", "2 pb", "1,5"}) {
        unsigned long long bytes = 0;
        EXPECT_EQ(read_byte_size(QString::fromUtf8(s), &bytes), OK) << s;
        EXPECT_EQ(bytes, get_bytes_number(QString::fromUtf8(s))) << s;
    }
}

// The request is limited to the range from 1 to the number of hardware threads: 0 gives 1, and
// 100000 gives the hardware count.
TEST(Parse, HardwareThreads)
{
    const unsigned int hw = std::thread::hardware_concurrency();
    EXPECT_EQ(count_hardware_threads(0), 1u);
    EXPECT_EQ(count_hardware_threads(1), 1u);
    // The standard library may return 0 when the number is unknown; the upper limit cannot be
    // checked then.
    if (hw > 0) {
        EXPECT_EQ(count_hardware_threads(hw), hw);
        EXPECT_EQ(count_hardware_threads(hw + 1), hw);
        EXPECT_EQ(count_hardware_threads(100000), hw);
    }
}

TEST(Parse, HelpSwitch)
{
    // Writable arrays, because arguments are passed as char*, which a string literal does not
    // convert to.
    char prog[] = "prog";
    char help[] = "--help";
    char mixed[] = "--Help";
    char upper[] = "--HELP";
    char single[] = "-help";
    char longer[] = "--helpme";
    struct Case
    {
        std::vector<char*> args;
        bool expected;
    } cases[] = {
        {{}, false},
        {{prog}, false},
        {{prog, help}, true},
        {{prog, mixed}, true},
        {{upper}, true}, // the program name is tested too
        {{prog, single, longer}, false},
        {{prog, single, help}, true},
    };
    // The switch may stand at any position and in any case, but must match in full: "-help" and
    // "--helpme" do not count.
    for (Case& c : cases)
        EXPECT_EQ(checkArgsHelp(static_cast<int>(c.args.size()), c.args.data()), c.expected) << c.args.size();
    // A count below zero must end the check before the null argument list is read.
    EXPECT_FALSE(checkArgsHelp(-1, nullptr));
}

namespace {

// Turns the returned pointer into an offset, with -1 for no hit, so that results can be compared
// with the tables and with naiveFind().
long long findAt(const std::string& mem, const std::string& search, bool ignoreCase)
{
    const char* hit = memSearch(mem.data(), mem.size(), search.data(), search.size(), ignoreCase);
    return hit ? hit - mem.data() : -1;
}

// Reference for memSearch(): tries each start position from the left and returns the first full
// match. It is slow but simple enough to check by reading.
long long naiveFind(const std::string& mem, const std::string& search, bool ignoreCase)
{
    // An empty search text counts as not found, which the table below expects of memSearch() as
    // well.
    if (search.empty() || mem.size() < search.size())
        return -1;
    for (size_t i = 0; i + search.size() <= mem.size(); ++i) {
        bool ok = true;
        for (size_t k = 0; k < search.size() && ok; ++k) {
            // Read as unsigned, since a byte above 127 could otherwise be negative, which
            // std::tolower() does not allow.
            const int a = static_cast<unsigned char>(mem[i + k]);
            const int b = static_cast<unsigned char>(search[k]);
            // Case is folded only if both bytes are ASCII; the bytes of a multi-byte UTF-8
            // character must be equal.
            ok = ignoreCase ? (a < 128 && b < 128 ? std::tolower(a) == std::tolower(b) : a == b) : a == b;
        }
        if (ok)
            return static_cast<long long>(i);
    }
    return -1;
}

} // namespace

TEST(MemSearch, Table)
{
    // Strings with explicit lengths carry NUL bytes: "\0c" is found at offset 3 of "a\0b\0c", so
    // the search goes by length and does not stop at a NUL. In "aab" the attempt at offset 0 fails
    // on its second byte and the hit begins at 1, inside the part already looked at.
    struct Case
    {
        std::string mem, search;
        bool ignoreCase;
        long long expected;
    } cases[] = {
        {"aab", "ab", false, 1},
        {"abc", "abc", false, 0},        // whole block
        {"xxabc", "abc", false, 2},      // ends at the end
        {"xxABCxx abc", "abc", true, 2}, // upper-case occurrence first
        {"xxABCxx abc", "abc", false, 8},
        {"xxabcxx ABC", "ABC", true, 2},
        {"aAaAb", "ab", true, 3},
        {"zzz1a", "1A", true, 3}, // first byte no letter
        {"AAAA", "aaaa", true, 0},
        {"abcd", "abd", false, -1},
        {"ab", "abc", false, -1}, // memory shorter than the search
        {std::string("a\0b\0c", 5), std::string("\0c", 2), false, 3},
        {"x\xc3\x84x", "\xc3\xa4", true, -1}, // only ASCII letters fold
        {"ab", "", false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findAt(c.mem, c.search, c.ignoreCase), c.expected) << c.mem << " / " << c.search;

    // With no memory to search the answer is null, whether the pointer is valid or not.
    EXPECT_EQ(memSearch("abc", 0, "a", 1, false), nullptr);
    EXPECT_EQ(memSearch(nullptr, 0, "a", 1, false), nullptr);

    // The QString form searches for the text's UTF-8 bytes: the two-byte letter starts at offset
    // 1. An empty QString finds nothing.
    const std::string text = "x\xc3\xa4x";
    const char* hit = memSearch(text.data(), text.size(), QString::fromUtf8("\xc3\xa4"), true);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit - text.data(), 1);
    EXPECT_EQ(memSearch(text.data(), text.size(), QString(), false), nullptr);
}

TEST(MemSearch, AgreesWithNaiveSearchOnRandomText)
{
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    // Two letters in both cases make hits and broken-off partial matches frequent, which is where
    // a search that skips ahead can go wrong.
    const char alphabet[] = "aAbB";
    for (int round = 0; round < 3000; ++round) {
        std::string mem(1 + rng() % 40, 'a');
        for (char& ch : mem)
            ch = alphabet[rng() % 4];
        // One to four characters, while the memory has 1 to 40, so a search text longer than the
        // memory occurs too.
        std::string search(1 + rng() % 4, 'a');
        for (char& ch : search)
            ch = alphabet[rng() % 4];
        for (bool ic : {false, true})
            ASSERT_EQ(findAt(mem, search, ic), naiveFind(mem, search, ic)) << mem << " / " << search << " " << ic;
    }
}

// The last part of the path is cut off together with its separator, which may be a slash or a
// backslash; "C:/data/" loses only the final slash. "file.txt" and "/file", with no folder name in
// front, come back whole.
TEST(Paths, DirPath)
{
    struct Case
    {
        QString path, expected;
    } cases[] = {
        {"C:/data/file.txt", "C:/data"},
        {"C:/data/", "C:/data"},
        {"file.txt", "file.txt"},
        {"/file", "/file"},
        {"a", ""},
        {"", ""},
        {"/home/u/x.xml", "/home/u"},
        {"dir\\f", "dir"},
        {QString::fromUtf8("/tmp/\xd0\x96\xd1\x83\xd0\xba/f.txt"), QString::fromUtf8("/tmp/\xd0\x96\xd1\x83\xd0\xba")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getDirPath(c.path), c.expected) << c.path.toStdString();
    const QString longPath = "/" + QString(3000, QChar('d')) + "/f";
    // The slash and 3000 letters make 3001 characters, so a long folder path is not shortened.
    EXPECT_EQ(getDirPath(longPath), longPath.left(3001));
}

// The base gives up everything after its last separator: "/cfg/main.xml" counts as "/cfg/", and a
// base that already ends in a slash is used whole. Backslashes in either part come out as slashes.
TEST(Paths, AbsPathJoinsWithSlash)
{
    struct Case
    {
        const char* base;
        const char* path;
        const char* expected;
    } cases[] = {
        {"/cfg/main.xml", "inc/a.xml", "/cfg/inc/a.xml"},
        {"/cfg/", "a.xml", "/cfg/a.xml"},
        {"/main.xml", "a.xml", "/a.xml"},
        {"/cfg/main.xml", "inc\\a.xml", "/cfg/inc/a.xml"},
        {"cfg\\main.xml", "a.xml", "cfg/a.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getAbsPath(c.base, c.path), QString(c.expected)) << c.base << " + " << c.path;
}

// "C:/" is no drive here and has no number; the root folder is the one path in this test that
// counts as a drive.
TEST(Paths, NoDriveLetters)
{
    EXPECT_EQ(drive_num_from_path(QFileInfo("/tmp")), -1);
    EXPECT_EQ(drive_num_from_path(QFileInfo("C:/x")), -1);
    EXPECT_TRUE(is_drive(QFileInfo("/")));
    EXPECT_FALSE(is_drive(QFileInfo("/tmp")));
    EXPECT_FALSE(is_drive(QFileInfo("C:/")));
}

TEST(Threads, MainThreadIsTheLoggersThread)
{
    orv::Logger::getLogger(); // records the constructing thread as the main thread
    EXPECT_TRUE(isMainThread());
    // Starts as true so that the final check passes only if the thread really stored its answer;
    // join() makes that value ready to read.
    bool other = true;
    std::thread t([&other] { other = isMainThread(); });
    t.join();
    EXPECT_FALSE(other);
}
