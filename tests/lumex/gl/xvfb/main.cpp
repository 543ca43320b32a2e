#include <orv/KernelEvents.h>
#include <orv/lumex/KeptScreens.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QSurfaceFormat>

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

} // namespace

// OpenGL 2.1 with the fixed-function pipeline for every context and view of the tests
int main(int argc, char** argv)
{
    QSurfaceFormat format;
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    TestApplication app(argc, argv);
    orv::keepDriversUntilExit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
