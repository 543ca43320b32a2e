#include <orv/lumex/BaseGuiString.h>

#include <orv/ThreadTools.h>

#include <QObject>
#include <QPointer>

namespace orv {

BaseGuiString::~BaseGuiString() = default;

void BaseGuiString::setString(const QString& text)
{
    QObject* context = guiStringContext();
    const bool guarded = context != nullptr;
    QPointer<QObject> guard(context);
    qt::run_in_Gui_Thread(
        [this, guard, guarded, copy = QString(text)]() {
            // a widget destroyed while its text was queued is left alone
            if (guarded && guard.isNull())
                return;
            set_string(copy);
        },
        0);
}

} // namespace orv
