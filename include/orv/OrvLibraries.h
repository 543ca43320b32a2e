#ifndef ORV_ORVLIBRARIES_H
#define ORV_ORVLIBRARIES_H

#include <orv/base_export.h>

#include <QByteArray>
#include <QString>

namespace orv {

// Registry of library identifiers and their short names.
class ORV_BASE_EXPORT OrvLibraries
{
public:
    static const unsigned int ID_BASE = 100;
    static const unsigned int ID_LUMEX = 200;

    static void addLib(unsigned int id, const char* name);
    // The display name (all names padded to one width); unregistered ids give "UN-KN:<id>".
    static QString libNameByIdent(unsigned int id);
    static bool containsLib(unsigned int id);
};

// Library part of a level word (bits 16-31) and its display name.
ORV_BASE_EXPORT unsigned int getLibraryID(unsigned int word);
ORV_BASE_EXPORT QString getLibraryName(unsigned int word);

} // namespace orv

#endif
