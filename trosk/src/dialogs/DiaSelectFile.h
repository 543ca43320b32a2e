#ifndef TROSKAR_DIASELECTFILE_H
#define TROSKAR_DIASELECTFILE_H

#include <orv/lumex/Preview.h>
#include <orv/lumex/XDialog.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orv {
class Preview;
class XNode;
class XSplitter;
} // namespace orv

namespace troskar {

class XContainerPreviews;
class XFileDialogHelper;

// A modal file selection with a preview of the entry under the cursor beside the file dialog.
// Remembers the splitter and the last folder in its node. The result is the file the embedded
// dialog selected when Open was pressed, kept per dialog.
class DiaSelectFile : public orv::XDialog
{
public:
    DiaSelectFile();
    ~DiaSelectFile() override;

    void setup(orv::XNode* node);
    void addPreview(orv::Preview* preview);
    void setNameFilters(const QStringList& filters);
    // runs the dialog; the chosen path, empty after Cancel
    QString getSelectedFile();

    XFileDialogHelper* fileDialog() const { return dialog; }
    XContainerPreviews* container() const { return containerPreviews; }
    // the path last shown in the preview
    QString previewedPath() const { return previewed; }
    QString selectedFile() const { return selected; }

    static QString selectFile(orv::XNode* node, std::function<void(DiaSelectFile&)> configure);
    static QString selectFile(orv::XNode* node, const QString& nameFilter);
    static QString selectFile(orv::XNode* node, const QStringList& nameFilters);

private:
    void on_current_changed(const QString& path);
    void on_done(int code);

    XFileDialogHelper* dialog;
    orv::XSplitter* splitter = nullptr;
    XContainerPreviews* containerPreviews = nullptr;
    QString previewed;
    QString selected;
    std::vector<std::unique_ptr<orv::Preview>> added;
};

} // namespace troskar

#endif
