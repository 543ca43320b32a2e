/*
 * Checks that values of variables with telling names stay out of printed and logged text.
 * isSecretName judges the name alone, maskSecretValue swaps the value for a mask, and
 * variableLines and showVariables must show the mask in their lines. The last test reads the log
 * back through LogCapture.
 */
#include "common/LogCapture.h"

#include <orv/EnvTools.h>

#include <gtest/gtest.h>

using namespace orv;

TEST(Secrets, NamesThatHoldSecrets)
{
    struct Case
    {
        const char* name;
        // Capitals and small letters both match, and the telling word may stand at the start or
        // the end of the name. "TOKE" shows that part of a word is not enough.
        bool secret;
    } cases[] = {
        {"GITHUB_TOKEN", true},
        {"client_secret", true},
        {"DB_PASSWORD", true},
        {"PASSWD", true},
        {"API_KEY", true},
        {"ssh_keyfile", true},
        {"AUTH", true},
        {"Authorization", true},
        {"SESSION_COOKIE", true},
        {"HOME", false},
        {"PATH", false},
        {"G_FILE", false},
        {"", false},
        {"TOKE", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSecretName(c.name), c.secret) << c.name;
}

TEST(Secrets, MaskHidesValueAndLength)
{
    EXPECT_EQ(maskSecretValue("HOME", "/home/me"), QString("/home/me"));
    const QString shortMask = maskSecretValue("MY_TOKEN", "abc");
    // 200 characters against 3: equal masks mean that the length does not show either.
    const QString longMask = maskSecretValue("MY_TOKEN", QString(200, QChar('s')));
    EXPECT_FALSE(shortMask.contains("abc"));
    EXPECT_EQ(shortMask, longMask);
    EXPECT_FALSE(shortMask.isEmpty());
    EXPECT_EQ(maskSecretValue("MY_TOKEN", ""), QString()); // nothing to hide
}

TEST(Secrets, VariableLinesMaskAndCut)
{
    // LONG is one character over the limit of 80 and EXACT is right at it, so just LONG is cut and
    // gets the " ..." mark.
    const std::map<QString, QString> vars = {
        {"PATH", "/usr/bin"},
        {"API_KEY", "sk-live-12345"},
        {"LONG", QString(81, QChar('x'))},
        {"EXACT", QString(80, QChar('y'))},
    };
    const QStringList lines = variableLines(vars);
    ASSERT_EQ(lines.size(), 4);
    // key order
    EXPECT_TRUE(lines[0].startsWith("API_KEY: '"));
    EXPECT_FALSE(lines[0].contains("sk-live"));
    EXPECT_EQ(lines[1], "EXACT: '" + QString(80, QChar('y')) + "'");
    EXPECT_EQ(lines[2], "LONG: '" + QString(80, QChar('x')) + " ...'");
    EXPECT_EQ(lines[3], QString("PATH: '/usr/bin'"));
    EXPECT_TRUE(variableLines({}).isEmpty());
}

TEST(Secrets, ShowVariablesLogsMaskedValues)
{
    LogCapture capture;
    showVariables({{"HOME", "/home/me"}, {"SESSION_COOKIE", "c00kie"}, {"db_pass", "hunter2"}});
    showVariables({});

    QStringList lines;
    for (const LogCapture::Line& l : capture.lines()) {
        // Other captured lines would upset the count and the positions checked below.
        if (l.level & 0x40)
            lines << QStringLiteral("%1|%2").arg(l.space).arg(l.text);
    }
    const QStringList expectedStart = {"0|map:3 elements", "4|HOME: '/home/me'"};
    // A heading and three entries for the first map, plus a heading alone for the empty one: 1 + 3
    // + 1 = 5.
    ASSERT_EQ(lines.size(), 5) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.mid(0, 2), expectedStart);
    EXPECT_TRUE(lines[2].startsWith("4|SESSION_COOKIE: '"));
    // Small letters sort after capitals, so db_pass comes last.
    EXPECT_TRUE(lines[3].startsWith("4|db_pass: '"));
    EXPECT_EQ(lines[4], QString("0|map:0 elements"));
    const QString all = lines.join("\n");
    EXPECT_FALSE(all.contains("c00kie"));
    EXPECT_FALSE(all.contains("hunter2"));
}
