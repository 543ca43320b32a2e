#ifndef ORV_LUMEX_DIALOGS_DIAABOUT_H
#define ORV_LUMEX_DIALOGS_DIAABOUT_H

#include <orv/XAtomic.h>
#include <orv/lumex/XDialog.h>
#include <orv/lumex/lumex_export.h>

namespace orv {

class XBrowser;
class XButton;

// The about page in a frameless dialog that stays on top, with an optional line of text and OK button.
class ORV_LUMEX_EXPORT DiaAbout : public XDialog
{
public:
    DiaAbout(QWidget* parent, const QString& text);
    ~DiaAbout() override;

    QString orvType() const override { return QStringLiteral("DiaAbout"); }
    XBrowser* getBrowser() const { return browser; }
    XButton* getOk() const { return btOk; }

    // modal
    static void show(QWidget* parent, const QString& page, const QString& title, const QString& text);

    // every about dialog built afterwards has its OK button
    static XAtomic<bool> atomicFlagCloseButton;

private:
    XBrowser* browser = nullptr;
    XButton* btOk = nullptr;
};

} // namespace orv

#endif
