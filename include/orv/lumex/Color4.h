#ifndef ORV_LUMEX_COLOR4_H
#define ORV_LUMEX_COLOR4_H

#include <orv/NameAble.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QString>

#include <map>
#include <vector>

namespace orv {

// RGBA colour of four floats (0..1) with an optional name, and the process-wide registry of
// named colours. A colour is invalid when its red component holds the invalid marker.
class ORV_LUMEX_EXPORT Color4 : public NameAble
{
public:
    Color4();
    // red, green, blue from bytes 0, 1, 2 of the word; alpha 1
    Color4(const unsigned& packed);
    Color4(const Color4& other);
    Color4(const Color4& other, float alpha);
    Color4(const QString& name, int r, int g, int b, int a);
    Color4(const QString& name, float r, float g, float b, float a);
    Color4(int r, int g, int b, int a);
    Color4(float r, float g, float b, float a);
    ~Color4() override;

    Color4& operator=(const Color4& other);
    Color4& operator=(const unsigned& packed);

    bool operator==(const Color4& other) const;
    bool operator!=(const Color4& other) const { return !(*this == other); }
    bool isSame(const Color4& other) const { return *this == other; }

    float getRed() const { return c[0]; }
    float getGreen() const { return c[1]; }
    float getBlue() const { return c[2]; }
    float getAlpha() const { return c[3]; }
    void setAlpha(float a) { c[3] = a; }
    void setValues(float r, float g, float b, float a);
    void setInValid();
    bool isValid() const;
    float getRGBAverage() const;
    // the four components red, green, blue, alpha, contiguous
    float* getAsArray() { return c; }
    const float* getAsArray() const { return c; }

    QString toString() override;
    QString toString() const;
    void showValues(const char* label, int indent) const;

    // registry
    static Color4 createColor(const QString& name, float r, float g, float b, float a);
    static Color4 createColor(const QString& name, unsigned packed);
    static bool hasColor(const QString& name);
    static Color4 getColorByName(const QString& name);
    static const Color4& getColorRefByName(const QString& name);
    static const std::map<QString, Color4>& getColorMap();
    static unsigned getKeyArray(std::vector<QString>& names);
    static QString getNameFromColor(const Color4& color);
    static void showColorMap(int indent, int from, int count);

    static Color4 from_QColor(const QColor& color);
    static QColor from_Color4(const Color4& color);

    // the registry of named colours, ordered by name (no lock: register on one thread)
    static std::map<QString, Color4> mapColor;

    // the marker of an invalid component: the smallest positive normal float
    static const float INVALID_MARKER;
    static const Color4 INVALID;

    static const Color4 white;
    static const Color4 black;
    static const Color4 yellow;
    static const Color4 red;
    static const Color4 green;
    static const Color4 blue;
    static const Color4 magenta;
    static const Color4 orange;
    static const Color4 cyan;
    static const Color4 gray;
    static const Color4 brown;
    static const Color4 gold;
    static const Color4 tomato;
    static const Color4 pink;
    static const Color4 coral;
    static const Color4 darkGreen;
    static const Color4 dark_gray;
    static const Color4 light_gray;
    static const Color4 swing_gray;
    static const Color4 cornflowerBlue;
    static const Color4 darkBlue;
    static const Color4 lightBlue;
    static const Color4 mediumBlue;
    static const Color4 darkOrange;
    static const Color4 darkRed;
    static const Color4 darkMagenta;
    static const Color4 darkGoldenrod1;
    static const Color4 mistyRose;

private:
    float c[4];
};

// Packed colours: red in byte 0, green in byte 1, blue in byte 2, alpha in byte 3.
ORV_LUMEX_EXPORT unsigned getRed(unsigned packed);
ORV_LUMEX_EXPORT unsigned getGreen(unsigned packed);
ORV_LUMEX_EXPORT unsigned getBlue(unsigned packed);
ORV_LUMEX_EXPORT unsigned getAlpha(unsigned packed);
ORV_LUMEX_EXPORT float getRedF(unsigned packed);
ORV_LUMEX_EXPORT float getGreenF(unsigned packed);
ORV_LUMEX_EXPORT float getBlueF(unsigned packed);
ORV_LUMEX_EXPORT float getAlphaF(unsigned packed);
// Qt's packed order with full alpha: 0xFFrrggbb (so getBlue reads r)
ORV_LUMEX_EXPORT unsigned fromRGB(unsigned r, unsigned g, unsigned b);

} // namespace orv

#endif
