#include "dir/WebSearchMenu.h"

#include "dir/TroskResources.h"

#include <orv/lumex/XAction.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XSearchMachines.h>

namespace troskar {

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
    const orv::XSearchMachines list = orv::XSearchMachines::get_search_machines(false);
    for (const orv::XSearchMachine& machine : list.machines) {
        if (machine.is_separator()) {
            sub->addSeparator();
            continue;
        }
        orv::XAction* action = sub->createAction(machine.title, false, false, true, 200);
        *action += [machine, phrase]() { machine.trigger_search_machine(phrase); };
    }
}

} // namespace troskar
