/*
 * Pins down the behaviour of XRecord, an ordered map from text keys to text values with typed
 * setters and getters on top. Typed values are turned into text on the way in and parsed again on
 * the way out, so many tests store raw text with recordOf() and then read it through several
 * getters. Other tests cover parsing whole texts, import from the environment, copying and moving,
 * and the log output, which LogCapture collects for inspection. The expected texts are exact, so a
 * change in number format, key order or log wording shows up here.
 */
#include "common/LogCapture.h"

#include <orv/EnvTools.h>
#include <orv/XRecord.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <vector>

using orv::XRecord;

namespace {

using Map = std::map<QString, QString>;

// Fills the record through setString(), so the refusal of empty keys applies here too. The map
// cannot hold a key twice, and the order of insertion does not matter because the record sorts its
// keys itself.
XRecord recordOf(const Map& m)
{
    XRecord r;
    for (const auto& kv : m)
        r.setString(kv.first, kv.second);
    return r;
}

// counts the calls of the storing slot
struct CountingRecord : XRecord
{
    // Counts first and then hands over to the base, so the record still stores its values. The
    // other setters are not overridden; they are counted only because they reach this method by
    // virtual dispatch.
    void setString(const QString& key, const QString& value) override
    {
        ++stores;
        XRecord::setString(key, value);
    }
    int stores = 0;
};

} // namespace

TEST(XRecord, KeysInCodeUnitOrder)
{
    const XRecord r = recordOf({{"b", "1"}, {"A", "2"}, {"a", "3"}, {"Name", "4"}, {"name", "5"}});
    // Capitals have lower code units than small letters, so "Name" (N is 0x4E) comes before "a"
    // (0x61). A locale-aware or case-blind order would fail here.
    EXPECT_EQ(r.keys(), (std::vector<QString>{"A", "Name", "a", "b", "name"}));
    EXPECT_EQ(r.firstKey(), QStringLiteral("A"));
    EXPECT_EQ(XRecord().firstKey(), QString());
    EXPECT_EQ(r.countAttributes(), 5u);
}

TEST(XRecord, EmptyKeyIsRefused)
{
    // The capture has to exist before the calls below, since their warnings are what is counted at
    // the end.
    LogCapture log;
    XRecord r;
    r.setString(QString(), QStringLiteral("x"));
    r.setInt(QString(), 5);
    r.setBool(QString(), true);
    r.setDouble(QString(), 1.0);
    EXPECT_EQ(r.countAttributes(), 0u);
    EXPECT_FALSE(r.hasAttributes());
    EXPECT_TRUE(r.isEmpty());
    const auto lines = log.lines();
    int warnings = 0;
    // The comparison adds 1 for a line whose text and level both match, and 0 otherwise. The typed
    // setters must give the same setString warning, so four refused calls make 4.
    for (const auto& l : lines)
        warnings += l.text == QStringLiteral("XRecord::setString, key == ''") && l.level == 0x8u;
    EXPECT_EQ(warnings, 4);
}

