#ifndef ORV_LUMEX_HELP_XSURFHISTORY_H
#define ORV_LUMEX_HELP_XSURFHISTORY_H

#include <orv/XAtomic.h>
#include <orv/lumex/lumex_export.h>

#include <QString>
#include <QStringList>

namespace orv {

// The pages visited in a help window, oldest first, and the position of the page shown.
struct ORV_LUMEX_EXPORT XSurfHistory
{
    QStringList stack;
    int indexHist = 0;

    XSurfHistory();
    XSurfHistory(const XSurfHistory& other);
    XSurfHistory(XSurfHistory&& other) noexcept;
    XSurfHistory& operator=(const XSurfHistory& other);
    XSurfHistory& operator=(XSurfHistory&& other) noexcept;
    ~XSurfHistory();

    // appends behind everything, also behind the entries ahead after going back
    void addSurfLink(const QString& link);
    // the entry before / after the shown one, or empty at the ends
    QString moveBack();
    QString moveForward();
    // the history becomes the home page alone (the first entry when home is empty); empty when there is no history
    QString moveHome(const QString& home);
    void show(unsigned int indent) const;

    static XAtomic<bool> atomicFlagDebug;
};

} // namespace orv

#endif
