#ifndef ORV_LUMEX_DIALOGS_DIAORVENV_H
#define ORV_LUMEX_DIALOGS_DIAORVENV_H

#include <orv/lumex/XDialog.h>
#include <orv/lumex/lumex_export.h>

namespace orv {

class XBrowser;

// The program and command of the run and a table of the environment, the framework's variables in bold.
class ORV_LUMEX_EXPORT DiaOrvEnv : public XDialog
{
public:
    explicit DiaOrvEnv(QWidget* parent);
    ~DiaOrvEnv() override;

    QString orvType() const override { return QStringLiteral("DiaOrvEnv"); }
    XBrowser* getBrowser() const { return browser; }

    // modal
    static void show(QWidget* parent);
    // the page of the process environment: keys sorted by code unit, keys and values escaped,
    // the values of secret-looking names masked
    static QString environmentPage();

private:
    XBrowser* browser = nullptr;
};

} // namespace orv

#endif
