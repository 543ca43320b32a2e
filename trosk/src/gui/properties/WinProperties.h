#ifndef TROSKAR_WINPROPERTIES_H
#define TROSKAR_WINPROPERTIES_H

// the window base keeps a QPointer to an action: the type must be complete wherever it is included
#include <orv/lumex/XAction.h>

#include "gui/WindowBase.h"

#include <QFileInfo>

#include <memory>
#include <vector>

namespace orv {
class XLineEdit;
class XNode;
class XPanel;
class XProgressBar;
class XSpacer;
class XTimer;
} // namespace orv

namespace troskar {

struct ThreadCalc;

// A file's path, size and time with its MD5, SHA1 and SHA256 checksums, each computed on a worker.
// Small files are computed when the file is given; closing the window cancels the workers, which
// then end on their own (they share-own their thread objects).
class WinProperties : public WindowBase
{
public:
    explicit WinProperties(QWidget* parent = nullptr);
    ~WinProperties() override;

    void setup(orv::XNode* node, bool deleteOnClose);
    void setTitleFromFile(const QFileInfo& fi);
    void set_file(const QFileInfo& fi);

    void on_calc_all();
    void on_copy_all();
    void on_timer_check_progress();
    void on_close();

    // the text "Copy all" puts on the clipboard; empty for a file that is gone or no regular file
    QString copy_all_text() const;
    bool is_calculating() const;

    QFileInfo currentFile() const override { return file; }
    QString windowKey() const override { return QStringLiteral("Properties"); }
    QString toString() override;

    orv::XLineEdit* editPath = nullptr;
    orv::XLineEdit* editSize = nullptr;
    orv::XLineEdit* editDate = nullptr;
    orv::XLineEdit* editMd5 = nullptr;
    orv::XLineEdit* editSha1 = nullptr;
    orv::XLineEdit* editSha256 = nullptr;
    orv::XProgressBar* progressBar = nullptr;
    orv::XSpacer* spacerProgress = nullptr;

    std::shared_ptr<ThreadCalc> threadMd5;
    std::shared_ptr<ThreadCalc> threadSha1;
    std::shared_ptr<ThreadCalc> threadSha256;
    std::vector<std::shared_ptr<ThreadCalc>> threads;

private:
    orv::XLineEdit* create_crc_panel(orv::XPanel* parent, int labelWidth, orv::XNode* node,
                                     const std::shared_ptr<ThreadCalc>& thread, bool defaultOn);
    void stop_calculation();

    orv::XTimer* timerProgress;
    QFileInfo file;
};

} // namespace troskar

#endif
