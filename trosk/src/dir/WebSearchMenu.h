#ifndef TROSKAR_WEBSEARCHMENU_H
#define TROSKAR_WEBSEARCHMENU_H

#include <QString>

#include <functional>

class QMenu;

namespace orv {
class XMenu;
}

namespace troskar {

// The program's list of web searches, copied into the configuration folder on first use.
extern const char* const kSearchMachinesResource; // ":/tro/search/search_machines.txt"

// Makes the program's list the one XSearchMachines falls back to (loads the resources first).
void useProgramSearchMachines();

// A function that adds a "Web Search" submenu (the given title) to a menu: one entry per web
// search of the list, read anew at each call; an entry opens its URL for the phrase given to
// that call, percent-encoded.
std::function<void(orv::XMenu& menu, const QString& phrase)> create_web_search_menu(const QString& title);

// The same submenu added once to any menu.
void add_web_search_menu(QMenu& menu, const QString& title, const QString& phrase);

} // namespace troskar

#endif
