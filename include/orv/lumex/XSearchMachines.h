#ifndef ORV_LUMEX_XSEARCHMACHINES_H
#define ORV_LUMEX_XSEARCHMACHINES_H

#include <orv/lumex/lumex_export.h>

#include <QString>
#include <QUrl>

#include <functional>

#include <vector>

namespace orv {

// One web search: a menu title and a URL template in which "$" stands for the phrase.
class ORV_LUMEX_EXPORT XSearchMachine
{
public:
    QString title;
    QString url;

    bool is_separator() const;
    // The template with its first "$" replaced by the phrase as one percent-encoded value.
    QUrl createURL(const QString& phrase) const;
    // Opens the URL of the phrase through XTools::openUrl; false for an invalid or non-web URL.
    bool trigger_search_machine(const QString& phrase) const;
    // The same with the desktop's opener program: false for an invalid or non-web URL; a failure to open a
    // valid one goes to failed with its reason, maybe later.
    bool trigger_search_machine(const QString& phrase, const std::function<void(const QString&)>& failed) const;
    // Whether a template leads to an http or https address.
    static bool isWebTemplate(const QString& pattern);
};

// The list of web searches read from "search_machines.txt".
class ORV_LUMEX_EXPORT XSearchMachines
{
public:
    std::vector<XSearchMachine> machines;

    static XSearchMachines get_search_machines(bool noCopy);
    static QString resource_file();
    static void set_resource_file(const QString& path);
    void show(unsigned int indent) const;
};

} // namespace orv

#endif
