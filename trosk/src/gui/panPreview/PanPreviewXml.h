#ifndef TROSKAR_PANPREVIEWXML_H
#define TROSKAR_PANPREVIEWXML_H

#include "PanPreview.h"

#include <orv/lumex/PreviewXml.h>

namespace troskar {

// The XML tab: the file as an element tree.
class PanPreviewXml : public PanPreview
{
public:
    PanPreviewXml();
    ~PanPreviewXml() override;

    QString type_as_string() override;
    orv::Preview& preview() override;
    void ini() override;
    void on_zoom(bool zoomIn) override;

    orv::PreviewXml& get_preview() { return m_preview; }

private:
    orv::PreviewXml m_preview;
};

} // namespace troskar

#endif
