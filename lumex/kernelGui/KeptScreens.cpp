#include <orv/lumex/KeptScreens.h>

#include <QGuiApplication>
#include <QScreen>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace orv {

#if defined(__SANITIZE_ADDRESS__)

namespace {

void keep(QScreen* screen)
{
    if (!screen)
        return;
    __lsan_ignore_object(screen);
    if (screen->handle())
        __lsan_ignore_object(screen->handle());
}

} // namespace

void keepScreensUntilExit(QGuiApplication& app)
{
    for (QScreen* screen : QGuiApplication::screens())
        keep(screen);
    QObject::connect(&app, &QGuiApplication::screenAdded, &app, &keep);
}

#else

void keepScreensUntilExit(QGuiApplication&) {}

#endif

} // namespace orv
