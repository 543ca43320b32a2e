#ifndef TROSKAR_STATS_P_H
#define TROSKAR_STATS_P_H

#include <QColor>
#include <QFileInfo>
#include <QPointer>

#include <atomic>
#include <memory>

namespace orv {
class XBrowser;
class XButton;
class XCheckBox;
class XLineEdit;
class XPanel;
template <typename T>
class XTypedComboBox;
} // namespace orv

namespace troskar {

// The widgets and the run state of the statistics preview. Each run has its own flag: a stop clears
// it, and a report arrives only while its run is still the current one.
class private_Stats
{
public:
    private_Stats();
    ~private_Stats();

    void ini();
    void open_file(const QFileInfo& fi);
    void on_go();
    bool is_running() const { return running.load(); }

    QPointer<orv::XPanel> topPanel;
    orv::XBrowser* browser = nullptr;
    orv::XButton* goButton = nullptr;
    orv::XLineEdit* editCount = nullptr;
    orv::XCheckBox* checkAll = nullptr;
    orv::XTypedComboBox<unsigned int>* comboLen = nullptr;
    std::atomic<bool> running{false};
    QFileInfo fileInfo;

    static QColor colorBackground();
    static QColor colorText();

private:
    void stop();

    std::shared_ptr<std::atomic<bool>> runFlag;
    unsigned int runNumber = 0;
    // the report callback holds a weak reference: a preview that is gone drops it
    std::shared_ptr<private_Stats*> self;
};

} // namespace troskar

#endif
