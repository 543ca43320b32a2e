// lumex_driver_unload DRIVER [leak]: an application whose kernel keeps its screens, with DRIVER
// loaded and unloaded when the application goes, as an X display's OpenGL driver is; with "leak"
// it also leaks a block of its own.
#include <orv/lumex/KeptScreens.h>

#include <QGuiApplication>
#include <QObject>

#include <cstdio>
#include <cstring>

#include <dlfcn.h>

namespace {

char* volatile lastBlock = nullptr;

__attribute__((noinline)) void leakABlockOfOurOwn()
{
    lastBlock = new char[64];
    lastBlock = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    QGuiApplication app(argc, argv);
    orv::keepScreensUntilExit(app);
    void* driver = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!driver) {
        std::fprintf(stderr, "lumex_driver_unload: %s\n", dlerror());
        return 2;
    }
    QObject::connect(&app, &QObject::destroyed, [driver] { dlclose(driver); });
    if (argc > 2 && std::strcmp(argv[2], "leak") == 0)
        leakABlockOfOurOwn();
    return 0;
}
