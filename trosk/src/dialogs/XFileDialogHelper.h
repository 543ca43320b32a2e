#ifndef TROSKAR_XFILEDIALOGHELPER_H
#define TROSKAR_XFILEDIALOGHELPER_H

#include <orv/XEventListener.h>

#include <QFileDialog>

#include <functional>

namespace troskar {

// A file dialog to embed in another dialog: tells its current path and its end through listeners.
class XFileDialogHelper : public QFileDialog
{
public:
    XFileDialogHelper();
    ~XFileDialogHelper() override;

    orv::XEventListener<std::function<void(const QString&)>> listenerCurrentChanged;
    orv::XEventListener<std::function<void(int)>> listenerDone;

    void done(int code) override;
};

} // namespace troskar

#endif
