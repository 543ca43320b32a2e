/*
 * Keeps the visited entries in a vector with an index to the current one, plus a state word that
 * tells whether a step back or forward is possible. Adding an entry or stepping moves the index
 * first and then calls update_state(), which recomputes the word and fires the listener.
 */
#include "History.h"

#include <orv/Log.h>
#include <orv/lumex/XTools.h>

namespace troskar {

void History::addFile(const QFileInfo& fi)
{
    if (!fi.exists()) {
        orv::logError("History::addFile, <<<$>>> does not exist", fi.absoluteFilePath());
        return;
    }
    // A new visit from the middle drops the forward part: with 5 entries and index 2, entries 3
    // and 4 go and the new one becomes entry 3.
    if (!arFiles.empty() && index + 1 < arFiles.size())
        arFiles.erase(arFiles.begin() + index + 1, arFiles.end());
    if (orv::XTools::isDebug())
        orv::logDebug("History::addFile - index:$, count:$", index, arFiles.size());
    arFiles.push_back(fi);
    index = static_cast<unsigned int>(arFiles.size() - 1);
    update_state();
}

QFileInfo History::get_prev()
{
    if (index > 0 && index <= arFiles.size()) {
        --index;
        update_state();
        return arFiles[index];
    }
    orv::logDebug("History::get_prev, index == 0");
    return QFileInfo();
}

QFileInfo History::get_next()
{
    if (!arFiles.empty() && index + 1 < arFiles.size()) {
        ++index;
        update_state();
        return arFiles[index];
    }
    orv::logDebug("History::get_next, index == history.arFiles.size()-1");
    return QFileInfo();
}

void History::reset()
{
    orv::logDebug("WinTroskar::reset");
    index = 0;
    arFiles.clear();
    listenerState.fire();
}

void History::update_state()
{
    unsigned int next = NOT_ENABLED;
    if (arFiles.size() > 1) {
        if (index > 0)
            next |= PREV;
        // With 3 entries and index 1 both tests hold (1 > 0 and 3 <= 3), so next becomes 2 | 4 =
        // 6.
        if (index + 2 <= arFiles.size())
            next |= NEXT;
    }
    const bool changed = next != state;
    state = next;
    if (changed)
        listenerState.fire();
}

void History::set_index(unsigned int i)
{
    if (i < arFiles.size())
        index = i;
}

QString History::state_to_string() const
{
    // Tested before the bits, because this value has all of them set and would read as PREV | NEXT
    // below.
    if (state == NOT_INITIALIZED)
        return QStringLiteral("NOT_INITIALIZED");
    if (state == NOT_ENABLED)
        return QStringLiteral("NOT_ENABLED");
    if (state & NEXT)
        return (state & PREV) ? QStringLiteral("PREV | NEXT") : QStringLiteral("NEXT");
    if (state & PREV)
        return QStringLiteral("PREV");
    return QStringLiteral("unknown");
}

} // namespace troskar
