#ifndef ORV_LUMEX_XTOOLWINDOW_H
#define ORV_LUMEX_XTOOLWINDOW_H

#include <orv/lumex/XMainWindow.h>
#include <orv/lumex/lumex_export.h>

#include <QString>

namespace orv {

// Base of the single-instance debugging tool windows. Closing one runs its closing
// callbacks only: it never counts as closing the last main window.
class ORV_LUMEX_EXPORT XToolWindow : public XMainWindow
{
public:
    explicit XToolWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XToolWindow() override;

    QString orvType() const override { return QStringLiteral("XToolWindow"); }
    bool isToolWindow() const override { return true; }
    void checkKillToolWindows() override {}
    void cleanupBeforeFinalClose() override;
};

} // namespace orv

#endif
