/*
 * Holds the process-wide table from error code to text that XError reads. The map is created on
 * first use, so the other methods call checkMap before they touch the pointer.
 */
#include <orv/XErrorMap.h>

#include <orv/Log.h>

#include <cstdio>

namespace orv {

std::map<unsigned int, QString>* XErrorMap::mapError = nullptr;

void XErrorMap::checkMap()
{
    if (mapError == nullptr)
        mapError = new std::map<unsigned int, QString>();
}

void XErrorMap::addError(unsigned int code, const QString& text)
{
    checkMap();
    // The first text registered for a code wins; a duplicate is reported on stdout and dropped.
    if (mapError->count(code) != 0) {
        std::printf("XErrorMap::addError, key already present, key:%u\n", code);
        std::fflush(stdout);
        return;
    }
    mapError->emplace(code, text);
}

bool XErrorMap::containsError(unsigned int code)
{
    checkMap();
    return mapError->count(code) != 0;
}

QString XErrorMap::getError(unsigned int code)
{
    checkMap();
    const auto it = mapError->find(code);
    // An unknown code yields a placeholder that names it, so callers need no check beforehand.
    if (it == mapError->end())
        return QString("ORV_ERROR_* {%1} NOT DEFINED").arg(code);
    return it->second;
}

std::map<unsigned int, QString>& XErrorMap::mapErr()
{
    checkMap();
    return *mapError;
}

std::size_t XErrorMap::size()
{
    checkMap();
    return mapError->size();
}

void XErrorMap::showErrorMap(unsigned int indent)
{
    checkMap();
    logDebug(indent, "XErrorMap - size():$", static_cast<unsigned long long>(mapError->size()));
    for (const auto& entry : *mapError)
        logDebug(indent, "$: '$'", entry.first, entry.second);
}

} // namespace orv
