/*
 * Shows a file's name and size in a panel of its own and registers itself for one file extension.
 * The constructor sets the extension, ini() builds the panel with its label, and open_file()
 * stores the path and hands the new label text to the GUI thread. The panel and label pointers are
 * null until ini() has run, so widget_preview() has nothing to return before that.
 */
#include "PreviewXYZ.h"

#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/StringTools.h>
#include <orv/ThreadTools.h>
#include <orv/XPrint.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XPanel.h>

#include <QColor>
#include <QPointer>

namespace testLumex {
namespace diaSelImageExtendedPlugin_Test {

PreviewXYZ::PreviewXYZ()
{
    // The list is inherited, so it is emptied first and "xyz" is the one entry left.
    extensions.clear();
    extensions.insert(QStringLiteral("xyz"));
}

PreviewXYZ::~PreviewXYZ() = default;

QWidget* PreviewXYZ::widget_preview()
{
    return panel;
}

QString PreviewXYZ::author() const
{
    return QStringLiteral("the troskar developers");
}

QString PreviewXYZ::toString() const
{
    return orv::xprintF("$: can handle '$' ", name(), file_extentions_as_string());
}

void PreviewXYZ::ini()
{
    // A second call must not build another panel: labelText would then point into the new one
    // while the old one may already be on display.
    if (panel)
        return;
    panel = new orv::XPanel(true);
    labelText = panel->createLabel(QStringLiteral("placehoder"), false);
    // The $ takes the colour's name, so the sheet starts with "background-color:#c0c0c0;".
    labelText->setStyleSheet(
        orv::xprintF("background-color:$;border-width:3; border-radius: 30px; border-color:black; border-style:solid;",
                     QColor(Qt::lightGray).name())
        + QStringLiteral("qproperty-alignment: AlignCenter;font-size:24pt; font-weight:400;"));
    orv::XPanel::setGrowable(labelText);
    orv::XPanel* row = panel->createPanelHorizontal(false);
    row->createSpacer();
    orv::XPanel* parent = panel;
    row->createButton(QStringLiteral("about"), QString())->listenerClicked += [this, parent] {
        orv::XBox::info(parent, QString(),
                        orv::xprintF("Happy codeZ!\nThis is a Preview example of $\n\nHappy codeZ!", author()));
    };
}

bool PreviewXYZ::open_file(const QFileInfo& info)
{
    if (is_debug())
        orv::logDebug("PreviewXYZ::open_file, <<<$>>>", orv::qt::toString(info));
    path = info.absoluteFilePath();
    const QString text =
        orv::xprintF("Custom Preview\n$\n$", orv::getPureFilename(path), orv::formatBytes(double(info.size())));
    // The lambda holds a guarded pointer and its own copy of the text. If the label has been
    // deleted by the time it runs, or ini() was never called, the pointer is null and the text is
    // dropped.
    QPointer<orv::XLabel> target(labelText);
    orv::qt::run_in_Gui_Thread([target, text] {
        if (target)
            target->setText(text);
    });
    return true;
}

} // namespace diaSelImageExtendedPlugin_Test
} // namespace testLumex
