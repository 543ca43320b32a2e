/*
 * Builds materials from text or numbers and keeps those made from text in mapMaterial under their
 * name. The constants from emerald on are created during static initialisation, in the order
 * written, and register themselves. Lookups give the stored material, or INVALID for an unknown
 * name, which the valid flag tells apart. Static initialisers in other files run in no fixed order
 * against these and must not rely on them.
 */
#include <orv/lumex/Material.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XPrint.h>

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <initializer_list>

namespace orv {

namespace {

// Stands above the materials because createMat copies it while they are being initialised.
const Color4 kNoEmission(0.0f, 0.0f, 0.0f, 1.0f);

// The colour number i of the values, 1 when it is missing, not a number or out of range.
float colourNumber(const QStringList& tokens, int i)
{
    static const char* const messages[3] = {"Material::createMat, r:$ outta range, must be between 0.0 and 1.0",
                                            "Material::createMat, g:$ outta range, must be between 0.0 and 1.0",
                                            "Material::createMat, b:$ outta range, must be between 0.0 and 1.0"};
    if (i >= tokens.size())
        return 1.0f;
    bool ok = false;
    const float v = tokens.at(i).toFloat(&ok);
    if (!ok)
        return 1.0f;
    // The negated test also rejects NaN, which toFloat accepts as "nan". i % 3 picks the message
    // for r, g or b: index 4 is the green of the diffuse colour.
    if (!(v >= 0.0f && v <= 1.0f)) {
        logError(messages[i % 3], v);
        return 1.0f;
    }
    return v;
}

} // namespace

// The registry is defined before the materials that register themselves in it.
std::map<QString, Material> Material::mapMaterial;

// The answer to unknown names. It is not entered in mapMaterial here, so the listing does not show
// it.
const Material Material::INVALID = [] {
    Material m;
    m.setName(QStringLiteral("INVALID"));
    m.shininess = 0.0f;
    m.valid = false;
    return m;
}();

// The numbers are ambient, diffuse and specular as r g b, then a shininess factor. Here ambient is
// (0.0215, 0.1745, 0.0215), and the factor 0.6 becomes a shininess of 0.6 * 128 = 76.8.
const Material Material::emerald =
    Material::createMat("emerald", "0.0215 0.1745 0.0215 0.07568 0.61424 0.07568 0.633 0.727811 0.633 0.6");
const Material Material::jade =
    Material::createMat("jade", "0.135 0.2225 0.1575 0.54 0.89 0.63 0.316228 0.316228 0.316228 0.1");
const Material Material::obsidian =
    Material::createMat("obsidian", "0.05375 0.05 0.06625 0.18275 0.17 0.22525 0.332741 0.328634 0.346435 0.3");
const Material Material::pearl =
    Material::createMat("pearl", "0.25 0.20725 0.20725 1 0.829 0.829 0.296648 0.296648 0.296648 0.088");
const Material Material::ruby =
    Material::createMat("ruby", "0.1745 0.01175 0.01175 0.61424 0.04136 0.04136 0.727811 0.626959 0.626959 0.6");
const Material Material::turquoise =
    Material::createMat("turquoise", "0.1 0.18725 0.1745 0.396 0.74151 0.69102 0.297254 0.30829 0.306678 0.1");
const Material Material::brass = Material::createMat(
    "brass", "0.329412 0.223529 0.027451 0.780392 0.568627 0.113725 0.992157 0.941176 0.807843 0.21794872");
const Material Material::bronze =
    Material::createMat("bronze", "0.2125 0.1275 0.054 0.714 0.4284 0.18144 0.393548 0.271906 0.166721 0.2");
const Material Material::chrome =
    Material::createMat("chrome", "0.25 0.25 0.25 0.4 0.4 0.4 0.774597 0.774597 0.774597 0.6");
const Material Material::copper =
    Material::createMat("copper", "0.19125 0.0735 0.0225 0.7038 0.27048 0.0828 0.256777 0.137622 0.086014 0.1");
const Material Material::gold =
    Material::createMat("gold", "0.24725 0.1995 0.0745 0.75164 0.60648 0.22648 0.628281 0.555802 0.366065 0.4");
const Material Material::silver =
    Material::createMat("silver", "0.19225 0.19225 0.19225 0.50754 0.50754 0.50754 0.508273 0.508273 0.508273 0.4");
// The registered name has a hyphen where the constant has an underscore; a lookup needs
// "black-plastic".
const Material Material::black_plastic =
    Material::createMat("black-plastic", "0.0 0.0 0.0 0.01 0.01 0.01 0.50 0.50 0.50 .25");
const Material Material::cyan_plastic =
    Material::createMat("cyan-plastic", "0.0 0.1 0.06 0.0 0.50980392 0.50980392 0.50196078 0.50196078 0.50196078 .25");
const Material Material::green_plastic =
    Material::createMat("green-plastic", "0.0 0.0 0.0 0.1 0.35 0.1 0.45 0.55 0.45 .25");
const Material Material::red_plastic = Material::createMat("red-plastic", "0.0 0.0 0.0 0.5 0.0 0.0 0.7 0.6 0.6 .25");
const Material Material::white_plastic =
    Material::createMat("white-plastic", "0.0 0.0 0.0 0.55 0.55 0.55 0.70 0.70 0.70 .25");
const Material Material::yellow_plastic =
    Material::createMat("yellow-plastic", "0.0 0.0 0.0 0.5 0.5 0.0 0.60 0.60 0.50 .25");
// The factor .078125 gives a shininess of exactly 10.
const Material Material::black_rubber =
    Material::createMat("black-rubber", "0.02 0.02 0.02 0.01 0.01 0.01 0.4 0.4 0.4 .078125");
const Material Material::cyan_rubber =
    Material::createMat("cyan-rubber", "0.0 0.05 0.05 0.4 0.5 0.5 0.04 0.7 0.7 .078125");
const Material Material::green_rubber =
    Material::createMat("green-rubber", "0.0 0.05 0.0 0.4 0.5 0.4 0.04 0.7 0.04 .078125");
const Material Material::red_rubber =
    Material::createMat("red-rubber", "0.05 0.0 0.0 0.5 0.4 0.4 0.7 0.04 0.04 .078125");
const Material Material::white_rubber =
    Material::createMat("white-rubber", "0.05 0.05 0.05 0.5 0.5 0.5 0.7 0.7 0.7 .078125");
const Material Material::yellow_rubber =
    Material::createMat("yellow-rubber", "0.05 0.05 0.0 0.5 0.5 0.4 0.7 0.7 0.04 .078125");

Material::Material() = default;

Material::Material(const Material& other) = default;

Material::Material(Material&& other) = default;

Material& Material::operator=(const Material& other) = default;

Material& Material::operator=(Material&& other) = default;

Material::~Material() = default;

// Looks the name up first: when it is registered already, the stored material is returned and
// values is not parsed, so a name cannot be given new values this way. Otherwise the text is
// parsed, gaps are filled with defaults, and one copy goes into the map and one to the caller.
Material Material::createMat(const char* name, const char* values)
{
    if (!name)
        ORV_FATAL_NULL("pName == NULL");
    if (!values)
        ORV_FATAL_NULL("pString == NULL");
    const QString key = QString::fromUtf8(name);
    const auto found = mapMaterial.find(key);
    if (found != mapMaterial.end())
        return found->second;

    // Runs of blanks, tabs and semicolons act as one separator, since empty parts are skipped.
    static const QRegularExpression separators(QStringLiteral("[ \\t;]"));
    const QStringList tokens = QString::fromUtf8(values).split(separators, Qt::SkipEmptyParts);
    float n[9];
    for (int i = 0; i < 9; ++i)
        n[i] = colourNumber(tokens, i);
    // Stays 1 when the tenth value is missing or not a number, which gives a shininess of 128.
    float factor = 1.0f;
    if (tokens.size() > 9) {
        bool ok = false;
        const float v = tokens.at(9).toFloat(&ok);
        if (ok)
            factor = v;
    }
    float shininess = factor * 128.0f;
    // A factor of 1.99 still passes; 2.0 gives 256, is logged and replaced by 80. NaN and negative
    // factors take the same path.
    if (!(shininess >= 0.0f && shininess <= 255.0f)) {
        logError("Material::createMat, shininess '$' outta range 0-255", shininess);
        shininess = 80.0f;
    }
    Material m = createMat(name, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], shininess);
    mapMaterial.emplace(key, m);
    return m;
}

