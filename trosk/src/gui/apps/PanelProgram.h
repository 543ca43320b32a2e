#ifndef TROSKAR_PANELPROGRAM_H
#define TROSKAR_PANELPROGRAM_H

#include "XApp.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace troskar {

// The form that shows and edits one application record. Texts are shown and taken as written,
// so templates such as "$(G_DIR)" stay templates.
class PanelProgram : public QWidget
{
public:
    explicit PanelProgram(QWidget* parent = nullptr);
    ~PanelProgram() override;

    void set_gui_from_app(const XApp& app);
    // a record of the form's texts (trimmed) and flags; "flagEnabled" is not set
    XApp app_from_gui() const;

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* titleField() const { return m_title; }
    QLineEdit* pathField() const { return m_path; }
    QLineEdit* argumentsField() const { return m_arguments; }
    QLineEdit* workingDirField() const { return m_workingDir; }
    QCheckBox* terminalBox() const { return m_terminal; }

private:
    QLineEdit* addRow(const QString& label, const QString& objectName, QWidget* extra = nullptr);
    void on_pick_path();
    void on_pick_icon();
    void on_pick_dir();
    bool setIconImage(const QString& path);

    QLineEdit* m_name = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_iconButton = nullptr;
    QLineEdit* m_iconPath = nullptr;
    QLineEdit* m_workingDir = nullptr;
    QLineEdit* m_arguments = nullptr;
    QLineEdit* m_enviro = nullptr;
    QLineEdit* m_toolTip = nullptr;
    QCheckBox* m_terminal = nullptr;
    QCheckBox* m_termWinOpen = nullptr;
    QCheckBox* m_showOutput = nullptr;
};

} // namespace troskar

#endif