TEST(XRecord, PresenceAndText)
{
    XRecord r = recordOf({{"empty", ""}, {"k", "v"}});
    // A stored empty value counts as present, so the default is used only for a key that is
    // missing.
    EXPECT_EQ(r.getString(QStringLiteral("empty"), QStringLiteral("def")), QString());
    EXPECT_EQ(r.getString(QStringLiteral("absent"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_FALSE(r.hasKey(QStringLiteral("absent"))); // reading does not insert
    EXPECT_TRUE(r.hasAttribute(QStringLiteral("empty")));
    EXPECT_TRUE(r.isString(QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_FALSE(r.isString(QStringLiteral("k"), QStringLiteral("V")));
    // A missing key does not equal the empty string, while the key stored with an empty value
    // does.
    EXPECT_FALSE(r.isString(QStringLiteral("absent"), QString()));
    EXPECT_TRUE(r.isString(QStringLiteral("empty"), QString()));

    EXPECT_EQ(r.getSetString(QStringLiteral("k"), QStringLiteral("x")), QStringLiteral("v"));
    // Unlike getString(), this call stores the default when the key is missing, which the next
    // line reads back without a default.
    EXPECT_EQ(r.getSetString(QStringLiteral("n"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(r.getString(QStringLiteral("n")), QStringLiteral("x"));
    r.removeAttrib(QStringLiteral("n"));
    // Removing a key that is not there must change nothing: "empty" and "k" remain, so the count
    // is 2.
    r.removeAttrib(QStringLiteral("never"));
    EXPECT_EQ(r.countAttributes(), 2u);
    r.clear();
    EXPECT_TRUE(r.isEmpty());
}

TEST(XRecord, BoolRule)
{
    // True is the word "true" or "on" in any case, or a whole number above zero. All other text
    // here is false, including "yes", "1.5" and " true", whose leading blank is not trimmed.
    const struct
    {
        const char* text;
        bool value;
    } cases[] = {
        {"true", true},   {"TRUE", true}, {"On", true},  {"1", true},   {"7", true},
        {"false", false}, {"yes", false}, {"0", false},  {"-3", false}, {"", false},
        {" true", false}, {"off", false}, {"no", false}, {"-1", false}, {"1.5", false},
    };
    for (const auto& c : cases) {
        const XRecord r = recordOf({{"b", QString::fromLatin1(c.text)}});
        // The default is the opposite of the expected value, so a getter that fell back to it
        // would be caught. For "yes" the default is true and the answer must still be false.
        EXPECT_EQ(r.getBool(QStringLiteral("b"), !c.value), c.value) << "'" << c.text << "'";
        EXPECT_EQ(r.isBool(QStringLiteral("b"), !c.value), c.value) << "'" << c.text << "'";
    }
    XRecord r;
    EXPECT_TRUE(r.getBool(QStringLiteral("absent"), true));
    EXPECT_FALSE(r.getBool(QStringLiteral("absent"), false));
    r.setBool(QStringLiteral("b"), false);
    EXPECT_EQ(r.getString(QStringLiteral("b")), QStringLiteral("false"));
}

TEST(XRecord, ReservedAttributes)
{
    XRecord r;
    EXPECT_FALSE(r.hasName());
    // Without a name even the empty name does not match, so a caller cannot use isName(QString())
    // to test for a missing name.
    EXPECT_FALSE(r.isName(QString()));
    r.setName(QString());
    EXPECT_TRUE(r.hasAttribute(QStringLiteral("name")));
    // An empty name is stored as an attribute, yet hasName() treats it as no name.
    EXPECT_FALSE(r.hasName());
    EXPECT_EQ(r.getName(), QString());
    r.setName(QStringLiteral("main"));
    EXPECT_TRUE(r.hasName());
    EXPECT_TRUE(r.isName(QStringLiteral("main")));
    EXPECT_FALSE(r.isName(QStringLiteral("Main")));
    EXPECT_EQ(r.getString(QStringLiteral("name")), QStringLiteral("main"));

    EXPECT_FALSE(r.hasEnabledFlag());
    // The argument is only the answer for a missing flag; once setEnabled(false) has stored one,
    // the same call returns false.
    EXPECT_TRUE(r.isEnabled(true));
    r.setEnabled(false);
    EXPECT_TRUE(r.hasEnabledFlag());
    EXPECT_FALSE(r.isEnabled(true));
    EXPECT_EQ(r.getString(QStringLiteral("enabled")), QStringLiteral("false"));

    EXPECT_FALSE(r.hasVisibleFlag());
    EXPECT_FALSE(r.isVisible(false));
    r.setVisible(true);
    EXPECT_TRUE(r.isVisible(false));
    EXPECT_EQ(r.getString(QStringLiteral("visible")), QStringLiteral("true"));
    EXPECT_EQ(r.realTypeAsString(), QStringLiteral("XRecord"));
}

TEST(XRecord, SettersGoThroughTheStoringSlot)
{
    CountingRecord r;
    r.setBool(QStringLiteral("a"), true);
    r.setInt(QStringLiteral("b"), 1);
    r.setFloat(QStringLiteral("c"), 1.0f);
    r.setName(QStringLiteral("n"));
    r.setEnabled(true);
    r.setVisible(true);
    r.fromString(QStringLiteral("x=1;y=2"), true, false);
    // Six setter calls plus the two pairs read by fromString() make 8. A setter that wrote to the
    // map directly would lower the count, and a subclass overriding setString() would miss that
    // change.
    EXPECT_EQ(r.stores, 8);
}

TEST(XRecord, CopyAttributesTo)
{
    const XRecord src = recordOf({{"name", ""}, {"a", "1"}, {"b", "2"}});
    XRecord target = recordOf({{"old", "x"}, {"a", "9"}});
    src.copyAttributesTo(&target);
    // The target is replaced, not merged: "old" is gone and "a" changes from 9 to 1. The empty
    // name of the source is left out, while a name with text is copied, as the next case shows.
    EXPECT_EQ(target.getAttributes(), (Map{{"a", "1"}, {"b", "2"}}));

    XRecord named = recordOf({{"name", "n"}});
    named.copyAttributesTo(&target);
    EXPECT_EQ(target.getAttributes(), (Map{{"name", "n"}}));
    // An empty source still replaces the contents, so the target ends up empty.
    XRecord().copyAttributesTo(&target);
    EXPECT_TRUE(target.isEmpty());
}

TEST(XRecordDeathTest, CopyToNullIsFatal)
{
    const XRecord src = recordOf({{"a", "1"}});
    // The call runs in a child process because it ends the program with status 1. The empty
    // pattern accepts any error output.
    EXPECT_EXIT(src.copyAttributesTo(nullptr), ::testing::ExitedWithCode(1), "");
}

TEST(XRecord, CopyAndMove)
{
    XRecord a = recordOf({{"k", "v"}});
    XRecord b(a);
    b.setString(QStringLiteral("k"), QStringLiteral("w"));
    EXPECT_EQ(a.getString(QStringLiteral("k")), QStringLiteral("v"));

    XRecord c(std::move(b));
    // The moved-from record must be empty, not merely valid, so reading b after the move is
    // intended here.
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(c.getString(QStringLiteral("k")), QStringLiteral("w"));

    XRecord d = recordOf({{"other", "1"}});
    // Move assignment must drop the old contents, so "other" may not survive beside "k".
    d = std::move(c);
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(d.getAttributes(), (Map{{"k", "w"}}));

    d = a;
    EXPECT_EQ(d.getAttributes(), (Map{{"k", "v"}}));
    // Self-assignment must keep the contents; an assignment that cleared the target before copying
    // would lose them.
    d = d;
    EXPECT_EQ(d.getAttributes(), (Map{{"k", "v"}}));
}

TEST(XRecord, IntegerValues)
{
    // Text that is not entirely a decimal number gives the default 11, as with "12abc" and "0x20".
    // Blanks around the number are accepted, so " 7 " reads as 7.
    const struct
    {
        const char* text;
        int asInt;
        long long asLong;
        // Negative text gives the default here and does not wrap around, unlike asUInt.
        unsigned long long asULong;
        // The value is read in int range and then cut to 16 bits: 70000 becomes 70000 - 65536 =
        // 4464. 5000000000 does not fit an int, so the default is returned instead.
        short asShort;
        // Only the low 32 bits of the 64-bit value are kept: -42 becomes 4294967296 - 42 =
        // 4294967254, and 5000000000 becomes 5000000000 - 4294967296 = 705032704.
        unsigned int asUInt;
    } cases[] = {
        // default for each getter: 11
        {"-42", -42, -42, 11, -42, 4294967254u},
        {"12abc", 11, 11, 11, 11, 11},
        {"0x20", 11, 11, 11, 11, 11},
        {"70000", 70000, 70000, 70000, 4464, 70000},
        {"-1", -1, -1, 11, -1, 4294967295u},
        {"5000000000", 11, 5000000000LL, 5000000000ULL, 11, 705032704u},
        {" 7 ", 7, 7, 7, 7, 7},
    };
    for (const auto& c : cases) {
        const XRecord r = recordOf({{"v", QString::fromLatin1(c.text)}});
        const QString k = QStringLiteral("v");
        EXPECT_EQ(r.getInt(k, 11), c.asInt) << c.text;
        EXPECT_EQ(r.getLong(k, 11), c.asLong) << c.text;
        EXPECT_EQ(r.getULong(k, 11), c.asULong) << c.text;
        EXPECT_EQ(r.getShort(k, 11), c.asShort) << c.text;
        EXPECT_EQ(r.getUInt(k, 11), c.asUInt) << c.text;
    }
    XRecord r;
    // The largest unsigned value must pass through as a default unchanged, so it cannot serve as a
    // marker for a missing key.
    EXPECT_EQ(r.getUInt(QStringLiteral("absent"), 4294967295u), 4294967295u);
    EXPECT_EQ(r.getShort(QStringLiteral("absent"), -5), -5);
    r.setInt(QStringLiteral("i"), -42);
    r.setShort(QStringLiteral("s"), -7);
    r.setUInt(QStringLiteral("u"), 4000000000u);
    r.setLong(QStringLiteral("l"), -5000000000LL);
    r.setULong(QStringLiteral("ul"), 18446744073709551615ULL);
    EXPECT_EQ(
        r.getAttributes(),
        (Map{{"i", "-42"}, {"s", "-7"}, {"u", "4000000000"}, {"l", "-5000000000"}, {"ul", "18446744073709551615"}}));
    EXPECT_EQ(r.getInt(QStringLiteral("i"), 0), -42);
    EXPECT_EQ(r.getULong(QStringLiteral("ul"), 0), 18446744073709551615ULL);
}

TEST(XRecord, RealValues)
{
    XRecord r;
    r.setDouble(QStringLiteral("d"), 1.5);
    r.setDouble(QStringLiteral("tiny"), 0.0000001);
    r.setFloat(QStringLiteral("f"), 0.1f);
    r.setDouble(QStringLiteral("neg"), -2.25);
    r.setDouble(QStringLiteral("huge"), 1e300);
    EXPECT_EQ(r.getString(QStringLiteral("d")), QStringLiteral("1.500000"));
    // Six digits follow the point whatever the size of the value, so 0.0000001 is stored as zero
    // and cannot be read back.
    EXPECT_EQ(r.getString(QStringLiteral("tiny")), QStringLiteral("0.000000"));
    EXPECT_EQ(r.getString(QStringLiteral("f")), QStringLiteral("0.100000"));
    EXPECT_EQ(r.getString(QStringLiteral("neg")), QStringLiteral("-2.250000"));
    // very large values keep the full fixed form instead of overflowing a buffer
    const QString huge = r.getString(QStringLiteral("huge"));
    // 1e300 has 301 digits before the point; the point and six decimals add 7, which gives 308
    // characters.
    EXPECT_EQ(huge.size(), 301 + 7);
    EXPECT_TRUE(huge.endsWith(QStringLiteral(".000000")));
    EXPECT_DOUBLE_EQ(r.getDouble(QStringLiteral("huge"), 0), 1e300);

    r.setString(QStringLiteral("abc"), QStringLiteral("abc"));
    // Text that is no number reads as 0, not as the default 7. This differs from the integer
    // getters, so the default covers only a missing key.
    EXPECT_DOUBLE_EQ(r.getDouble(QStringLiteral("abc"), 7.0), 0.0);
    EXPECT_DOUBLE_EQ(r.getDouble(QStringLiteral("absent"), 7.0), 7.0);
    EXPECT_DOUBLE_EQ(r.getDouble(QStringLiteral("d"), 7.0), 1.5);
    EXPECT_FLOAT_EQ(r.getFloat(QStringLiteral("f"), 7.0f), 0.1f);
    EXPECT_FLOAT_EQ(r.getFloat(QStringLiteral("absent"), 7.0f), 7.0f);
}

TEST(XRecord, TextForms)
{
    const XRecord r = recordOf({{"b", "x y"}, {"a", "1"}});
    EXPECT_EQ(r.toStringAttributes(), QStringLiteral("a: '1', b: 'x y'"));
    EXPECT_EQ(r.toString(), QStringLiteral(", attributes:2, {a: '1', b: 'x y'}"));
    // Values are joined without quotes, so "x y" appears as two words in the command and
    // environment forms.
    EXPECT_EQ(r.toStringCmd(), QStringLiteral("--a 1 --b x y"));
    EXPECT_EQ(r.toStringEnv(), QStringLiteral("a=1 b=x y"));

    const XRecord empty;
    EXPECT_EQ(empty.toString(), QStringLiteral(", attributes:0, {}"));
    EXPECT_EQ(empty.toStringCmd(), QString());
    EXPECT_EQ(empty.toStringEnv(), QString());

    const XRecord one = recordOf({{"k", QString::fromUtf8("中文")}});
    EXPECT_EQ(one.toStringCmd(), QString::fromUtf8("--k 中文"));
    EXPECT_EQ(one.toStringAttributes(), QString::fromUtf8("k: '中文'"));
}

TEST(XRecord, FromStringSyntaxes)
{
    const struct
    {
        const char* name;
        const char* text;
        // False reads the classic form, where double quotes mark the values; true reads a list of
        // entries separated by semicolons.
        bool entries;
        // Line ends separate entries only when this is set. Otherwise "a=1\nb=2" is one entry with
        // two equals signs and is skipped.
        bool lineBreaks;
        Map expected;
    } cases[] = {
        {"classic pairs", "a=\"1\" b=\"two words\"", false, false, {{"a", "1"}, {"b", "two words"}}},
        {"classic empty value", "a=\"\"", false, false, {{"a", ""}}},
        {"classic first word is the key", "a= b=\"2\"", false, false, {{"a", "2"}}},
        {"classic unfinished pair dropped", "a=\"1\"  junk", false, false, {{"a", "1"}}},
        {"classic apostrophe", "a=\"it's\"", false, false, {{"a", "it's"}}},
        {"classic stops at a quote without key", "a=\"1\" \"2\" c=\"3\"", false, false, {{"a", "1"}}},
        {"classic without equals", "a\"1\"", false, false, {{"a", "1"}}},
        {"list", "charset=UTF-8; q = 0.5", true, false, {{"charset", "UTF-8"}, {"q", "0.5"}}},
        {"list semicolon inside quotes", "a=\"x; y\"", true, false, {{"a", "x"}}},
        {"list padded quoted value", "a = \" padded \"", true, false, {{"a", "padded"}}},
        {"list malformed entries skipped", "a;a=;=b;a=b=c;ok=1;two words=\"x\"", true, false, {{"ok", "1"}}},
        {"list empty quoted value skipped", "a=\"\";b=2", true, false, {{"b", "2"}}},
        {"list without equals before quotes", "a \"x\"", true, false, {{"a", "x"}}},
        {"list reads lines as one entry", "a=1\nb=2", true, false, {}},
        {"lines", "a=1\nb=2\r\nc=3;d=4", true, true, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},
        {"repeated key keeps last", "a=1;a=2", true, false, {{"a", "2"}}},
        {"empty text", "", true, false, {}},
    };
    for (const auto& c : cases) {
        XRecord r;
        // In list form the text is split at semicolons before quotes are looked at, so a="x; y"
        // yields x for a and the rest is dropped. A malformed entry is skipped and reading goes
        // on, whereas the classic form stops at a quote without a key.
        r.fromString(QString::fromUtf8(c.text), c.entries, c.lineBreaks);
        EXPECT_EQ(r.getAttributes(), c.expected) << c.name;
    }

    XRecord kept = recordOf({{"old", "1"}, {"a", "0"}});
    kept.fromString(QStringLiteral("a=5"), true, false);
    // Parsing merges into the record: "a" is overwritten and "old" stays, in contrast to
    // copyAttributesTo().
    EXPECT_EQ(kept.getAttributes(), (Map{{"a", "5"}, {"old", "1"}}));
}

TEST(XRecord, FromEnvironment)
{
    orv::setEnv(QStringLiteral("ORV_RECORD_TEST"), QStringLiteral("value 1"));
    // One key clashes with the environment and must take its value; the other must survive the
    // import.
    XRecord r = recordOf({{"ORV_RECORD_TEST", "old"}, {"zz_keep", "1"}});
    r.fromEnvironment();
    EXPECT_EQ(r.getString(QStringLiteral("ORV_RECORD_TEST")), QStringLiteral("value 1"));
    EXPECT_EQ(r.getString(QStringLiteral("zz_keep")), QStringLiteral("1"));
    // Two entries were there before, so a larger count shows that other variables were imported as
    // well.
    EXPECT_GT(r.countAttributes(), 2u);
}

TEST(XRecord, ExistingFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("f.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    XRecord r = recordOf({{"file", file}, {"dir", dir.path()}, {"gone", dir.filePath(QStringLiteral("x"))}});
    EXPECT_EQ(r.getExistingFile(QStringLiteral("file"), QStringLiteral("d")), file);
    // The path exists but is a folder, so the default is returned just as for a path that does not
    // exist.
    EXPECT_EQ(r.getExistingFile(QStringLiteral("dir"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(r.getExistingFile(QStringLiteral("gone"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(r.getExistingFile(QStringLiteral("absent"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST(XRecord, ShowContentsDecodesBase64KeysAndMasksSecrets)
{
    // Only a key ending in 64 has its value decoded for display: "data64" shows YWJj as abc, while
    // "a64b" keeps the raw text.
    XRecord r = recordOf({{"data64", "YWJj"}, {"a64b", "YWJj"}, {"password", "hunter2"}});
    LogCapture log;
    r.showContents(2, 0x20, XRecord::kvAsString);
    r.reset();
    const auto lines = log.lines();
    const auto* header = log.find(lines, QStringLiteral("XRecord, 3 attributes"));
    // This must stop the test on failure, because the pointer is used in the next lines.
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->space, 2u);
    EXPECT_EQ(header->level, 0x20u);
    const auto* decoded = log.find(lines, QStringLiteral("data64: 'abc'"));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->space, 6u);
    EXPECT_NE(log.find(lines, QStringLiteral("a64b: 'YWJj'")), nullptr);
    EXPECT_FALSE(log.anyContains(lines, QStringLiteral("hunter2")));
    EXPECT_NE(log.find(lines, QStringLiteral("XRecord::reset")), nullptr);
    // The reset is logged but leaves the three attributes in place; clear() is the call that
    // empties a record.
    EXPECT_EQ(r.countAttributes(), 3u);
    EXPECT_EQ(XRecord::kvAsString(QStringLiteral("k"), QStringLiteral("v")), QStringLiteral("k: 'v'"));
}
