/*
 * Checks the environment helpers against the real process environment. The table tests put a value
 * in place with setenv or unsetenv and compare what the readers make of it, while others write
 * through setEnv and read back through getEnv, replaceEnv, getEnvironmentMap or plain std::getenv.
 * The environment is shared by the whole process and several values stay set after their test, so
 * each test keeps to variable names of its own. The last test runs writers and a reader at the
 * same time.
 */
#include <orv/EnvTools.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace orv;

TEST(Env, ReadersOnATable)
{
    struct Case
    {
        const char* value; // nullptr: unset
        const char* get;
        // has: some text is left once the quote marks are dropped. is: that text is "1" or "true"
        // in the letter cases tried here, with no trimming, so " True " fails.
        bool has, is;
    } cases[] = {
        {nullptr, "", false, false},       {"", "", false, false},
        {"\"\"", "", false, false},      // quote marks only
        {"\"a b\"", "a b", true, false}, // quote marks are dropped
        {"true", "true", true, true},      {"1", "1", true, true},
        {"TRUE", "TRUE", true, true},      {"True", "True", true, true},
        {"\"true\"", "true", true, true},  {"yes", "yes", true, false},
        {"on", "on", true, false},         {"2", "2", true, false},
        {" True ", " True ", true, false},
    };
    for (const Case& c : cases) {
        // setenv needs a string, so the null row unsets instead. That also clears a value
        // inherited from outside.
        if (c.value)
            ::setenv("ORV_T_READ", c.value, 1);
        else
            ::unsetenv("ORV_T_READ");
        EXPECT_EQ(getEnv("ORV_T_READ"), QString(c.get)) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(hasEnv("ORV_T_READ"), c.has) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(isEnv("ORV_T_READ"), c.is) << (c.value ? c.value : "(unset)");
    }
    // QString's == treats null and empty text alike, so either passes.
    EXPECT_EQ(getEnv(""), QString());
}

TEST(Env, PausesOnATable)
{
    struct Case
    {
        const char* value; // nullptr: unset
        // Whole numbers from 0 to 60000 are taken; the other rows fall back to the 1000 passed in.
        // 60001 is refused rather than clamped, "12ms" is not read as 12, and the twenty-digit
        // number does not fit 64 bits.
        unsigned int ms;
    } cases[] = {
        {nullptr, 1000}, {"", 1000},   {"0", 0},      {"50", 50},     {"60000", 60000},
        {"60001", 1000}, {"-5", 1000}, {"1e3", 1000}, {"12ms", 1000}, {"99999999999999999999", 1000},
    };
    for (const Case& c : cases) {
        if (c.value)
            ::setenv("ORV_T_PAUSE", c.value, 1);
        else
            ::unsetenv("ORV_T_PAUSE");
        EXPECT_EQ(envPauseMs("ORV_T_PAUSE", 1000), c.ms) << (c.value ? c.value : "(unset)");
    }
    ::unsetenv("ORV_T_PAUSE");
}

TEST(Env, SetIsSeenAtOnceAndEmptyRemoves)
{
    setEnv("ORV_T_SET", "v1");
    // Read through the C library, to show that setEnv changes the process environment itself and
    // not a copy.
    EXPECT_STREQ(std::getenv("ORV_T_SET"), "v1");
    EXPECT_EQ(getEnv("ORV_T_SET"), QString("v1"));
    setEnv("ORV_T_SET", "");
    // A null pointer, not an empty string: the variable is gone.
    EXPECT_EQ(std::getenv("ORV_T_SET"), nullptr);
    EXPECT_FALSE(hasEnv("ORV_T_SET"));
}

TEST(Env, NonLatinTextRoundTrips)
{
    // Mixes two-byte and three-byte UTF-8 sequences, so a conversion through Latin-1 on either way
    // would change the text.
    const QString value = QString::fromUtf8("/home/\xd0\x96\xd1\x83\xd0\xba/\xe6\x97\xa5\xe6\x9c\xac.txt");
    setEnv("ORV_T_UTF8", value);
    EXPECT_EQ(getEnv("ORV_T_UTF8"), value);
    EXPECT_EQ(replaceEnv("$(ORV_T_UTF8)!"), value + "!");
    EXPECT_EQ(getEnvironmentMap()["ORV_T_UTF8"], value);
}

TEST(Env, VirtualMachineSwitch)
{
    struct Case
    {
        const char* value;
        // Unlike isEnv, this switch takes "on" as true. "yes" is false for both.
        bool expected;
    } cases[] = {
        {nullptr, false}, {"1", true},    {"true", true}, {"TRUE", true},   {"On", true},
        {"on", true},     {"yes", false}, {"0", false},   {"\"on\"", true},
    };
    for (const Case& c : cases) {
        if (c.value)
            ::setenv("ORVVM", c.value, 1);
        else
            ::unsetenv("ORVVM");
        EXPECT_EQ(is_running_inside_VM(), c.expected) << (c.value ? c.value : "(unset)");
    }
}

TEST(Env, MapHoldsTheEnvironment)
{
    setEnv("ORV_T_MAP", "\"quoted\"");
    ::setenv("ORV_T_EMPTY", "", 1);
    const std::map<QString, QString> map = getEnvironmentMap();
    ASSERT_EQ(map.count("ORV_T_MAP"), 1u);
    EXPECT_EQ(map.at("ORV_T_MAP"), QString("quoted"));
    // A variable set to nothing keeps its key here, though hasEnv reports it as absent. It is set
    // with ::setenv because setEnv removes a variable when given empty text.
    ASSERT_EQ(map.count("ORV_T_EMPTY"), 1u);
    EXPECT_EQ(map.at("ORV_T_EMPTY"), QString());
    EXPECT_EQ(map.count("ORV_T_NEVER_SET"), 0u);
}

TEST(Env, ConcurrentWritersAndReaders)
{
    // setenv may move the table while another thread reads it: all go through one lock
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([t] {
            // Each writer goes round 50 names, so variables are both added and replaced while the
            // reader runs.
            for (int i = 0; i < 2000; ++i)
                setEnv(QStringLiteral("ORV_T_RACE_%1_%2").arg(t).arg(i % 50), QString::number(i));
        });
    }
    threads.emplace_back([&stop] {
        while (!stop) {
            getEnv("ORV_T_RACE_0_1");
            replaceEnv("$(ORV_T_RACE_1_2)");
        }
    });
    // The writers are joined before stop is set, so the reader stays busy for as long as they
    // write. Without stop the third join would never return.
    threads[0].join();
    threads[1].join();
    stop = true;
    threads[2].join();
    // Slot 49 was last written by i = 1999, as 1999 % 50 = 49. Just thread 0 writes this name, so
    // the result does not depend on timing.
    EXPECT_EQ(getEnv("ORV_T_RACE_0_49"), QString("1999"));
}
