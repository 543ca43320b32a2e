/*
 * Declares a preview tab that holds its image preview by value, so preview() and get_preview()
 * give the same object, valid as long as the panel lives.
 */
#ifndef TROSKAR_PANPREVIEWIMG_H
#define TROSKAR_PANPREVIEWIMG_H

#include "PanPreview.h"

#include <orv/lumex/PreviewImage.h>

namespace troskar {

// The image tab.
class PanPreviewImg : public PanPreview
{
public:
    PanPreviewImg();
    ~PanPreviewImg() override;

    QString type_as_string() override;
    orv::Preview& preview() override;
    void ini() override;
    void on_zoom(bool zoomIn) override;

    orv::PreviewImage& get_preview() { return m_preview; }

private:
    orv::PreviewImage m_preview;
};

} // namespace troskar

#endif
