/*
 * Maps numeric library ids to names and gives them out padded to equal width for display. The
 * registry starts with six built-in entries, and addLib adds more under the same mutex. The first
 * libNameByIdent call builds the display table once from the names known then, so libraries have
 * to be registered before any name is looked up.
 */
#include <orv/OrvLibraries.h>

#include <orv/ErrorHandling.h>
#include <orv/Logger.h>
#include <orv/OrvVersion.h>
#include <orv/XMutexLocker.h>

#include <QMutex>

#include <cstring>
#include <unordered_map>

namespace orv {

namespace {

struct Registry
{
    QMutex mutex;
    std::unordered_map<unsigned int, QByteArray> names;
    std::unordered_map<unsigned int, QString> display;
    bool displayBuilt = false;

    Registry()
    {
        names.emplace(100, QByteArray("BASE"));
        names.emplace(200, QByteArray("LUMEX"));
        names.emplace(300, QByteArray("GEO"));
        names.emplace(400, QByteArray("NET"));
        names.emplace(500, QByteArray("EXT"));
        names.emplace(1000, QByteArray("APP"));
    }

    // The caller holds the mutex. Shorter names get spaces and a closing star up to the longest
    // length: with LUMEX (5) as the longest, GEO becomes "GEO *" and BASE becomes "BASE*".
    void buildDisplayLocked()
    {
        displayBuilt = true;
        int longest = 0;
        for (const auto& entry : names)
            longest = std::max(longest, static_cast<int>(entry.second.size()));
        for (const auto& entry : names) {
            const int n = static_cast<int>(entry.second.size());
            QString shown = QString::fromLatin1(entry.second);
            if (n < longest - 1)
                shown += QString(longest - 1 - n, QLatin1Char(' '));
            if (n < longest)
                shown += QLatin1Char('*');
            display.emplace(entry.first, shown);
        }
    }
};

Registry& registry()
{
    // Built on first use, so static initialisers elsewhere can register names in any order.
    static Registry instance;
    return instance;
}

} // namespace

void OrvLibraries::addLib(unsigned int id, const char* name)
{
    if (name == nullptr)
        ORV_FATAL_NULL("libName == NULL");
    const std::size_t length = std::strlen(name);
    if (length > 128) {
        Logger::printToCout("OrvLibraries::addLib, libName.length() > 128 bytes !");
        return;
    }
    Registry& reg = registry();
    XMutexLocker lock(&reg.mutex);
    if (reg.names.count(id) != 0)
        Logger::printToCout(QString("OrvLibraries::addLib '%1' already present !").arg(QString::fromUtf8(name)));
    // A duplicate id is only reported; the new name still replaces the old one.
    reg.names[id] = QByteArray(name, static_cast<int>(length));
}

QString OrvLibraries::libNameByIdent(unsigned int id)
{
    Registry& reg = registry();
    XMutexLocker lock(&reg.mutex);
    if (!reg.displayBuilt)
        reg.buildDisplayLocked();
    const auto it = reg.display.find(id);
    if (it != reg.display.end())
        return it->second;
    return QString("UN-KN:%1").arg(id);
}

bool OrvLibraries::containsLib(unsigned int id)
{
    Registry& reg = registry();
    XMutexLocker lock(&reg.mutex);
    return reg.names.count(id) != 0;
}

unsigned int getLibraryID(unsigned int word)
{
    // The upper 16 bits hold the library id: 0x00640007 gives 100 (BASE).
    return word >> 16;
}

QString getLibraryName(unsigned int word)
{
    return OrvVersion::getOrvLibName(word >> 16);
}

} // namespace orv
