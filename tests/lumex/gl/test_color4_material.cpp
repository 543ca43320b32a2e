/*
 * Pins down how named colours and materials are registered, looked up, converted and reported in
 * the log. Both kinds live in process-wide maps filled before any test runs, and creating an entry
 * under a new name adds to them for the rest of the process. Tests are therefore not independent:
 * the exact built-in counts hold only while no other test has added an entry. Tests that expect
 * log lines start a capture first, make the calls, then search the collected lines.
 */
#include "common/LogCapture.h"

#include <orv/lumex/Color4.h>
#include <orv/lumex/Material.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using orv::Color4;
using orv::Material;

namespace {

// EXPECT rather than ASSERT, so one run reports all wrong channels. The comparison allows a few
// units of float rounding, which quotients such as 128/255 need.
void expectRgba(const Color4& c, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(c.getRed(), r);
    EXPECT_FLOAT_EQ(c.getGreen(), g);
    EXPECT_FLOAT_EQ(c.getBlue(), b);
    EXPECT_FLOAT_EQ(c.getAlpha(), a);
}

} // namespace

TEST(Color4Registry, BuiltInsAreRegisteredAtLoad)
{
    // Must run before the tests that create entries: a second pass in the same process would find
    // 29 colours. Adding a built-in means changing the count here and the sums built on it below.
    EXPECT_EQ(Color4::getColorMap().size(), 28u);
    EXPECT_EQ(Material::getMaterialMap().size(), 24u);

    const Color4 cyan = Color4::getColorByName("cyan");
    EXPECT_EQ(cyan.getName(), "cyan");
    EXPECT_EQ(cyan.getRed(), 0.0f);
    EXPECT_EQ(cyan.getGreen(), 1.0f);
    EXPECT_EQ(cyan.getBlue(), 25.0f / 255.0f);
    EXPECT_EQ(cyan.getAlpha(), 0.0f);
    EXPECT_TRUE(Color4::cyan == cyan);
    EXPECT_EQ(Color4::darkGreen.getGreen(), 0.4f);

    // every constant holds what its registration returned
    for (const auto& entry : Color4::getColorMap())
        EXPECT_EQ(entry.second.getName(), entry.first);

    // The keys are appended behind what the vector already holds, and the result counts only those
    // added: 1 + 28 = 29. The sorted check skips the first element, which is not a key.
    std::vector<QString> names{"first"};
    EXPECT_EQ(Color4::getKeyArray(names), 28u);
    ASSERT_EQ(names.size(), 29u);
    EXPECT_EQ(names[1], "black");
    EXPECT_TRUE(std::is_sorted(names.begin() + 1, names.end()));
}

TEST(Color4Registry, CreateColorChecksRangeAndKeepsKnownNames)
{
    LogCapture log;
    const Color4 bad = Color4::createColor("tooOpaque", 0.5f, 0.5f, 0.5f, 1.5f);
    EXPECT_FALSE(bad.isValid());
    EXPECT_FALSE(Color4::hasColor("tooOpaque"));

    // A known name wins over new values: the stored red comes back, with its alpha of 0, and the
    // four floats are dropped.
    const Color4 red = Color4::createColor("red", 0.2f, 0.3f, 0.4f, 1.0f);
    EXPECT_EQ(red.getName(), "red");
    expectRgba(red, 1.0f, 0.0f, 0.0f, 0.0f);
    expectRgba(Color4::getColorRefByName("red"), 1.0f, 0.0f, 0.0f, 0.0f);

    // Alpha is the top byte, then blue, green and red: 0x80 gives 128/255, 0xFF gives blue 1.0.
    const Color4 packed = Color4::createColor("packedBlue", 0x80FF0000u);
    expectRgba(packed, 0.0f, 0.0f, 1.0f, 128.0f / 255.0f);
    EXPECT_TRUE(Color4::hasColor("packedBlue"));
    // 28 built-ins plus packedBlue; the refused colour and the known name add nothing.
    EXPECT_EQ(Color4::getColorMap().size(), 29u);

    const auto lines = log.lines();
    EXPECT_TRUE(log.find(lines, "Color4::createMat, a:1.500000 out of 0->1 range"));
    EXPECT_TRUE(log.find(lines, "Color4::createMat, 'red' already in map"));
    EXPECT_FALSE(log.anyContains(lines, "packedBlue"));
}

