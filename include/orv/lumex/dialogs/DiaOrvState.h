#ifndef ORV_LUMEX_DIALOGS_DIAORVSTATE_H
#define ORV_LUMEX_DIALOGS_DIAORVSTATE_H

#include <orv/StartTestParameter.h>
#include <orv/lumex/XDialog.h>
#include <orv/lumex/lumex_export.h>

#include <QStringList>

namespace orv {

// The report after a run: program, command, parameters, log messages and error messages with the exit code.
class ORV_LUMEX_EXPORT DiaOrvState : public XDialog
{
public:
    DiaOrvState();
    ~DiaOrvState() override;

    QString orvType() const override { return QStringLiteral("DiaOrvState"); }
    // the lists and parameters must outlive the dialog: the Copy button reads them
    void setInfos(const StartTestParameter& params, const QStringList& messages, const QStringList& errors,
                  int exitCode);
    // the text that Copy puts on the clipboard
    static QString reportText(const StartTestParameter& params, const QStringList& messages, const QStringList& errors,
                              int exitCode);

protected:
    void copyToClipboard(const StartTestParameter& params, const QStringList& messages, const QStringList& errors,
                         int exitCode);
};

} // namespace orv

#endif
