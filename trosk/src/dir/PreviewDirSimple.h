#ifndef TROSKAR_PREVIEWDIRSIMPLE_H
#define TROSKAR_PREVIEWDIRSIMPLE_H

#include "AbstractPreviewDir.h"
#include "impl/PDirInfo.h"

#include <orv/XLightweightThread.h>

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <memory>

namespace orv {
class XBrowser;
class XPanel;
} // namespace orv

namespace troskar {

// A folder as a short HTML report: path, date and time, direct sub-folders and files. On request
// (onDeepInfo) a worker counts the whole tree and replaces the report with its totals.
class PreviewDirSimple : public AbstractPreviewDir
{
public:
    // the recursive scan on the global pool
    class DirScannerThread : public orv::XLightweightThread
    {
    public:
        QString folderPath;
        PDirInfo info;
        QString report;

    protected:
        void runCustom() override;
    };

    PreviewDirSimple();
    ~PreviewDirSimple() override;

    QWidget* widget_preview() override;
    void ini() override;
    bool open_file(const QFileInfo& fi) override;
    QFileInfo file_info() const override;
    void from_node(orv::XNode* node) override;
    QString type() const override { return QStringLiteral("PreviewDirSimple"); }
    QString name() const override { return QStringLiteral("simpleDirViewer"); }
    QString author() const override { return QStringLiteral("wyd"); }
    QString toString() const override;
    void refresh() override;

    void set_text_file_extensions(const TextExtensions& extensions) override;
    // whether the folder report counts hidden entries; the next open_file shows it
    void set_hidden_files(bool on) override;
    bool is_hidden_files() const override;
    // starts the recursive scan, or cancels the one running
    void onDeepInfo() override;

    // whether a recursive scan is under way
    bool isScanning() const;
    // the report of the last finished recursive scan
    QString lastReport() const { return report; }
    orv::XBrowser* browser() const;
    const TextExtensions& textFileExtensions() const { return textExt; }

    // the report of a folder's direct entries, hidden ones counted only with hiddenEntries
    static QString folderReport(const QFileInfo& folder, bool hiddenEntries);
    // the report of a finished or cancelled recursive scan
    static QString deepReport(const QString& folder, const QDateTime& modified, const PDirInfo& info);

private:
    QPointer<orv::XPanel> top;
    QPointer<orv::XBrowser> brow;
    // one scanner per scan, shared with its pool task: a preview deleted mid-scan leaves the
    // worker a live object to finish on
    std::shared_ptr<DirScannerThread> scanner;
    TextExtensions textExt;
    QString folderShown;
    QString report;
    // counts the reports asked for: a count of a large folder that comes back late is dropped
    unsigned long long reportsAsked = 0;
    bool hiddenFiles = false;
};

} // namespace troskar

#endif
