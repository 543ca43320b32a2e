/*
 * Builds the form for one application record and moves values between its widgets and an XApp.
 * set_gui_from_app fills the widgets and app_from_gui reads a new record back; the form keeps no
 * link to the record it was filled from. The three pick buttons write only into the form, so a
 * choice reaches a record when the owner next calls app_from_gui.
 */
#include "PanelProgram.h"

#include <orv/Log.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XTools.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace troskar {

namespace {

QLabel* rowLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Each row is a layout of its own, so this common minimum width is what lines up the fields; a
    // label wider than 100 pushes its own field to the right.
    label->setMinimumWidth(100);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QPushButton* dotButton(QWidget* parent, const QString& objectName)
{
    auto* button = new orv::XButton(QStringLiteral("."));
    button->setParent(parent);
    // The form owns the button from here on, before addRow places it in a row.
    button->setMaximumWidth(40);
    button->setObjectName(objectName);
    return button;
}

} // namespace

PanelProgram::PanelProgram(QWidget* parent) : QWidget(parent)
{
    // Passing this installs the layout at once. addRow fetches it through layout(), so it has to
    // exist before the first row.
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    // Rows appear in the order of these calls, because each one is appended to the main layout.
    m_name = addRow(orv::xt(QStringLiteral("Name")), QStringLiteral("editName"));
    m_title = addRow(orv::xt(QStringLiteral("Title")), QStringLiteral("editTitle"));
    QPushButton* pathButton = dotButton(this, QStringLiteral("btPath"));
    m_path = addRow(orv::xt(QStringLiteral("Path")), QStringLiteral("editPath"), pathButton);
    m_arguments = addRow(orv::xt(QStringLiteral("Arguments")), QStringLiteral("editArguments"));

    // Built by hand because the button stands before the field here, while addRow puts its extra
    // widget behind it.
    auto* iconRow = new QHBoxLayout;
    iconRow->addWidget(rowLabel(QStringLiteral("Icon"), this));
    m_iconButton = new orv::XButton();
    m_iconButton->setObjectName(QStringLiteral("btIcon"));
    m_iconButton->setIconSize(QSize(16, 16));
    m_iconPath = new orv::XLineEdit();
    m_iconPath->setObjectName(QStringLiteral("editIconPath"));
    iconRow->addWidget(m_iconButton);
    iconRow->addWidget(m_iconPath, 1);
    // Adding the row also makes the form the parent of the button and the field, which were
    // created without one, so they are deleted with it.
    main->addLayout(iconRow);

    auto* shellRow = new QHBoxLayout;
    shellRow->addWidget(rowLabel(orv::xt(QStringLiteral("Shell")), this));
    m_terminal = new orv::XCheckBox(orv::xt(QStringLiteral("Terminal")), QString());
    m_terminal->setObjectName(QStringLiteral("checkTerminal"));
    m_termWinOpen = new orv::XCheckBox(orv::xt(QStringLiteral("Keep Terminal Window open")), QString());
    m_termWinOpen->setObjectName(QStringLiteral("checkKeepOpen"));
    shellRow->addWidget(m_terminal);
    shellRow->addWidget(m_termWinOpen);
    // The stretch takes the spare width and keeps the check boxes together at the left.
    shellRow->addStretch(1);
    main->addLayout(shellRow);

    auto* outputRow = new QHBoxLayout;
    outputRow->addWidget(rowLabel(QStringLiteral("Output"), this));
    m_showOutput = new orv::XCheckBox(orv::xt(QStringLiteral("Show Process Output")), QString());
    m_showOutput->setObjectName(QStringLiteral("checkShowOutput"));
    outputRow->addWidget(m_showOutput);
    outputRow->addStretch(1);
    main->addLayout(outputRow);

    QPushButton* dirButton = dotButton(this, QStringLiteral("btWorkingDir"));
    m_workingDir = addRow(orv::xt(QStringLiteral("Working Dir")), QStringLiteral("editWorkingDir"), dirButton);
    m_enviro = addRow(orv::xt(QStringLiteral("Environment")), QStringLiteral("editEnviro"));
    m_toolTip = addRow(orv::xt(QStringLiteral("ToolTip")), QStringLiteral("editToolTip"));

    // With the form as context object, Qt drops these connections when the form is destroyed, so
    // the captured pointer is not used after that.
    connect(pathButton, &QPushButton::clicked, this, [this]() { on_pick_path(); });
    connect(m_iconButton, &QPushButton::clicked, this, [this]() { on_pick_icon(); });
    connect(dirButton, &QPushButton::clicked, this, [this]() { on_pick_dir(); });
}

