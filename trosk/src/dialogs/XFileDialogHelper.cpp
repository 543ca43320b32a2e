/*
 * Relays QFileDialog's currentChanged signal and done to listeners; the base class handles done
 * first, so listeners run after the file dialog has closed.
 */
#include "dialogs/XFileDialogHelper.h"

namespace troskar {

XFileDialogHelper::XFileDialogHelper() : QFileDialog(nullptr, QString(), QString(), QString())
{
    QObject::connect(this, &QFileDialog::currentChanged, this,
                     [this](const QString& path) { listenerCurrentChanged.fire(path); });
}

XFileDialogHelper::~XFileDialogHelper() = default;

void XFileDialogHelper::done(int code)
{
    QFileDialog::done(code);
    listenerDone.fire(code);
}

} // namespace troskar
