#ifndef ORV_LUMEX_MATERIAL_H
#define ORV_LUMEX_MATERIAL_H

#include <orv/NameAble.h>
#include <orv/lumex/Color4.h>
#include <orv/lumex/lumex_export.h>

#include <QString>

#include <map>

namespace orv {

// An OpenGL material (ambient, diffuse, specular, emission, shininess) with an optional name,
// and the process-wide registry of named materials.
class ORV_LUMEX_EXPORT Material : public NameAble
{
public:
    Material();
    Material(const Material& other);
    Material(Material&& other);
    Material& operator=(const Material& other);
    Material& operator=(Material&& other);
    ~Material() override;

    // Parses ten numbers (ambient, diffuse and specular RGB, shininess factor) and registers
    // the material; a known name gives the registered material unchanged.
    static Material createMat(const char* name, const char* values);
    // Builds a named material from the numbers without checks and without registering it.
    static Material createMat(const char* name, float ar, float ag, float ab, float dr, float dg, float db, float sr,
                              float sg, float sb, float shininess);
    static bool hasMaterial(const QString& name);
    static Material getMaterialByName(const QString& name);
    static const Material& getMaterialRefByName(const QString& name);
    static const std::map<QString, Material>& getMaterialMap();
    static void showMaterailMap(int indent, int from, int count);

    bool isSame(const Material& other) const;
    bool isValid() const { return valid; }
    void setValid(bool v) { valid = v; }

    QString toString() override;
    QString toString() const;
    void showValues(int indent) const;

    Color4 ambient;
    Color4 diffuse;
    Color4 specular;
    Color4 emission;
    float shininess = 0.0f;
    bool valid = true;

    // the registry of named materials, ordered by name (no lock: register on one thread)
    static std::map<QString, Material> mapMaterial;

    static const Material INVALID;

    static const Material emerald;
    static const Material jade;
    static const Material obsidian;
    static const Material pearl;
    static const Material ruby;
    static const Material turquoise;
    static const Material brass;
    static const Material bronze;
    static const Material chrome;
    static const Material copper;
    static const Material gold;
    static const Material silver;
    static const Material black_plastic;
    static const Material cyan_plastic;
    static const Material green_plastic;
    static const Material red_plastic;
    static const Material white_plastic;
    static const Material yellow_plastic;
    static const Material black_rubber;
    static const Material cyan_rubber;
    static const Material green_rubber;
    static const Material red_rubber;
    static const Material white_rubber;
    static const Material yellow_rubber;
};

} // namespace orv

#endif
