#include <orv/lumex/KeptScreens.h>

#include <QCoreApplication>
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

#include <QByteArray>
#include <QVector>

#include <cstdlib>

#include <dlfcn.h>
#include <link.h>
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

int addLibrary(dl_phdr_info* info, size_t, void* names)
{
    if (info->dlpi_name && info->dlpi_name[0])
        static_cast<QVector<QByteArray>*>(names)->append(QByteArray(info->dlpi_name));
    return 0;
}

// Every library loaded now stays until exit (a second dlopen marks it never to be unloaded; the
// libraries it needs stay with it), as those loaded at the start do.
void keepLibrariesLoaded()
{
    QVector<QByteArray> names;
    dl_iterate_phdr(&addLibrary, &names);
    for (const QByteArray& name : names)
        dlopen(name.constData(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

void keepScreensUntilExit(QGuiApplication& app)
{
    for (QScreen* screen : QGuiApplication::screens())
        keep(screen);
    QObject::connect(&app, &QGuiApplication::screenAdded, &app, &keep);
    keepDriversUntilExit();
}

void keepDriversUntilExit()
{
    // before the application's platform goes (an exit without it: before the libraries' own ends)
    qAddPostRoutine(&keepLibrariesLoaded);
    static const bool atExit = std::atexit(&keepLibrariesLoaded) == 0;
    Q_UNUSED(atExit)
}

#else

void keepScreensUntilExit(QGuiApplication&) {}

void keepDriversUntilExit() {}

#endif

} // namespace orv
