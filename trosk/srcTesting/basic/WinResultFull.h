#ifndef TESTTROSKAR_WINRESULTFULL_H
#define TESTTROSKAR_WINRESULTFULL_H

#include <orv/lumex/XTestWindow.h>

namespace orv {
class XLabel;
}

namespace troskar {
class PanelResults;
}

namespace testTroskar {
namespace pd {

// The result panel of a content search with a status line; logs what the panel reports.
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

} // namespace pd
} // namespace testTroskar

#endif
