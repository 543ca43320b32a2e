#ifndef ORV_LUMEX_XTESTWINDOW_H
#define ORV_LUMEX_XTESTWINDOW_H

#include <orv/XTimeSlot.h>
#include <orv/lumex/XMainWindow.h>

namespace orv {

class KernelGUI;

// The main window of test windows and some tool windows: the time from construction to the
// first show goes into the time statistics; set up for a test run in one call.
class ORV_LUMEX_EXPORT XTestWindow : public XMainWindow
{
public:
    explicit XTestWindow(KernelGUI& kernel);
    XTestWindow(QWidget* parent, Qt::WindowFlags flags);
    ~XTestWindow() override;

    virtual void setTestingStandard(KernelGUI& kernel, bool withNode, const QString& windowName, bool closeOnEscape,
                                    const QString& testSuffix);
    virtual void setTestTitleArgument(const QString& text);
    XNode* getNodeTest() { return nodeTest; }

    QString orvType() const override { return QStringLiteral("XTestWindow"); }
    void aboutProgram() override;

    // the running measurement until the first show
    const XTimeSlot& getTimeSlot() const { return timeSlot; }

private:
    void baseConstruction();

    XTimeSlot timeSlot;
    XNode* nodeTest = nullptr;
};

} // namespace orv

#endif