PanelProgram::~PanelProgram() = default;

// Appends a row of label, field and optional extra widget. The returned field belongs to the form,
// not to the caller.
QLineEdit* PanelProgram::addRow(const QString& label, const QString& objectName, QWidget* extra)
{
    auto* row = new QHBoxLayout;
    row->addWidget(rowLabel(label, this));
    auto* edit = new orv::XLineEdit();
    edit->setObjectName(objectName);
    // The field alone has a stretch factor and takes the width that the label and the extra widget
    // leave.
    row->addWidget(edit, 1);
    if (extra)
        row->addWidget(extra);
    // The cast holds because the constructor installs a QVBoxLayout and nothing here replaces it.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    return edit;
}

void PanelProgram::set_gui_from_app(const XApp& app)
{
    m_name->setText(app.name(false));
    m_title->setText(app.title(false));
    m_path->setText(app.path(false));
    m_iconPath->setText(app.iconPath(false));
    m_workingDir->setText(app.workingDir(false));
    m_enviro->setText(app.enviro(false));
    m_toolTip->setText(app.toolTip(false));
    m_arguments->setText(app.arguments(false));
    m_terminal->setChecked(app.flagTerminal());
    m_termWinOpen->setChecked(app.flagTermWinOpen());
    m_showOutput->setChecked(app.flagShowOutput());
    // The fields show the texts as written, but the picture has to be read from a real file, so it
    // asks for the other form of the path.
    setIconImage(app.iconPath(true));
}

XApp PanelProgram::app_from_gui() const
{
    // Starts from a default record, so whatever the form has no widget for comes back with its
    // default and has to be added by the caller, as the editor does with flagEnabled.
    XApp app;
    app.setName(m_name->text().trimmed());
    app.setTitle(m_title->text().trimmed());
    app.setPath(m_path->text().trimmed());
    app.setIconPath(m_iconPath->text().trimmed());
    app.setArguments(m_arguments->text().trimmed());
    app.setEnviro(m_enviro->text().trimmed());
    app.setWorkingDir(m_workingDir->text().trimmed());
    app.setToolTip(m_toolTip->text().trimmed());
    app.setFlagTerminal(m_terminal->isChecked());
    app.setFlagTermWinOpen(m_termWinOpen->isChecked());
    app.setFlagShowOutput(m_showOutput->isChecked());
    return app;
}

// Returns true only if a picture was loaded. An empty path, a missing file or one that is no
// picture clears the button's icon, so the picture of an earlier record does not stay.
bool PanelProgram::setIconImage(const QString& path)
{
    const QPixmap pixmap = !path.isEmpty() && QFile::exists(path) ? QPixmap(path) : QPixmap();
    // Scaled to fit within 16 x 16 with its proportions kept: a 64 x 32 picture becomes 16 x 8.
    m_iconButton->setIcon(
        pixmap.isNull() ? QIcon() : QIcon(pixmap.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return !pixmap.isNull();
}

void PanelProgram::on_pick_path()
{
    const QString file = orv::XBoxFile::open_file(this, QStringLiteral("Select Path"));
    // An empty result means that nothing was picked, and the field keeps its text.
    if (!file.isEmpty())
        m_path->setText(file);
}

void PanelProgram::on_pick_icon()
{
    const QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString file = orv::XBoxFile::open_file(this, orv::xt(QStringLiteral("Select Icon")), start);
    // The image is tried first, so a file that does not load as a picture never replaces the path
    // in the field.
    if (!file.isEmpty() && setIconImage(file))
        m_iconPath->setText(file);
}

void PanelProgram::on_pick_dir()
{
    // The box starts in the current directory of the process, not in the folder the field names.
    const QString dir = orv::XBoxFile::folder(this, orv::xt(QStringLiteral("Select a Directory")), QDir::currentPath());
    if (dir.isEmpty())
        return;
    orv::logTest("dir name '$'", dir);
    m_workingDir->setText(dir);
}

} // namespace troskar
