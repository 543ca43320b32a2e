#ifndef TROSKAR_PREVIEWSETTINGS_H
#define TROSKAR_PREVIEWSETTINGS_H

namespace troskar {

// The view settings of the program's configuration record that the preview panels read when
// they are built or open a file.
struct PreviewSettings
{
    unsigned int fontSize = 14;
    unsigned int fontSizeHexView = 14;
    bool flagRuler = true;
    bool flagAutoWrap = false;
    bool flagRegEx = true;
    int li_pos = 1;

    // the values of the process-wide configuration record at the moment of the call
    static PreviewSettings current();
};

} // namespace troskar

#endif