TEST(Color4Values, ConstructorsPackedWordsAndLookups)
{
    // the constructor ignores byte 3 of a packed word, the registration does not
    expectRgba(Color4(0x80FF0000u), 0.0f, 0.0f, 1.0f, 1.0f);
    // fromRGB puts its first argument in bits 16-23 while getRed reads bits 0-7, so the 3 passed
    // last comes back.
    EXPECT_EQ(orv::fromRGB(1, 2, 3), 0xFF010203u);
    EXPECT_EQ(orv::getRed(orv::fromRGB(1, 2, 3)), 3u);
    EXPECT_EQ(orv::getAlpha(0x80FF0000u), 0x80u);

    // The lookup compares alpha too: black is registered with alpha 0, so opaque black has no
    // name.
    EXPECT_EQ(Color4::getNameFromColor(Color4(0.0f, 0.0f, 0.0f, 0.0f)), "black");
    EXPECT_EQ(Color4::getNameFromColor(Color4(0.0f, 0.0f, 0.0f, 1.0f)), "");

    EXPECT_EQ(Color4().toString(), "[0.00, 0.00, 0.00, 1.00]");
    const Color4 unknown = Color4::getColorByName("noSuchColour");
    EXPECT_FALSE(unknown.isValid());
    EXPECT_TRUE(unknown.getName().isEmpty());
    EXPECT_EQ(unknown.getAlpha(), Color4::INVALID_MARKER);

    // Takes over name and channels, replacing only the alpha.
    const Color4 half(Color4::red, 0.5f);
    EXPECT_EQ(half.getName(), "red");
    EXPECT_FLOAT_EQ(half.getAlpha(), 0.5f);
    expectRgba(Color4("x", 255, 0, 51, 255), 1.0f, 0.0f, 0.2f, 1.0f);

    const QColor q = Color4::from_Color4(Color4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(q.red(), 255);
    EXPECT_EQ(q.blue(), 0);
    expectRgba(Color4::from_QColor(QColor(Qt::blue)), 0.0f, 0.0f, 1.0f, 1.0f);

    const float* array = Color4::cyan.getAsArray();
    EXPECT_EQ(array[1], 1.0f);
    EXPECT_EQ(array[3], 0.0f);
}

TEST(MaterialRegistry, BuiltInsCarryScaledShininess)
{
    EXPECT_FLOAT_EQ(Material::black_plastic.shininess, 32.0f);
    EXPECT_FLOAT_EQ(Material::black_rubber.shininess, 10.0f);
    EXPECT_FLOAT_EQ(Material::emerald.shininess, 76.8f);
    EXPECT_EQ(Material::black_plastic.getName(), "black-plastic");
    expectRgba(Material::pearl.diffuse, 1.0f, 0.829f, 0.829f, 1.0f);
    expectRgba(Material::pearl.emission, 0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(Material::getMaterialRefByName("jade").isSame(Material::jade));
    EXPECT_EQ(Material::chrome.toString(),
              "[0.25, 0.25, 0.25, 1.00] - [0.40, 0.40, 0.40, 1.00] - [0.77, 0.77, 0.77, 1.00] - "
              "[0.00, 0.00, 0.00, 1.00] - 76.8");
    // Unlike an unknown colour, whose name is empty, an unknown material is named "INVALID".
    EXPECT_FALSE(Material::getMaterialByName("nothing").isValid());
    EXPECT_EQ(Material::getMaterialByName("nothing").getName(), "INVALID");
}

TEST(MaterialRegistry, CreateMatParsesFillsAndReports)
{
    LogCapture log;
    const Material brass = Material::createMat("brass", "0 0 0 0 0 0 0 0 0 0");
    EXPECT_TRUE(brass.isSame(Material::brass));

    // The text holds ambient, diffuse, specular, then shininess. Missing numbers count as 1.0, and
    // shininess is scaled by 128, hence 128.
    const Material partial = Material::createMat("partial", "0.5 0.5");
    expectRgba(partial.ambient, 0.5f, 0.5f, 1.0f, 1.0f);
    expectRgba(partial.diffuse, 1.0f, 1.0f, 1.0f, 1.0f);
    expectRgba(partial.specular, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(partial.shininess, 128.0f);
    EXPECT_TRUE(Material::hasMaterial("partial"));

    // Semicolons separate like spaces. The 2 and the x both become 1.0, and 2.5 * 128 = 320
    // exceeds 255, so shininess falls back to 80.
    const Material shiny = Material::createMat("shiny", "0.1;0.2;0.3 2 0.5 x 0.1 0.1 0.1 2.5");
    EXPECT_FLOAT_EQ(shiny.shininess, 80.0f);
    expectRgba(shiny.diffuse, 1.0f, 0.5f, 1.0f, 1.0f);

    const auto lines = log.lines();
    EXPECT_TRUE(log.find(lines, "Material::createMat, r:2.000000 outta range, must be between 0.0 and 1.0"));
    EXPECT_TRUE(log.find(lines, "Material::createMat, shininess '320.000000' outta range 0-255"));
    EXPECT_FALSE(log.anyContains(lines, "brass"));
}

// A value that is not a number is refused like an out-of-range one; built from floats it is never valid.
TEST(MaterialRegistry, NonFiniteValuesAreRefused)
{
    LogCapture log;
    // Only the bad channel is replaced, by 1.0; the material stays valid.
    const Material colour = Material::createMat("nan-colour", "nan 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5");
    EXPECT_TRUE(colour.isValid());
    expectRgba(colour.ambient, 1.0f, 0.5f, 0.5f, 1.0f);
    const Material shine = Material::createMat("nan-shine", "0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 nan");
    EXPECT_FLOAT_EQ(shine.shininess, 80.0f);
    const Material infinite = Material::createMat("inf-colour", "0.5 inf 0.5");
    expectRgba(infinite.ambient, 0.5f, 1.0f, 0.5f, 1.0f);
    const auto lines = log.lines();
    EXPECT_TRUE(log.find(lines, "Material::createMat, r:nan outta range, must be between 0.0 and 1.0"));
    EXPECT_TRUE(log.anyContains(lines, "shininess 'nan' outta range 0-255"));

    // The float overload substitutes nothing: one non-finite argument makes the whole material
    // invalid.
    const float nan = std::nanf("");
    EXPECT_FALSE(Material::createMat("floats-nan", 0, 0, 0, 0, nan, 0, 0, 0, 0, 10).isValid());
    EXPECT_FALSE(Material::createMat("floats-inf", 0, 0, 0, 0, 0, 0, 0, 0, 0, HUGE_VALF).isValid());
    EXPECT_TRUE(Material::createMat("floats-ok", 0, 0, 0, 0, 0, 0, 0, 0, 0, 10).isValid());
}
