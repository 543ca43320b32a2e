#ifndef TROSKAR_WINPREVIEW_H
#define TROSKAR_WINPREVIEW_H

#include <orv/lumex/XTestWindow.h>

#include <QFileInfo>
#include <QString>

namespace orv {
class XTreeViewFiles;
class XSplitter;
} // namespace orv

namespace troskar {
class XContainerPreviews;
} // namespace troskar

namespace testLumex {
namespace showPreview {

// A file-system tree beside a preview container; the container shows the preview of what is
// selected in the tree.
class WinPreview : public orv::XTestWindow
{
public:
    WinPreview();
    ~WinPreview() override;

    // builds the contents once; on the first show selects `select`, else opens `openDir`, else
    // expands the tree's root
    void setUp(const QString& select, const QString& openDir);
    // a double click in the directory preview selects that entry in the tree
    void onDoubleClick_rightSide(const QFileInfo& fi);

    orv::XTreeViewFiles* tree() const { return treeView; }
    troskar::XContainerPreviews* container() const { return containerPreviews; }

private:
    void showPreviewOf(const QFileInfo& fi);

    orv::XTreeViewFiles* treeView = nullptr;
    troskar::XContainerPreviews* containerPreviews = nullptr;
    orv::XSplitter* splitter = nullptr;
};

} // namespace showPreview
} // namespace testLumex

#endif
