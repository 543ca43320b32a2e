/*
 * Checks the Kernel: the command line it shares with Qt, its static settings, its event filter,
 * and the calls by which a worker thread hands work or data to the GUI thread. The cases run on
 * the GUI thread and reuse the KernelTerminal that is already the application object of the test
 * program. Work from a worker waits in the event queue, so a case joins the worker first and then
 * lets processUntil handle events until the result shows. The queued lambdas refer to locals of
 * the case, which therefore have to live until the lambdas have run.
 */
#include <orv/KernelTerminal.h>
#include <orv/OrvResource.h>
#include <orv/XMem.h>
#include <orv/XTree.h>

#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

// The command line as it was before the placeholder went in; the first case rebuilds the expected
// list from it.
extern int originalArgc;
extern QStringList originalArgs;
// The environment of the process; POSIX leaves its declaration to the program. PlainKernel passes
// it on to Kernel.
extern char** environ;

using orvtest::processUntil;
using namespace orv;

namespace {

// A kernel without an application object of its own.
class PlainKernel : public Kernel
{
public:
    // argc is taken by reference because the kernel raises the caller's count when it inserts the
    // placeholder.
    PlainKernel(int& argc, char** argv, bool placeholder) : Kernel(argc, argv, environ, placeholder) {}
    QString toString() const override { return "PlainKernel"; }
    using Kernel::filterOrvEvents;
};


bool onGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

TEST(Kernel, ApplicationObjectAndKernelShareTheArguments)
{
    // The cast works only if the application object is itself the kernel, so both views of the
    // arguments below belong to one object.
    auto* app = dynamic_cast<KernelTerminal*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(Kernel::argc, originalArgc + 1);
    ASSERT_NE(Kernel::argv, nullptr);
    EXPECT_STREQ(Kernel::argv[1], "PlaceHolder");
    // As with the argv of main, a null pointer follows the last argument, and the insertion has to
    // keep it.
    EXPECT_EQ(Kernel::argv[Kernel::argc], nullptr);

    QStringList expected = originalArgs;
    expected.insert(1, "PlaceHolder");
    // Qt holds its own view of the arguments; it must contain the placeholder at the same place as
    // Kernel::argv.
    EXPECT_EQ(QCoreApplication::arguments(), expected);
    EXPECT_EQ(app->getCommand(), "PlaceHolder");
    EXPECT_EQ(Kernel::theTestName(), "PlaceHolder");
    EXPECT_EQ(app->toString(), "KernelTerminal");
    EXPECT_EQ(QCoreApplication::organizationName(), "orvane");
    EXPECT_EQ(Kernel::getMainThreadID(), static_cast<long>(getCurrentThreadID()));
}

TEST(Kernel, PlaceholderLayout)
{
    char demo[] = "demo";
    char file[] = "--file";
    char x[] = "x";
    char* args[] = {demo, file, x, nullptr};
    int argc = 3;
    // Remembered before the inner kernel takes over the role of the current one.
    Kernel* first = Kernel::kernel();
    {
        // The placeholder goes in at index 1 and moves the rest up: demo, --file, x becomes demo,
        // PlaceHolder, --file, x, and the count goes from 3 to 4.
        PlainKernel kernel(argc, args, true);
        EXPECT_EQ(argc, 4);
        EXPECT_EQ(Kernel::argc, 4);
        ASSERT_NE(Kernel::argv, nullptr);
        EXPECT_STREQ(Kernel::argv[0], "demo");
        EXPECT_STREQ(Kernel::argv[1], "PlaceHolder");
        EXPECT_STREQ(Kernel::argv[2], "--file");
        EXPECT_STREQ(Kernel::argv[3], "x");
        EXPECT_EQ(Kernel::argv[4], nullptr);
        EXPECT_EQ(kernel.getCommand(), "PlaceHolder");
        // The option is looked up without its dashes, and its value is the argument that follows
        // it.
        EXPECT_EQ(kernel.getString("file"), "x");
        EXPECT_EQ(kernel.testName(), "PlaceHolder");
        // the newest kernel is the kernel; the first stays the main command line
        EXPECT_EQ(Kernel::kernel(), &kernel);
        EXPECT_EQ(&CommandLine::getCMD(), static_cast<CommandLine*>(first));
    }
    // The end of the inner kernel must leave the main command line in place.
    EXPECT_EQ(&CommandLine::getCMD(), static_cast<CommandLine*>(first));
}

TEST(Kernel, CompanyNameAndRebootFlag)
{
    EXPECT_EQ(Kernel::companyName(), "orvane");
    Kernel::setCompanyName("other");
    EXPECT_EQ(Kernel::companyName(), "other");
    EXPECT_EQ(QCoreApplication::organizationName(), "orvane"); // not touched
    // The name is static and shared by the whole process, so it is put back for the cases that
    // follow; the same goes for the two flags below.
    Kernel::setCompanyName("orvane");

    EXPECT_FALSE(Kernel::isRebootProgram());
    Kernel::setRebootProgram(true);
    EXPECT_TRUE(Kernel::isRebootProgram());
    Kernel::setRebootProgram(false);

    EXPECT_FALSE(Kernel::is_debug_kernel_events());
    Kernel::set_debug_kernel_events(true);
    EXPECT_TRUE(KernelEvents::isDebug());
    Kernel::set_debug_kernel_events(false);
}

TEST(KernelEvents, TypeTests)
{
    // 9100 marks a lambda event and 9000 the other kind of kernel event. is_kernel_event accepts
    // both and answers false for a null pointer.
    QEvent lambdaType(static_cast<QEvent::Type>(9100));
    QEvent nevicType(static_cast<QEvent::Type>(9000));
    QEvent other(QEvent::User);
    EXPECT_TRUE(KernelEvents::is_event_lambda(&lambdaType));
    EXPECT_FALSE(KernelEvents::is_event_lambda(&nevicType));
    EXPECT_TRUE(KernelEvents::is_event_Nevic(&nevicType));
    EXPECT_TRUE(KernelEvents::is_kernel_event(&lambdaType));
    EXPECT_TRUE(KernelEvents::is_kernel_event(&nevicType));
    EXPECT_FALSE(KernelEvents::is_kernel_event(&other));
    EXPECT_FALSE(KernelEvents::is_kernel_event(nullptr));
}

TEST(KernelEvents, FilterRunsOnlyKernelEvents)
{
    int ran = 0;
    XLambda_GUI_Event event([&]() { ++ran; });
    // The filter returns true for each event in this case, run or not, so the result does not tell
    // whether a lambda ran; the counter does.
    EXPECT_TRUE(PlainKernel::filterOrvEvents(nullptr, &event));
    EXPECT_EQ(ran, 1);

    // A plain QEvent that carries the lambda number has no lambda in it. The type number alone
    // must not lead to a cast, and ran stays at 1.
    QEvent foreign(static_cast<QEvent::Type>(9100)); // right type, not a kernel event
    EXPECT_TRUE(PlainKernel::filterOrvEvents(nullptr, &foreign));
    QEvent plain(QEvent::User);
    EXPECT_TRUE(PlainKernel::filterOrvEvents(nullptr, &plain));

    // The braces matter: with round ones this line would declare a function instead of an object.
    XLambda_GUI_Event empty{std::function<void()>()};
    empty.runMethod(); // logs and does nothing
    EXPECT_EQ(ran, 1);
}

TEST(Kernel, RunInGuiFromWorkersAndGuiThread)
{
    bool inline0 = false;
    // On the GUI thread and without a delay, the lambda runs before runInGui returns.
    Kernel::runInGui([&]() { inline0 = true; }, 0);
    EXPECT_TRUE(inline0);

    std::atomic<bool> workerDone{false};
    bool ranOnGui = false;
    bool ran = false;
    std::thread worker([&]() {
        Kernel::runInGui(
            [&]() {
                ranOnGui = onGuiThread();
                ran = true;
            },
            0);
        workerDone = true;
    });
    worker.join();
    // The worker has ended, but no events have been handled since, so the lambda can't have run
    // yet. ran may be a plain bool because it is both written and read on the GUI thread.
    EXPECT_FALSE(ran); // queued
    ASSERT_TRUE(processUntil([&]() { return ran; }));
    EXPECT_TRUE(ranOnGui);

    bool delayed = false;
    // With a delay the lambda is put off even when the call comes from the GUI thread itself.
    Kernel::runInGui([&]() { delayed = true; }, 30);
    EXPECT_FALSE(delayed);
    EXPECT_TRUE(processUntil([&]() { return delayed; }));
}

TEST(Kernel, MoveMemoryToTheGuiThread)
{
    XMem mem;
    mem.setString("payload");
    const unsigned long long size = mem.size();
    ASSERT_GT(size, 0u);

    unsigned long long receivedSize = 0;
    bool receivedOnGui = false;
    // Starts at 1 so that the 0 expected later can only come from the worker.
    unsigned long long leftInWorker = 1;
    std::thread worker([&]() {
        // This copy ends with the worker's lambda, possibly before the receiver runs, so the call
        // has to take the content over at once. local.size() is already 0 right after it.
        XMem local(mem);
        Kernel::move_mem_to_main_thread(std::move(local), [&](XMem&& m) {
            receivedOnGui = onGuiThread();
            receivedSize = m.size();
        });
        leftInWorker = local.size();
    });
    worker.join();
    EXPECT_EQ(leftInWorker, 0u);
    ASSERT_TRUE(processUntil([&]() { return receivedSize != 0; }));
    EXPECT_TRUE(receivedOnGui);
    EXPECT_EQ(receivedSize, size);
}

// A tree built in a worker arrives whole in the GUI thread; the worker's tree is left empty.
TEST(Kernel, TreeMovesToTheGuiThread)
{
    QString receivedName;
    quint64 receivedEntries = 0;
    bool receivedOnGui = false;
    quint64 leftInWorker = 1;
    std::thread worker([&]() {
        XTree tree;
        tree.setString(QStringLiteral("name"), QStringLiteral("from worker"));
        XTree child;
        child.setString(QStringLiteral("x"), QStringLiteral("y"));
        // The child becomes part of the tree before the move, so it has to follow the tree to the
        // new object.
        tree.set(QStringLiteral("child"), std::move(child));
        Kernel::move_tree_to_main_thread(std::move(tree), [&](XTree&& t) {
            receivedOnGui = onGuiThread();
            receivedName = t.get<QString>(QStringLiteral("name"), QString());
            receivedEntries = t.countEntries();
            const XTree* c = t.getPointer<XTree>(QStringLiteral("child"));
            // The moved tree lives at a new address. The child's parent pointer has to be set to
            // that one, or it would still point at the worker's tree.
            EXPECT_TRUE(c != nullptr && c->parent() == &t);
        });
        leftInWorker = tree.countEntries();
    });
    worker.join();
    EXPECT_EQ(leftInWorker, 0u);
    // receivedEntries doubles as the sign of arrival, which works because the tree is not empty.
    ASSERT_TRUE(processUntil([&]() { return receivedEntries != 0; }));
    EXPECT_TRUE(receivedOnGui);
    EXPECT_EQ(receivedEntries, 2u);
    EXPECT_EQ(receivedName, QStringLiteral("from worker"));
}

TEST(Kernel, GenericPayloadMove)
{
    std::vector<int> received;
    std::thread worker([&]() {
        std::vector<int> data{1, 2, 3};
        // The payload type is named explicitly in this general form. The wait below ends when
        // received is no longer empty, so the test data needs at least one element.
        Kernel::move_to_main_thread<std::vector<int>>(std::move(data), [&](std::vector<int>&& v) { received = v; });
    });
    worker.join();
    ASSERT_TRUE(processUntil([&]() { return !received.empty(); }));
    EXPECT_EQ(received, (std::vector<int>{1, 2, 3}));
}

TEST(Kernel, QuitFromAWorkerEndsTheEventLoop)
{
    auto* app = dynamic_cast<KernelTerminal*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // The worker may call quit before execute has started the loop. Qt ignores a direct quit at
    // that point, while a queued one waits for the loop and ends it.
    std::thread worker([&]() { app->quit(); });
    const int result = app->execute(); // returns once the queued quit has run
    worker.join();
    EXPECT_EQ(result, 0);
}

TEST(OrvResource, NoFrameworkFolderAboveTheProgram)
{
    // the test program's folders contain no folder named "orv"
    ASSERT_FALSE(QCoreApplication::applicationDirPath().contains("/orv"));
    // Without a source folder the lookups give an empty string and raise no error, so a caller of
    // load can't tell a missing folder from an empty text. QString treats null and empty as equal
    // in this comparison.
    EXPECT_EQ(OrvResource::getOrvSourcePath(), QString());
    EXPECT_EQ(OrvResource::getOrvSourceDataPath(), QString());
    EXPECT_EQ(OrvResource::load("any.txt"), QString());
    EXPECT_EQ(OrvResource::loadOrvData("any.txt"), QString());
}
