/*
 * Tests the registry that gives library ids a display name, the library part of a level word, and
 * the version strings. The first libNameByIdent call pads the names known by then to one width,
 * and the table is not extended later. Since that state is static, a test has to add its names
 * before its first lookup.
 */
#include <orv/OrvLibraries.h>
#include <orv/OrvVersion.h>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <string>

using namespace orv;

// Each test runs in its own process: the display table is built by the first lookup.

TEST(OrvLibraries, DisplayNamesArePaddedToOneWidth)
{
    // LUMEX, the longest name, sets the width at 5. A shorter name is filled with blanks and ends
    // in a star in the last column, which for BASE leaves the star alone. An unregistered id gives
    // its number, unpadded.
    EXPECT_EQ(OrvLibraries::libNameByIdent(100), "BASE*");
    EXPECT_EQ(OrvLibraries::libNameByIdent(200), "LUMEX");
    EXPECT_EQ(OrvLibraries::libNameByIdent(2070), "UN-KN:2070");
    EXPECT_EQ(OrvLibraries::libNameByIdent(7), "UN-KN:7");
    // names registered after the first lookup get no display form
    OrvLibraries::addLib(4242, "LATE");
    EXPECT_TRUE(OrvLibraries::containsLib(4242));
    EXPECT_EQ(OrvLibraries::libNameByIdent(4242), "UN-KN:4242");
}

TEST(OrvLibraries, LongestNameSetsTheWidth)
{
    // Must come before the first lookup. Eight characters now set the width, so BASE gets three
    // blanks and the star, LUMEX two and the star.
    OrvLibraries::addLib(7000, "ABCDEFGH");
    EXPECT_EQ(OrvLibraries::libNameByIdent(7000), "ABCDEFGH");
    EXPECT_EQ(OrvLibraries::libNameByIdent(100), "BASE   *");
    EXPECT_EQ(OrvLibraries::libNameByIdent(200), "LUMEX  *");
    EXPECT_EQ(OrvLibraries::libNameByIdent(7000).size(), OrvLibraries::libNameByIdent(100).size());
}

// 128 characters is the longest name accepted; with 129 the call prints a message and registers
// nothing.
TEST(OrvLibraries, NameLengthLimit)
{
    const std::string ok(128, 'a');
    const std::string tooLong(129, 'b');
    testing::internal::CaptureStdout();
    OrvLibraries::addLib(8128, ok.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("128 bytes"), std::string::npos);
    EXPECT_TRUE(OrvLibraries::containsLib(8128));

    testing::internal::CaptureStdout();
    OrvLibraries::addLib(8129, tooLong.c_str());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("OrvLibraries::addLib, libName.length() > 128 bytes !"), std::string::npos) << out;
    EXPECT_FALSE(OrvLibraries::containsLib(8129));
}

// The later name wins although a message is printed, the opposite of XErrorMap::addError, which
// keeps the first text.
TEST(OrvLibraries, DuplicateIdReplacesTheName)
{
    testing::internal::CaptureStdout();
    OrvLibraries::addLib(100, "X");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("OrvLibraries::addLib 'X' already present !"), std::string::npos) << out;
    // the longest name is now LUMEX (5): X gets three blanks and the mark
    EXPECT_EQ(OrvLibraries::libNameByIdent(100), "X   *");
}

TEST(OrvLibraries, LibraryPartOfALevelWord)
{
    // The id sits in the upper 16 bits and the level bits below do not disturb it. A bare 0x20 has
    // id 0, which is not registered.
    const unsigned int word = (200u << 16) | 0x20u;
    EXPECT_EQ(getLibraryID(word), 200u);
    EXPECT_EQ(getLibraryName(word), "LUMEX");
    EXPECT_EQ(getLibraryName(0x20u), "UN-KN:0");
}

TEST(OrvVersion, Stamps)
{
    EXPECT_EQ(OrvVersion::getVersion(), "1.40.15");
    // The number is the version text without its second dot, so both expectations change together.
    EXPECT_DOUBLE_EQ(OrvVersion::getVersionNumber(), 1.4015);
    EXPECT_EQ(OrvVersion::all(),
              "orv 1.40.15 " + OrvVersion::getTimestamp_Date() + " " + OrvVersion::getTimestamp_Time());
    // "Sep 25 2022" and "17:15:53" forms
    EXPECT_TRUE(QRegularExpression("^[A-Z][a-z]{2} \\d{1,2} \\d{4}$").match(OrvVersion::getTimestamp_Date()).hasMatch())
        << OrvVersion::getTimestamp_Date().toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d{2}:\\d{2}:\\d{2}$").match(OrvVersion::getTimestamp_Time()).hasMatch());
}
