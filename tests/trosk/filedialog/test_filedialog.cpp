/*
 * Runs the file selection dialog without a user. Each test gets a temporary folder with two small
 * files and a subfolder, plus a configuration node handed to the dialog's setup. Previews are
 * driven by firing the current-changed listener directly, while modal runs are ended by a callback
 * queued beforehand. The checks then cover the previewed path, the returned file and the folder
 * kept in the node.
 */
#include "dialogs/DiaSelectFile.h"
#include "dialogs/XFileDialogHelper.h"
#include "dir/XContainerPreviews.h"

#include "common/ConfigDirTest.h"

#include <orv/XNode.h>

#include <QDir>
#include <QFile>
#include <QTimer>

using namespace troskar;

namespace {

class FileDialog : public orvtest::ConfigDirTest
{
protected:
    void SetUp() override
    {
        ConfigDirTest::SetUp();
        ASSERT_TRUE(files.isValid());
        node =
            root->query(QCoreApplication::applicationName())->getCreateNode(QStringLiteral("DiaSelectFile"), QString());
        ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("sub")));
        for (const char* name : {"a.txt", "b.xyz"}) {
            QFile f(QDir(files.path()).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The text is buffered until f is destroyed at the end of each pass, which closes the
            // file and puts it on disk.
            f.write("hello\n");
        }
    }
    // ends the modal run from inside it, as the embedded dialog's buttons do
    static void endWith(DiaSelectFile& dia, int code, const QString& select)
    {
        // Call this before getSelectedFile(): the zero timer only fires once the modal event loop
        // runs. With &dia as context the callback is dropped if the dialog is destroyed first, so
        // the captured reference cannot dangle.
        QTimer::singleShot(0, &dia, [&dia, code, select]() {
            if (!select.isEmpty())
                dia.fileDialog()->selectFile(select);
            dia.fileDialog()->done(code);
        });
    }
    QString path(const char* name) const { return QDir(files.path()).filePath(QString::fromLatin1(name)); }

    QTemporaryDir files;
    // Comes from the tree under root and is not deleted here.
    orv::XNode* node = nullptr;
};

TEST_F(FileDialog, PreviewFollowsTheCurrentPath)
{
    DiaSelectFile dia;
    dia.setup(node);
    ASSERT_NE(dia.container(), nullptr);
    // an extension without a preview of its own: the hex preview
    dia.fileDialog()->listenerCurrentChanged.fire(path("b.xyz"));
    EXPECT_EQ(dia.previewedPath(), path("b.xyz"));
    EXPECT_EQ(dia.container()->currentWidget(), dia.container()->defaultPreview()->widget_preview());
    dia.fileDialog()->listenerCurrentChanged.fire(path("a.txt"));
    EXPECT_NE(dia.container()->currentWidget(), dia.container()->defaultPreview()->widget_preview());
    // a folder: the directory preview, and the folder becomes the path shown
    dia.fileDialog()->listenerCurrentChanged.fire(path("sub"));
    EXPECT_EQ(dia.previewedPath(), path("sub"));
    EXPECT_EQ(dia.title(), path("sub"));
    // setup twice changes nothing
    XContainerPreviews* before = dia.container();
    dia.setup(node);
    EXPECT_EQ(dia.container(), before);
}

TEST_F(FileDialog, CancelReturnsNothingEvenAfterAPreview)
{
    DiaSelectFile dia;
    dia.setup(node);
    dia.fileDialog()->listenerCurrentChanged.fire(path("a.txt"));
    // Code 0 is QDialog::Rejected; the empty selection makes endWith skip selectFile().
    endWith(dia, 0, QString());
    EXPECT_TRUE(dia.getSelectedFile().isEmpty());
}

TEST_F(FileDialog, OpenReturnsTheSelectionAndTheNextDialogStartsInItsFolder)
{
    {
        DiaSelectFile dia;
        dia.setup(node);
        dia.setNameFilters({QStringLiteral("XYZ files (*.xyz)"), QStringLiteral("Any files (*)")});
        dia.fileDialog()->setDirectory(files.path());
        // the preview showed another file last: the result is still the selected one
        dia.fileDialog()->listenerCurrentChanged.fire(path("a.txt"));
        endWith(dia, 1, path("b.xyz"));
        // Both sides go through QFileInfo, so only the absolute path counts, not how it is
        // spelled.
        EXPECT_EQ(QFileInfo(dia.getSelectedFile()).absoluteFilePath(), QFileInfo(path("b.xyz")).absoluteFilePath());
    }
    EXPECT_EQ(QFileInfo(node->getString(QStringLiteral("path"), QString())).absoluteFilePath(),
              QFileInfo(files.path()).absoluteFilePath());
    // The first dialog was destroyed with its block; this one shares just the node with it.
    DiaSelectFile again;
    again.setup(node);
    EXPECT_EQ(again.fileDialog()->directory().absolutePath(), QFileInfo(files.path()).absoluteFilePath());
}

} // namespace
