#ifndef ORV_LUMEX_WEBOPENER_H
#define ORV_LUMEX_WEBOPENER_H

#include <QString>
#include <QUrl>

#include <functional>

namespace orv {

using OpenFailure = std::function<void(const QString& reason)>;

// Opens a web address with the desktop's opener program, started with the address as its only
// argument: xdg-open, else the program that BROWSER names. failed gets the reason in words when no
// program is found, it cannot start, or it ends with an error (then later, in the GUI thread). A
// URL opener set with XTools::setUrlOpener takes the place of the program.
void openWebUrl(const QUrl& url, const OpenFailure& failed);

// openWebUrl without the URL opener of the tests.
void startWebOpener(const QUrl& url, const OpenFailure& fail);

} // namespace orv

#endif
