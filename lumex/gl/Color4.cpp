/*
 * Stores RGBA colours as four floats and keeps a registry of named ones. The static constants are
 * built through createColor, which checks the range, enters the colour in mapColor and returns a
 * copy; lookups by name answer with INVALID when nothing is found. Packed integers are read with
 * red in the lowest byte, through byteF. Definition order matters here: the registry and INVALID
 * must exist before the first constant is created.
 */
#include <orv/lumex/Color4.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>

#include <limits>

namespace orv {

namespace {

// Byte 0 is the lowest. For 0x0000C8FF, byte 0 is 255 and gives 1.0, byte 1 is 200 and gives about
// 0.784.
float byteF(unsigned packed, int byte)
{
    return static_cast<float>((packed >> (8 * byte)) & 0xFFu) / 255.0f;
}

bool outOfRange(float v)
{
    return v < 0.0f || v > 1.0f;
}

} // namespace

// The registry is defined before the colours that register themselves in it.
std::map<QString, Color4> Color4::mapColor;

// The smallest positive normal float, not a negative number, so it lies inside the 0 to 1 range
// and passes outOfRange; isValid has to compare for it exactly.
const float Color4::INVALID_MARKER = std::numeric_limits<float>::min();

const Color4 Color4::INVALID = [] {
    Color4 c;
    c.setInValid();
    return c;
}();

// The predefined colours all have alpha 0, so comparing one with an opaque colour of the same RGB
// yields false.
const Color4 Color4::white = Color4::createColor("white", 1.0f, 1.0f, 1.0f, 0.0f);
const Color4 Color4::black = Color4::createColor("black", 0.0f, 0.0f, 0.0f, 0.0f);
const Color4 Color4::yellow = Color4::createColor("yellow", 1.0f, 1.0f, 0.0f, 0.0f);
const Color4 Color4::red = Color4::createColor("red", 1.0f, 0.0f, 0.0f, 0.0f);
const Color4 Color4::green = Color4::createColor("green", 0.0f, 1.0f, 0.0f, 0.0f);
const Color4 Color4::blue = Color4::createColor("blue", 0.0f, 0.0f, 1.0f, 0.0f);
const Color4 Color4::magenta = Color4::createColor("magenta", 1.0f, 0.0f, 1.0f, 0.0f);
const Color4 Color4::orange = Color4::createColor("orange", 1.0f, 200.0f / 255.0f, 0.0f, 0.0f);
const Color4 Color4::cyan = Color4::createColor("cyan", 0.0f, 1.0f, 25.0f / 255.0f, 0.0f);
const Color4 Color4::gray = Color4::createColor("gray", 128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 0.0f);
const Color4 Color4::brown = Color4::createColor("brown", 165.0f / 255.0f, 42.0f / 255.0f, 42.0f / 255.0f, 0.0f);
const Color4 Color4::gold = Color4::createColor("gold", 1.0f, 215.0f / 255.0f, 0.0f, 0.0f);
const Color4 Color4::tomato = Color4::createColor("tomato", 1.0f, 99.0f / 255.0f, 71.0f / 255.0f, 0.0f);
const Color4 Color4::pink = Color4::createColor("pink", 1.0f, 192.0f / 255.0f, 203.0f / 255.0f, 0.0f);
const Color4 Color4::coral = Color4::createColor("coral", 1.0f, 127.0f / 255.0f, 80.0f / 255.0f, 0.0f);
const Color4 Color4::darkGreen = Color4::createColor("darkGreen", 0.0f, 0.4f, 0.2f, 0.0f);
const Color4 Color4::dark_gray = Color4::createColor("dark_gray", 64.0f / 255.0f, 64.0f / 255.0f, 64.0f / 255.0f, 0.0f);
const Color4 Color4::light_gray =
    Color4::createColor("light_gray", 192.0f / 255.0f, 192.0f / 255.0f, 192.0f / 255.0f, 0.0f);
const Color4 Color4::swing_gray =
    Color4::createColor("swing_gray", 212.0f / 255.0f, 212.0f / 255.0f, 212.0f / 255.0f, 0.0f);
const Color4 Color4::cornflowerBlue =
    Color4::createColor("cornflowerBlue", 100.0f / 255.0f, 149.0f / 255.0f, 237.0f / 255.0f, 0.0f);
const Color4 Color4::darkBlue = Color4::createColor("darkBlue", 0.0f, 0.0f, 139.0f / 255.0f, 0.0f);
const Color4 Color4::lightBlue =
    Color4::createColor("lightBlue", 173.0f / 255.0f, 216.0f / 255.0f, 230.0f / 255.0f, 0.0f);
const Color4 Color4::mediumBlue = Color4::createColor("mediumBlue", 0.0f, 0.0f, 205.0f / 255.0f, 0.0f);
const Color4 Color4::darkOrange = Color4::createColor("darkOrange", 1.0f, 140.0f / 255.0f, 0.0f, 0.0f);
const Color4 Color4::darkRed = Color4::createColor("darkRed", 139.0f / 255.0f, 0.0f, 0.0f, 0.0f);
const Color4 Color4::darkMagenta = Color4::createColor("darkMagenta", 139.0f / 255.0f, 0.0f, 139.0f / 255.0f, 0.0f);
const Color4 Color4::darkGoldenrod1 =
    Color4::createColor("darkGoldenrod1", 1.0f, 185.0f / 255.0f, 15.0f / 255.0f, 0.0f);
const Color4 Color4::mistyRose = Color4::createColor("mistyRose", 1.0f, 228.0f / 255.0f, 225.0f / 255.0f, 0.0f);

Color4::Color4() : c{0.0f, 0.0f, 0.0f, 1.0f} {}

// The top byte is ignored and alpha is 1, unlike createColor with a packed value, which takes
// alpha from it.
Color4::Color4(const unsigned& packed) : c{byteF(packed, 0), byteF(packed, 1), byteF(packed, 2), 1.0f} {}

Color4::Color4(const Color4& other) : NameAble(other), c{other.c[0], other.c[1], other.c[2], other.c[3]} {}

Color4::Color4(const Color4& other, float alpha) : NameAble(other), c{other.c[0], other.c[1], other.c[2], alpha} {}

Color4::Color4(const QString& name, int r, int g, int b, int a)
    : NameAble(name), c{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}
{}

Color4::Color4(const QString& name, float r, float g, float b, float a) : NameAble(name), c{r, g, b, a} {}

// Integer arguments count in 255ths: Color4(1, 1, 1, 1) lands here and gives about 0.0039 per
// channel, while 1.0f arguments mean full intensity. Nothing is clamped.
Color4::Color4(int r, int g, int b, int a) : c{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f} {}

Color4::Color4(float r, float g, float b, float a) : c{r, g, b, a} {}

Color4::~Color4() = default;

Color4& Color4::operator=(const Color4& other)
{
    NameAble::operator=(other);
    for (int i = 0; i < 4; ++i)
        c[i] = other.c[i];
    return *this;
}

// Changes the channels only; the name from NameAble stays as it was.
Color4& Color4::operator=(const unsigned& packed)
{
    c[0] = byteF(packed, 0);
    c[1] = byteF(packed, 1);
    c[2] = byteF(packed, 2);
    c[3] = 1.0f;
    return *this;
}

bool Color4::operator==(const Color4& other) const
{
    return c[0] == other.c[0] && c[1] == other.c[1] && c[2] == other.c[2] && c[3] == other.c[3];
}

void Color4::setValues(float r, float g, float b, float a)
{
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = a;
}

void Color4::setInValid()
{
    setValues(INVALID_MARKER, INVALID_MARKER, INVALID_MARKER, INVALID_MARKER);
}

bool Color4::isValid() const
{
    // The first channel alone decides, as setInValid fills all four with the marker.
    return c[0] != INVALID_MARKER;
}

float Color4::getRGBAverage() const
{
    // Alpha is left out; orange gives (1 + 0.784 + 0) / 3, about 0.595.
    return (c[0] + c[1] + c[2]) / 3.0f;
}

QString Color4::toString()
{
    // The cast selects the const overload; without it this method would call itself without end.
    return static_cast<const Color4*>(this)->toString();
}

QString Color4::toString() const
{
    return QString::asprintf("[%.2f, %.2f, %.2f, %.2f]", c[0], c[1], c[2], c[3]);
}

void Color4::showValues(const char* label, int indent) const
{
    if (!label)
        ORV_FATAL_NULL("name == NULL");
    logDebug(static_cast<unsigned>(indent < 0 ? 0 : indent), "'$' $ $ $ $", label, c[0], c[1], c[2], c[3]);
}

// Registers a colour under a unique name. The first channel outside 0 to 1 is logged and yields
// INVALID with nothing stored. A name already taken keeps its old values: createColor("red", 0.0f,
// 1.0f, 0.0f, 0.0f) returns the existing 1, 0, 0, 0.
Color4 Color4::createColor(const QString& name, float r, float g, float b, float a)
{
    static const char* const messages[4] = {
        "Color4::createMat, r:$ out of 0->1 range", "Color4::createMat, g:$ out of 0->1 range",
        "Color4::createMat, b:$ out of 0->1 range", "Color4::createMat, a:$ out of 0->1 range"};
    const float values[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) {
        if (outOfRange(values[i])) {
            logError(messages[i], values[i]);
            return INVALID;
        }
    }
    const auto found = mapColor.find(name);
    if (found != mapColor.end()) {
        logError("Color4::createMat, '$' already in map", name);
        return found->second;
    }
    const Color4 color(name, r, g, b, a);
    mapColor.emplace(name, color);
    return color;
}

Color4 Color4::createColor(const QString& name, unsigned packed)
{
    return createColor(name, byteF(packed, 0), byteF(packed, 1), byteF(packed, 2), byteF(packed, 3));
}

bool Color4::hasColor(const QString& name)
{
    return mapColor.count(name) != 0;
}

Color4 Color4::getColorByName(const QString& name)
{
    return getColorRefByName(name);
}

// The reference points into the map or at INVALID. Map entries do not move when others are added,
// so it stays usable as the registry grows.
const Color4& Color4::getColorRefByName(const QString& name)
{
    const auto found = mapColor.find(name);
    return found != mapColor.end() ? found->second : INVALID;
}

const std::map<QString, Color4>& Color4::getColorMap()
{
    return mapColor;
}

// Appends in sorted order without clearing names first; the return value is the size of the
// registry, not of names.
unsigned Color4::getKeyArray(std::vector<QString>& names)
{
    for (const auto& entry : mapColor)
        names.push_back(entry.first);
    return static_cast<unsigned>(mapColor.size());
}

QString Color4::getNameFromColor(const Color4& color)
{
    // Among colours registered with equal channels, the name that sorts first wins. No match gives
    // a null string.
    for (const auto& entry : mapColor) {
        if (entry.second == color)
            return entry.first;
    }
    return QString();
}

void Color4::showColorMap(int indent, int from, int count)
{
    const unsigned space = static_cast<unsigned>(indent < 0 ? 0 : indent);
    int index = 0;
    for (const auto& entry : mapColor) {
        // With from = 2 and count = 3, entries 2, 3 and 4 are logged; a negative count removes the
        // upper bound.
        if (index >= from && (count < 0 || index < from + count))
            logDebug(space, "$ '$' $", index, entry.first, entry.second.toString());
        ++index;
    }
}

Color4 Color4::from_QColor(const QColor& color)
{
    // The casts pick the float constructor; double arguments would be ambiguous between the int
    // and float ones.
    return Color4(static_cast<float>(color.redF()), static_cast<float>(color.greenF()),
                  static_cast<float>(color.blueF()), static_cast<float>(color.alphaF()));
}

QColor Color4::from_Color4(const Color4& color)
{
    QColor q;
    // The name is lost, and INVALID becomes transparent black because its tiny marker rounds to 0.
    q.setRgbF(color.c[0], color.c[1], color.c[2], color.c[3]);
    return q;
}

unsigned getRed(unsigned packed)
{
    return packed & 0xFFu;
}

unsigned getGreen(unsigned packed)
{
    return (packed >> 8) & 0xFFu;
}

unsigned getBlue(unsigned packed)
{
    return (packed >> 16) & 0xFFu;
}

unsigned getAlpha(unsigned packed)
{
    return (packed >> 24) & 0xFFu;
}

float getRedF(unsigned packed)
{
    return byteF(packed, 0);
}

float getGreenF(unsigned packed)
{
    return byteF(packed, 1);
}

float getBlueF(unsigned packed)
{
    return byteF(packed, 2);
}

float getAlphaF(unsigned packed)
{
    return byteF(packed, 3);
}

unsigned fromRGB(unsigned r, unsigned g, unsigned b)
{
    // Red goes to bits 16 to 23, green to 8 to 15, blue to 0 to 7, and alpha is 255: fromRGB(1, 2,
    // 3) gives 0xFF010203. The masks keep an oversized value out of its neighbours, so 256 counts
    // as 0.
    return 0xFF000000u | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}

} // namespace orv
