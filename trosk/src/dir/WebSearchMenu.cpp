#include "dir/WebSearchMenu.h"

#include "dir/TroskResources.h"
#include "gui/DesktopHandOver.h"

#include <orv/Log.h>

#include <orv/lumex/XAction.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XSearchMachines.h>
#include <orv/lumex/XTools.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace troskar {

namespace {

// an entry runs once its menu has closed
constexpr int kEntryDelayMs = 200;

void open_web_search(const QPointer<QWidget>& owner, const orv::XSearchMachine& machine, const QString& phrase)
{
    orv::logInfo("WebSearchMenu, '$'", machine.title);
    const QString title = machine.title;
    const auto failed = [owner, title](const QString& reason) {
        orv::logError("WebSearchMenu, '$' could not be opened", title);
        // without an owner the program has no window to show it beside: the log tells it
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        DesktopHandOver::showFailure(owner ? owner->window() : nullptr,
                                     orv::xt(QStringLiteral("The web search '%1' could not be opened.")).arg(title)
                                         + QLatin1Char('\n') + reason);
    };
    if (!machine.trigger_search_machine(phrase, failed))
        failed(orv::xt(QStringLiteral("its address is not a valid web address")));
}

} // namespace

const char* const kSearchMachinesResource = ":/tro/search/search_machines.txt";

void useProgramSearchMachines()
{
    initResources();
    orv::XSearchMachines::set_resource_file(QString::fromLatin1(kSearchMachinesResource));
}

std::function<void(orv::XMenu& menu, const QString& phrase)> create_web_search_menu(const QString& title)
{
    return [title](orv::XMenu& menu, const QString& phrase) { add_web_search_menu(menu, title, phrase); };
}

void add_web_search_menu(QMenu& menu, const QString& title, const QString& phrase)
{
    orv::XMenu* sub = orv::XMenu::createSubMenu(&menu, title);
    sub->addSeparator();
    const QPointer<QWidget> owner(menu.parentWidget());
    const orv::XSearchMachines list = orv::XSearchMachines::get_search_machines(false);
    for (const orv::XSearchMachine& machine : list.machines) {
        if (machine.is_separator()) {
            sub->addSeparator();
            continue;
        }
        // the menu may be gone once an entry ran (a popup deleted on close): the work waits on the
        // menu's owner instead of on the entry
        orv::XAction* action = sub->createAction(machine.title, false, false, true, 0);
        *action += [owner, machine, phrase]() {
            QObject* context = owner ? static_cast<QObject*>(owner.data()) : QCoreApplication::instance();
            QTimer::singleShot(kEntryDelayMs, context,
                               [owner, machine, phrase] { open_web_search(owner, machine, phrase); });
        };
    }
}

} // namespace troskar
