#ifndef ORV_LUMEX_DIALOGS_DIASTARTPROCESS_H
#define ORV_LUMEX_DIALOGS_DIASTARTPROCESS_H

#include <orv/CommandLine.h>
#include <orv/XProgramStraight.h>
#include <orv/lumex/XDialog.h>
#include <orv/lumex/lumex_export.h>

#include <vector>

namespace orv {

class XButton;
class XLineEdit;
class XPanel;
class XProcess;
struct XNode;

// Reviews and edits a program call given as a URL, then starts it as a new process or replaces
// the running process with it. The program is always the absolute path of an executable file.
class ORV_LUMEX_EXPORT DiaStartProcess : public XDialog
{
public:
    enum RESULT { PROCESS_CANCEL = 0, PROCESS_REPLACE = 100, PROCESS_NEW = 200 };

    explicit DiaStartProcess(QWidget* parent);
    ~DiaStartProcess() override;

    QString orvType() const override { return QStringLiteral("DiaStartProcess"); }

    void setupGui(const CommandLine& cmd);
    // the call as edited; the program is resolved to its absolute path when it can be
    XProgramStraight fromGUI() const;
    // runs the dialog: the started process, or null (cancelled, refused, replaced or failed)
    static XProcess* start_or_restart_Process(QWidget* parent, XNode* nWin, const QString& url);

    // the absolute path of an executable file: a bare name looked up in PATH, an absolute path
    // taken as it is; empty for anything else (not found, relative, not executable)
    static QString resolveProgram(const QString& program);

    XLineEdit* getProgramField() const { return edProgram; }
    XLineEdit* getCommandField() const { return edCommand; }
    XLineEdit* getEnvironmentField() const { return edEnv; }
    const std::vector<QWidget*>& getParameterFields() const { return parameterFields; }
    XPanel* getParameterPanel() const { return panParameter; }
    XButton* getReplaceButton() const { return btReplace; }
    XButton* getNewButton() const { return btNew; }
    XButton* getCancelButton() const { return btCancel; }
    // asks for a name and adds an empty parameter row
    void addParameter();
    // Before the process is replaced: runs the exit savers and writes the configuration file. When
    // that fails the user is told (file and reason) and asked whether to restart anyway; false when
    // the program goes on.
    static bool saveBeforeReplace(QWidget* parent);

private:
    XLineEdit* addParameterRow(const QString& key, const QString& value, unsigned int labelWidth);
    static bool prepareReplace(QWidget* parent);

    XLineEdit* edProgram = nullptr;
    XLineEdit* edCommand = nullptr;
    XLineEdit* edEnv = nullptr;
    std::vector<QWidget*> parameterFields;
    XPanel* panParameter = nullptr;
    XButton* btReplace = nullptr;
    XButton* btNew = nullptr;
    XButton* btCancel = nullptr;
};

} // namespace orv

#endif
