#ifndef TROSKAR_PANPREVIEWHEX_H
#define TROSKAR_PANPREVIEWHEX_H

#include "PanPreview.h"

#include <orv/lumex/PreviewHex.h>

namespace troskar {

// The hex tab: any file as a hex dump; the catch-all tab.
class PanPreviewHex : public PanPreview
{
public:
    PanPreviewHex();
    ~PanPreviewHex() override;

    QString type_as_string() override;
    orv::Preview& preview() override;
    void ini() override;
    bool is_fallback() const override;
    void on_zoom(bool zoomIn) override;

    orv::PreviewHex& get_preview() { return m_preview; }

private:
    orv::PreviewHex m_preview;
};

} // namespace troskar

#endif
