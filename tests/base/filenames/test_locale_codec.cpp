// Which locale gets the byte-keeping codec: the locale LC_CTYPE takes from the environment
// (LC_ALL, then LC_CTYPE, then LANG), read from its name where that says UTF-8 or C, else from
// the locale itself. A Latin-1 locale is built into a temporary folder (LOCPATH).
#include <orv/FileNames.h>

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextCodec>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

class LocaleCodecTest : public ::testing::Test
{
protected:
    static constexpr const char* kLatin1 = "de_DE.ISO-8859-1";

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // localedef gives exit code 1 for warnings while it still writes the locale
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                         QStringLiteral("ISO-8859-1"), dir.filePath(QString::fromLatin1(kLatin1))});
        if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit
            || localedef.exitCode() > 1)
            GTEST_SKIP() << "localedef cannot build a Latin-1 locale here";
        for (const char* name : {"LOCPATH", "LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* value = std::getenv(name);
            saved.push_back({name, value != nullptr, value ? QByteArray(value) : QByteArray()});
        }
        ::setenv("LOCPATH", dir.path().toLocal8Bit().constData(), 1);
    }

    void TearDown() override
    {
        for (const Saved& s : saved) {
            if (s.set)
                ::setenv(s.name, s.value.constData(), 1);
            else
                ::unsetenv(s.name);
        }
        orv::installFileNameCodec();
    }

    static void setOrUnset(const char* name, const char* value)
    {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

    struct Saved
    {
        const char* name;
        bool set;
        QByteArray value;
    };
    QTemporaryDir dir;
    std::vector<Saved> saved;
};

TEST_F(LocaleCodecTest, TheLocaleOfCharacterTypesDecides)
{
    struct Case
    {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        bool installed;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, true},      // the C locale
        {"C", nullptr, kLatin1, true},          // LC_ALL before all
        {"POSIX", kLatin1, nullptr, true},      //
        {"C.UTF-8", kLatin1, kLatin1, true},    //
        {kLatin1, "C.UTF-8", "C.UTF-8", false}, //
        {"", kLatin1, "C.UTF-8", false},        // an empty LC_ALL counts as unset
        {nullptr, kLatin1, "C.UTF-8", false},   // LC_CTYPE before LANG
        {nullptr, "en_US.utf8", kLatin1, true}, // any spelling of the UTF-8 code set
        {nullptr, nullptr, "de_DE.UTF-8@euro", true},
        {nullptr, nullptr, kLatin1, false},      // LANG last
        {nullptr, nullptr, "xx_YY.UTF-8", true}, // no such locale: the C locale
    };
    for (const Case& c : cases) {
        setOrUnset("LC_ALL", c.lcAll);
        setOrUnset("LC_CTYPE", c.lcCtype);
        setOrUnset("LANG", c.lang);
        SCOPED_TRACE(testing::Message() << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
                                        << " LC_CTYPE=" << (c.lcCtype ? c.lcCtype : "(unset)")
                                        << " LANG=" << (c.lang ? c.lang : "(unset)"));
        EXPECT_EQ(orv::installFileNameCodec(), c.installed);
        if (c.installed) {
            EXPECT_EQ(QTextCodec::codecForLocale(), orv::escapingUtf8Codec());
        }
    }
}

} // namespace
