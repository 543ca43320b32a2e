/*
 * Runs a modal file choice with an embedded file dialog and a container of previews side by side.
 * setup must come first: it builds both parts and adds the two listeners, after which addPreview
 * may be called. A change of the current path goes through on_current_changed to a preview. The
 * end of the file dialog goes through on_done, which stores the result and ends the outer dialog,
 * so that exec in getSelectedFile returns.
 */
#include "dialogs/DiaSelectFile.h"

#include "dialogs/XFileDialogHelper.h"
#include "dir/AbstractPreviewDir.h"
#include "dir/XContainerPreviews.h"

#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/lumex/Preview.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XSplitter.h>
#include <orv/lumex/XTools.h>

#include <QFileInfo>


namespace troskar {

DiaSelectFile::DiaSelectFile() : orv::XDialog(nullptr), dialog(new XFileDialogHelper()) {}

// the container owns its standard previews; the ones added here are the dialog's
DiaSelectFile::~DiaSelectFile() = default;

void DiaSelectFile::setup(orv::XNode* node)
{
    setNodeWin(node);
    const QString path = node ? node->getString(QStringLiteral("path"), QString()) : QString();
    // A non-null container marks a finished setup; a second pass would build the panel and add the
    // listeners twice.
    if (containerPreviews) {
        orv::logError("XFileDialogMultiPreview::setup, already setup!");
        return;
    }
    setMinimumSize(800, 500);
    orv::XPanel* content = createContentPanel(false);
    dialog->setDirectory(path);
    dialog->setViewMode(QFileDialog::Detail);
    // Only Qt's own dialog is a widget that can sit in the splitter; a native one would open as a
    // separate window.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // embedded: a child widget, not a window of its own
    dialog->setWindowFlags(Qt::Widget);
    containerPreviews = new XContainerPreviews();
    splitter = content->createSplitter(true, dialog, containerPreviews, true);
    dialog->listenerCurrentChanged += [this](const QString& p) { on_current_changed(p); };
    dialog->listenerDone += [this](int code) { on_done(code); };
    setBounds(50, 50, 950, 600);
    if (node)
        splitter->nodeToState(node, QStringLiteral("splitter"));
    containerPreviews->addStandardPreviews();
}

void DiaSelectFile::addPreview(orv::Preview* preview)
{
    if (containerPreviews == nullptr)
        ORV_FATAL_NULL("panPreview == NULL");
    if (preview == nullptr)
        ORV_FATAL_NULL("preview == NULL");
    // The dialog takes ownership before the container gets the pointer, so the caller must not
    // delete the preview.
    added.emplace_back(preview);
    containerPreviews->addPreview(preview, true, true);
}

void DiaSelectFile::setNameFilters(const QStringList& filters)
{
    dialog->setNameFilters(filters);
}

void DiaSelectFile::on_current_changed(const QString& path)
{
    if (path.isEmpty() || containerPreviews == nullptr)
        return;
    const QFileInfo fi(path);
    orv::Preview* preview = nullptr;
    if (fi.isDir())
        preview = containerPreviews->previewDirectory();
    previewed = path;
    setTitle(path);
    // A folder without a directory preview falls through to the choice by suffix, as files do.
    // Photo.PNG is looked up as png, and the default preview takes what has no match.
    if (preview == nullptr) {
        preview = containerPreviews->previewByExtension(fi.suffix().toLower());
        if (preview == nullptr)
            preview = containerPreviews->defaultPreview();
    }
    if (preview == nullptr)
        return;
    preview->open_file(fi);
    if (QWidget* w = preview->widget_preview())
        containerPreviews->setCurrentWidget(w);
}

void DiaSelectFile::on_done(int code)
{
    if (code == 0) {
        selected.clear();
        reject();
        return;
    }
    if (code != 1)
        return;
    // what the file dialog selected, not merely what the preview showed last
    const QStringList chosen = dialog->selectedFiles();
    selected = chosen.isEmpty() ? previewed : chosen.first();
    if (orv::XNode* node = getNodeWin()) {
        splitter->stateToNode(node, QStringLiteral("splitter"));
        // Kept for the next setup with this node: /data/a.txt stores /data, while a chosen folder
        // /data stores itself. Cancel has returned above and stores nothing.
        node->setString(QStringLiteral("path"),
                        QFileInfo(selected).isDir() ? selected : QFileInfo(selected).absolutePath());
    }
    accept();
}

QString DiaSelectFile::getSelectedFile()
{
    exec();
    if (orv::XTools::isDebug()) {
        if (selected.isEmpty())
            orv::logDebug("XFileDialogMultiPreview::getSelectedFile, Dialog cancelled ...");
        else
            orv::logDebug("XFileDialogMultiPreview::getSelectedFile, selected file '$'", selected);
    }
    return selected;
}

QString DiaSelectFile::selectFile(orv::XNode* node, std::function<void(DiaSelectFile&)> configure)
{
    DiaSelectFile dia;
    dia.setup(node);
    // Runs between setup and exec, so the function can reach the container as well as the file
    // dialog; an empty function would throw here.
    configure(dia);
    return dia.getSelectedFile();
}

QString DiaSelectFile::selectFile(orv::XNode* node, const QString& nameFilter)
{
    return selectFile(node, [nameFilter](DiaSelectFile& d) { d.fileDialog()->setNameFilter(nameFilter); });
}

QString DiaSelectFile::selectFile(orv::XNode* node, const QStringList& nameFilters)
{
    return selectFile(node, [nameFilters](DiaSelectFile& d) { d.fileDialog()->setNameFilters(nameFilters); });
}

} // namespace troskar
