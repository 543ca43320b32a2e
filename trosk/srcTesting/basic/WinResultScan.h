#ifndef TESTTROSKAR_WINRESULTSCAN_H
#define TESTTROSKAR_WINRESULTSCAN_H

#include <orv/lumex/XTestWindow.h>

namespace orv {
class XLabel;
}

namespace troskar {
class PanelResults;
}

namespace testTroskar {
namespace pdScan {

// The result panel of a name-pattern scan with a status line; logs what the panel reports.
// A double click only logs: the panel's own handling is replaced.
class WinResult : public orv::XTestWindow
{
public:
    WinResult();
    ~WinResult() override;

    // Builds the content and connects the panel's reports; once, after setTestingStandard.
    void setup();

    troskar::PanelResults* panel() const { return m_panel; }
    orv::XLabel* status() const { return m_status; }

private:
    troskar::PanelResults* m_panel = nullptr;
    orv::XLabel* m_status = nullptr;
};

} // namespace pdScan
} // namespace testTroskar

#endif
