#ifndef ORV_LUMEX_XDIAORVCONTROL_H
#define ORV_LUMEX_XDIAORVCONTROL_H

#include <orv/lumex/XDialog.h>
#include <orv/lumex/XFilterQEvents.h>
#include <orv/lumex/XTypedComboBox.h>
#include <orv/lumex/control/XProperties.h>
#include <orv/lumex/lumex_export.h>

#include <QString>

#include <functional>

namespace orv {

class PanelLogger;
class PanelQEvents;
class XCheckBox;
class XComboBox;
class XPanel;
class XTabWidget;

// The framework control dialog: log window, debug borders, debug flag, font scale, language and style
// (tab "General"), the level mask (tab "Logger") and the QEvent debug filter (tab "QEvent").
class ORV_LUMEX_EXPORT XDiaOrvControl : public XDialog
{
public:
    explicit XDiaOrvControl(QWidget* parent);
    ~XDiaOrvControl() override;

    QString orvType() const override { return QStringLiteral("XDiaOrvControl"); }

    unsigned int getLogLevelMask() const;
    XFilterQEvents getFilter() const;

    XCheckBox* boxLogWindow = nullptr;
    XCheckBox* boxLayout = nullptr;
    XCheckBox* boxDebug = nullptr;
    XComboBox* comboLang = nullptr;
    XComboBox* comboStyle = nullptr;
    XTypedComboBox<unsigned int>* comboFontScale = nullptr;
    XProperties<QString> properties;
    XPanel* panelGeneral = nullptr;
    PanelLogger* panelLogger = nullptr;
    PanelQEvents* panelQEvents = nullptr;
    XTabWidget* tabs = nullptr;

private:
    void buildGeneral();
};

// The single entry of the control dialog.
class ORV_LUMEX_EXPORT OrvControl
{
public:
    // a yes/no question: (parent, title, text) -> true for Yes
    using Question = std::function<bool(QWidget*, const QString&, const QString&)>;

    // builds the dialog, runs it modally and applies the settings when it was accepted; GUI thread
    static void showControl(QWidget* parent);
    // what OK does: applies and stores the dialog's settings, asks about restarts with ask
    static void applyAccepted(XDiaOrvControl& dialog, QWidget* parent, int fontScaleBefore, const Question& ask);
};

} // namespace orv

#endif
