#include <orv/KernelEvents.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QSurfaceFormat>

#include <dlfcn.h>

namespace {

// Runs the framework's cross-thread calls, as the GUI kernel's application does.
class TestApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (orv::KernelEvents::is_kernel_event(event)) {
            if (auto* call = dynamic_cast<orv::KernelEvents*>(event))
                call->runMethod();
            return true;
        }
        return QApplication::notify(receiver, event);
    }
};

// Mesa unloads its driver when the display closes, and the leak report cannot name what the
// gone library kept; a driver that stays loaded is named and can be suppressed.
void keepSoftwareDriverLoaded()
{
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL))
            return;
    }
}

} // namespace

// OpenGL 2.1 with the fixed-function pipeline for every context and view of the tests
int main(int argc, char** argv)
{
    keepSoftwareDriverLoaded();
    QSurfaceFormat format;
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
