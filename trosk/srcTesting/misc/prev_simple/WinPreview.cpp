/*
 * Builds a window with a file tree on the left and a container of previews on the right, and keeps
 * the two in step. A selection in the tree goes to showPreviewOf(), which picks a preview, opens
 * the file in it and brings its widget to the front. A double click in the directory preview goes
 * the other way, to the tree. setUp() must run before the other methods, since it creates the
 * widgets they use; it also restores the saved state and registers the listeners that start and
 * end the window's life.
 */
#include "WinPreview.h"

#include "dir/AbstractPreviewDir.h"
#include "dir/XContainerPreviews.h"

#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/StringTools.h>
#include <orv/XNode.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XSplitter.h>
#include <orv/lumex/XTreeViewFiles.h>

namespace testLumex {
namespace showPreview {

namespace {

const QString NODE_TREE = QStringLiteral("XTreeView");
const QString SPLITTER = QStringLiteral("splitter");

} // namespace

WinPreview::WinPreview() : orv::XTestWindow(nullptr, Qt::WindowFlags()) {}

WinPreview::~WinPreview() = default;

void WinPreview::showPreviewOf(const QFileInfo& fi)
{
    orv::logDebug("WinPreview::setUp,treeView->listenerSelectedFile, fi:<<<$>>>", orv::qt::toString(fi));
    orv::Preview* preview = nullptr;
    // Directories have a preview of their own; a file is matched by its extension.
    if (fi.isDir())
        preview = containerPreviews->previewDirectory();
    else
        preview = containerPreviews->previewByExtension(orv::getFileExtension(fi.fileName(), true));
    // Covers both branches above: an unknown extension and a missing directory preview end up at
    // the default one.
    if (!preview)
        preview = containerPreviews->defaultPreview();
    // Without even a default preview the container keeps showing what it showed before.
    if (!preview)
        return;
    preview->open_file(fi);
    containerPreviews->setCurrentWidget(preview->widget_preview());
}

void WinPreview::onDoubleClick_rightSide(const QFileInfo& fi)
{
    orv::logDebug("WinPreview::onDoubleClick_rightSide, <<<$>>>", orv::qt::toString(fi));
    // Only the tree is told. The container is switched in showPreviewOf() alone, which listens to
    // the tree's selection, so both sides stay on the same entry.
    treeView->selectFile(fi.absoluteFilePath(), true);
}

void WinPreview::setUp(const QString& select, const QString& openDir)
{
    // treeView doubles as the "already built" mark. A later call is ignored, even with other
    // arguments.
    if (treeView)
        return;
    orv::XNode* nWin = getNodeWin();
    if (!nWin)
        ORV_FATAL_NULL(QStringLiteral("nWin == NULL"));
    // The tree's settings get a child node, while the splitter's state is kept in the window's
    // node itself.
    orv::XNode* nTree = nWin->getCreateNode(NODE_TREE, QString());

    orv::XMainPanel* content = createContentPanel(true);
    containerPreviews = new troskar::XContainerPreviews();
    containerPreviews->addStandardPreviews();
    treeView = new orv::XTreeViewFiles();
    splitter = content->createSplitter(true, treeView, containerPreviews, true);
    orv::XPanel::setGrowable(splitter);
    splitter->nodeToState(nWin, SPLITTER);

    // Connected before the first-shown listener below makes its selection, so that the initial
    // entry can be previewed too.
    treeView->listenerSelectedFile += [this](const QFileInfo& fi) { showPreviewOf(fi); };

    troskar::AbstractPreviewDir* previewDir = containerPreviews->previewDirectory();
    if (!previewDir)
        ORV_FATAL_NULL(QStringLiteral("previewDir == NULL"));
    previewDir->listenerHovered +=
        [](const QFileInfo& fi) { orv::logDebug("WinPreview::setUp, hoover:$", orv::qt::toString(fi)); };
    previewDir->listenerContextMenu +=
        [](const QFileInfo& fi) { orv::logDebug("WinPreview::setUp, context menu:$", orv::qt::toString(fi)); };
    previewDir->listenerDoubleClicked += [this](const QFileInfo& fi) {
        orv::logDebug("WinPreview::setUp, doubleClick:$", orv::qt::toString(fi));
        onDoubleClick_rightSide(fi);
    };

    orv::XPanel* row = content->createPanelHorizontal(false);
    row->createButton(QStringLiteral("get sel"), QString())->listenerClicked += [this] {
        const QFileInfo fi = treeView->selectedFile();
        // With nothing selected the path is empty and the box appears without text.
        orv::XBox::info(treeView, QStringLiteral("Info"), fi.filePath().isEmpty() ? QString() : orv::qt::toString(fi));
    };
    const bool header = nTree->getBool(QStringLiteral("header"), false);
    row->createCheckBox(QStringLiteral("header"), header, QString())->listenerChecked += [this, nTree](bool on) {
        nTree->setBool(QStringLiteral("header"), on);
        treeView->showHeaderDetails(on);
    };
    // The box got its start value before its listener was attached, so the stored setting has to
    // be applied to the tree here.
    treeView->showHeaderDetails(header);
    treeView->restoreStates(nTree);
    row->createSpacer();
    row->createButton(QStringLiteral("&end"), QString())->listenerClicked += [this, nWin] {
        splitter->stateToNode(nWin, SPLITTER);
        close();
    };

    // Both strings are captured by value because setUp() has returned by the time the window
    // appears. With select "/tmp/a.txt" and openDir "/tmp" only selectFile() is called; openDir
    // counts when select is empty.
    listenerFirstShown += [this, select, openDir](unsigned long long us) {
        orv::logDebug("WinPreview::setUp, win appeared within $ sec", orv::formatMicrosecond_as_Sec(us));
        if (!select.isEmpty())
            treeView->selectFile(select, true);
        else if (openDir.isEmpty())
            treeView->expandRoot();
        else
            treeView->openDir(openDir);
    };
    listenerClosing += [this, nTree] { treeView->saveStates(nTree); };
}

} // namespace showPreview
} // namespace testLumex
