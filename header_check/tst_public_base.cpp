// A program's view of the base library: only its public headers, only its exported symbols.
// Each case uses classes the way a program built on the library does, so a class that is not
// exported fails the link and one whose header is not public fails the compile.
#include <orv/AbstractTask.h>
#include <orv/Circle.h>
#include <orv/GPoint.h>
#include <orv/Line2.h>
#include <orv/XFileReader.h>
#include <orv/XFileWriter.h>
#include <orv/XNodeDir.h>
#include <orv/XRunGuard.h>
#include <orv/XTestLineGenerator.h>
#include <orv/XThread.h>
#include <orv/net/XSocket.h>
#include <orv/parsing/parser_inline.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <memory>

using namespace orv;

namespace {

// The constructor of AbstractTask is protected, so a program can only make a task through a
// derived class. This one runs no work and hands over no completion future; it goes straight to
// its end state.
class DoneTask : public AbstractTask
{
public:
    void failWith(unsigned int code)
    {
        // The error is set before finish, so whoever sees the task finished can already read its
        // code. The cast is needed because setError takes an int while the error codes are
        // unsigned.
        setError(static_cast<int>(code));
        finish();
    }
};

class CountingThread : public XThread
{
public:
    // Atomic because run increments it in the started thread while the test polls it from its own.
    std::atomic<int> runs{0};

protected:
    void run() override { ++runs; }
};

} // namespace

TEST(PublicBase, GeometryAndParsers)
{
    // The expected text carries a dot as thousands separator, so 1024 appears as 1.024 while 768
    // stays plain.
    EXPECT_EQ(GPoint(1024, 768).toString(), QString("(1.024, 768)"));
    EXPECT_TRUE(GPoint::getNotdefined().isNotDefined());

    // The line through (0, 0) and (4, 0) is the x axis, so the perpendicular from (1, 3) meets it
    // at (1, 0).
    const Vector2 foot = Line2::getFootOfPerpendicularByPoints(Vector2(0, 0), Vector2(4, 0), Vector2(1, 3));
    EXPECT_FLOAT_EQ(foot.x, 1.0f);
    EXPECT_FLOAT_EQ(foot.y, 0.0f);

    Circle circle;
    circle.setRadius(2.0f);
    EXPECT_FLOAT_EQ(circle.getRadius(), 2.0f);

    EXPECT_DOUBLE_EQ(FloatParser::asciiToFloat("2.5"), 2.5);
    EXPECT_EQ(IntegerParser::stoi("-42"), -42);
}

TEST(PublicBase, FilesAndFolderTree)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("values.bin");
    {
        // The block ends the writer's life before the reader opens the same path.
        FileWriter w;
        ASSERT_TRUE(w.open(path));
        w.writeInt(7);
        w.writeDouble(0.25);
        ASSERT_TRUE(w.commit());
    }
    FileReader r(path);
    ASSERT_TRUE(r.isOpen());
    // Values are read back in the order they were written. 0.25 has an exact binary form, so
    // comparing with == is sound here.
    EXPECT_EQ(r.readInt(), 7);
    EXPECT_EQ(r.readDouble(), 0.25);

    // The wanted file lies one folder below the scanned one, so the search must descend to find
    // it.
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
    QFile f(dir.filePath("sub/wanted.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    XDirScanParameter parameter;
    std::unique_ptr<XNodeDir> root(XNodeDir::scanDir(dir.path(), parameter));
    ASSERT_NE(root, nullptr);
    SearchFileName byName;
    byName.name = "wanted.txt";
    root->search(byName);
    ASSERT_EQ(byName.results.size(), 1u);
    EXPECT_EQ(byName.results.front()->fileName(), QString("wanted.txt"));
}

TEST(PublicBase, RunGuardTaskThreadAndSocket)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Set before the first guard is made, so that anything looking up its temporary or runtime
    // folder through these variables lands in the test's own folder.
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    // A random key keeps parallel runs of this test from seeing each other's guards.
    const QString key = QStringLiteral("orv-public-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // The first guard must still be alive when the second asks for the same key; the block
        // then releases both.
        XRunGuard first(key);
        ASSERT_TRUE(first.run_instance_of_program());
        XRunGuard second(key);
        EXPECT_TRUE(second.is_another_instance_running());
    }

    DoneTask task;
    task.failWith(AbstractTask::TASK_ERROR_TIMEOUT);
    EXPECT_TRUE(task.isFinished());
    EXPECT_EQ(task.errorAsString(), QString("TIMEOUT"));

    CountingThread thread;
    thread.start();
    // Waits until run has counted, for ten seconds at most, so that stopJoin cannot come before
    // run had its turn and a hanging thread fails the check below instead of blocking the test.
    QDeadlineTimer deadline(10000);
    while (thread.runs.load() == 0 && !deadline.hasExpired())
        QThread::msleep(1);
    thread.stopJoin();
    EXPECT_EQ(thread.runs.load(), 1);

    XLineGenerator generator(false);
    XLineGenerator::Params params;
    params.lineLen = 10;
    params.wordLen = 2;
    EXPECT_EQ(generator.genLine(params).left(9), QString("AB C D EF"));

    XSocket socket;
    EXPECT_FALSE(socket.isSSL());
}