// Makes a material without registering it. Finite numbers outside 0 to 1 are taken as they are; an
// infinity or NaN still builds the material, but with valid false.
Material Material::createMat(const char* name, float ar, float ag, float ab, float dr, float dg, float db, float sr,
                             float sg, float sb, float shininess)
{
    if (!name)
        ORV_FATAL_NULL("pName == NULL");
    Material m;
    m.setName(QString::fromUtf8(name));
    m.ambient = Color4(ar, ag, ab, 1.0f);
    m.diffuse = Color4(dr, dg, db, 1.0f);
    m.specular = Color4(sr, sg, sb, 1.0f);
    m.emission = kNoEmission;
    m.shininess = shininess;
    // a value that is not a number is never handed on as a valid material
    m.valid = true;
    for (float v : {ar, ag, ab, dr, dg, db, sr, sg, sb, shininess})
        m.valid = m.valid && std::isfinite(v);
    return m;
}

bool Material::hasMaterial(const QString& name)
{
    return mapMaterial.count(name) != 0;
}

Material Material::getMaterialByName(const QString& name)
{
    return getMaterialRefByName(name);
}

// The reference stays good while the registry grows, as std::map does not move its entries and
// nothing here removes one.
const Material& Material::getMaterialRefByName(const QString& name)
{
    const auto found = mapMaterial.find(name);
    return found != mapMaterial.end() ? found->second : INVALID;
}

const std::map<QString, Material>& Material::getMaterialMap()
{
    return mapMaterial;
}

// Walks the map in name order. With from 2 and count 3 the entries 2, 3 and 4 are shown; a
// negative count means all from there on, 0 none.
void Material::showMaterailMap(int indent, int from, int count)
{
    int index = 0;
    for (const auto& entry : mapMaterial) {
        if (index >= from && (count < 0 || index < from + count))
            entry.second.showValues(indent);
        ++index;
    }
}

// Compares the name too: equal colours under two names are not the same. The valid flag is left
// out.
bool Material::isSame(const Material& other) const
{
    return ambient == other.ambient && diffuse == other.diffuse && specular == other.specular
           && emission == other.emission && shininess == other.shininess && getName() == other.getName();
}

QString Material::toString()
{
    // The cast selects the const overload; without it the function would call itself without end.
    return static_cast<const Material*>(this)->toString();
}

QString Material::toString() const
{
    return xprintF("$ - $ - $ - $ - $", ambient.toString(), diffuse.toString(), specular.toString(),
                   emission.toString(), QString::number(shininess));
}

void Material::showValues(int indent) const
{
    // A negative indent is raised to 0 before the cast, which would otherwise make it a huge
    // unsigned number.
    const unsigned space = static_cast<unsigned>(indent < 0 ? 0 : indent);
    logDebug(space, "Material '$' - shininess:$", getName(), shininess);
    ambient.showValues("ambient", indent + 4);
    diffuse.showValues("diffuse", indent + 4);
    specular.showValues("specular", indent + 4);
    emission.showValues("emission", indent + 4);
}

} // namespace orv
