#include <orv/lumex/KeptScreens.h>

#include <QGuiApplication>
#include <QScreen>

// gcc tells the address sanitizer by a macro, clang by a feature
#if defined(__SANITIZE_ADDRESS__)
#define ORV_KEPT_SCREENS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORV_KEPT_SCREENS_ASAN 1
#endif
#endif

#ifdef ORV_KEPT_SCREENS_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace orv {

#ifdef ORV_KEPT_SCREENS_ASAN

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
