/*
 * Declares static access to one shared map pointer, so adding and looking up texts needs no
 * object.
 */
#ifndef ORV_XERRORMAP_H
#define ORV_XERRORMAP_H

#include <orv/base_export.h>

#include <QString>

#include <map>

namespace orv {

// Process-wide registry of framework error codes and their texts.
class ORV_BASE_EXPORT XErrorMap
{
public:
    // The unsigned short codes that XError holds widen to this key type without loss.
    static std::map<unsigned int, QString>* mapError;

    static void addError(unsigned int code, const QString& text);
    static bool containsError(unsigned int code);
    static QString getError(unsigned int code);
    static std::map<unsigned int, QString>& mapErr();
    static std::size_t size();
    static void showErrorMap(unsigned int indent);

protected:
    XErrorMap() = default;
    virtual ~XErrorMap() = default;
    static void checkMap();
};

} // namespace orv

#endif
