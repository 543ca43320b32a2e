/*
 * Drives the file properties window end to end: each test hands it a configuration node and a
 * file, then pumps the event loop until the window and its worker threads are idle. Digests are
 * compared with those printed by the coreutils programs, so the expected values come from outside
 * the code under test. The fixture's node carries the choice of algorithms from one window to the
 * next, while the process-wide cfg decides whether hashing starts by itself. Calls follow a fixed
 * order: configuration first, then setup, then set_file, and on_calc_all to start or cancel by
 * hand.
 */
#include "gui/config/WinTroskarConfig.h"
#include "gui/properties/ThreadCalc.h"
#include "gui/properties/WinProperties.h"

#include "common/ProcessUntil.h"
#include "common/ConfigDirTest.h"

#include <orv/XNode.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XProgressBar.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace troskar;

namespace {

// A window node in a temporary configuration, the process configuration at its defaults.
class Properties : public orvtest::ConfigDirTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the node below is created under its root. The limit of 3
        // means 3,000,000 bytes: the tests expect a file of that size to start by itself and one
        // byte more not to.
        ConfigDirTest::SetUp();
        ASSERT_TRUE(files.isValid());
        node = root->query(QCoreApplication::applicationName())->getCreateNode(QStringLiteral("Properties"), QString());
        cfg.flagPropAutoLoad = true;
        cfg.max_file_size_auto_calc_checksums = 3;
    }
    void TearDown() override
    {
        // Pooled tasks are drained before the base tears down and before the fixture's destructor
        // removes the temporary directory, so none of them outlives what the test set up.
        QThreadPool::globalInstance()->waitForDone();
        ConfigDirTest::TearDown();
    }

    QString makeFile(const QString& name, qint64 size)
    {
        QByteArray data(int(size), Qt::Uninitialized);
        // The seed depends on the size alone, so a given size yields the same bytes in every run;
        // 10 bytes use seed 17.
        QRandomGenerator gen(quint32(size) + 7);
        for (qint64 i = 0; i < size; i++)
            data[int(i)] = char(gen.bounded(256));
        const QString path = files.filePath(name);
        QFile f(path);
        // EXPECT rather than ASSERT, since a fatal assertion can only return from a void function.
        // The QFile destructor flushes and closes the file on return, so callers see the full
        // content.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(data), size);
        return path;
    }
    void enableAll()
    {
        // Call this before setup of the window that should use it. Without it MD5 alone is active,
        // as the first half of the copy test shows.
        orv::XNode* sums = node->getCreateNode(QStringLiteral("CHECKSUMS"), QString());
        for (const char* name : {"MD5", "SHA1", "SHA256"})
            sums->setBool(QString::fromLatin1(name), true);
    }
    // the digest as the coreutils tool prints it, upper case
    static QString tool(const char* program, const QString& path)
    {
        QProcess p;
        p.start(QString::fromLatin1(program), {path});
        // A program that cannot be started ends here as well. The marker matches no digest, so the
        // caller's comparison fails instead of passing on empty text.
        if (!p.waitForFinished(60000))
            return QStringLiteral("<timeout>");
        return QString::fromLatin1(p.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0).toUpper();
    }
    static bool done(WinProperties& w)
    {
        // Both conditions are needed: after a cancel the window reports idle at once, while a
        // worker may still be finishing its block.
        if (w.is_calculating())
            return false;
        for (const auto& t : w.threads) {
            if (t->busy.load())
                return false;
        }
        return true;
    }

    QTemporaryDir files;
    orv::XNode* node = nullptr;
};

TEST_F(Properties, DigestsEqualTheCoreutilsTools)
{
    enableAll();
    // Covers the empty file, a single byte, both sides of the 64 KiB boundary and a file past the
    // automatic limit.
    for (qint64 size : {0LL, 1LL, 65536LL, 65537LL, 3000001LL}) {
        const QString path = makeFile(QStringLiteral("f%1.bin").arg(size), size);
        WinProperties w;
        w.setup(node, false);
        w.set_file(QFileInfo(path));
        // 3,000,001 bytes is one byte above the automatic limit
        if (size > 3000000) {
            EXPECT_FALSE(w.is_calculating());
            w.on_calc_all();
        }
        EXPECT_TRUE(w.is_calculating()) << size;
        // Idle workers do not prove that the fields are filled, so the SHA256 text is awaited too;
        // the processEvents call then delivers what is still queued before the other fields are
        // read.
        ASSERT_TRUE(orvtest::processUntil([&]() { return done(w) && !w.editSha256->text().isEmpty(); })) << size;
        QCoreApplication::processEvents();
        EXPECT_EQ(w.editMd5->text(), tool("md5sum", path)) << size;
        EXPECT_EQ(w.editSha1->text(), tool("sha1sum", path)) << size;
        EXPECT_EQ(w.editSha256->text(), tool("sha256sum", path)) << size;
        EXPECT_EQ(w.editPath->text(), QFileInfo(path).absoluteFilePath());
        EXPECT_TRUE(w.progressBar->isHidden());
    }
}

TEST_F(Properties, AutomaticCalculationFollowsTheConfiguration)
{
    // Exactly at the limit, which still counts as within it.
    const QString limit = makeFile(QStringLiteral("limit.bin"), 3000000);
    {
        WinProperties w;
        w.setup(node, false);
        w.set_file(QFileInfo(limit));
        EXPECT_TRUE(w.is_calculating());
        ASSERT_TRUE(orvtest::processUntil([&]() { return done(w); }));
    }
    // The file below has only 10 bytes, so the flag alone can keep it from starting. SetUp
    // switches the flag on again for the next test.
    cfg.flagPropAutoLoad = false;
    WinProperties w;
    w.setup(node, false);
    w.set_file(QFileInfo(makeFile(QStringLiteral("small.bin"), 10)));
    EXPECT_FALSE(w.is_calculating());
    EXPECT_TRUE(w.editMd5->text().isEmpty());
}

TEST_F(Properties, SwitchedOffAlgorithmIsRememberedAndNothingRunsWithoutAny)
{
    // enableAll is left out on purpose: with MD5 as the sole active algorithm, switching it off
    // leaves none.
    const QString path = makeFile(QStringLiteral("a.bin"), 100);
    {
        WinProperties w;
        w.setup(node, false);
        w.set_file(QFileInfo(path));
        ASSERT_TRUE(orvtest::processUntil([&]() { return done(w) && !w.editMd5->text().isEmpty(); }));
        // MD5 off: its field is emptied and the choice stored
        auto* check = w.editMd5->parentWidget()->findChild<orv::XCheckBox*>();
        ASSERT_NE(check, nullptr);
        check->click();
        EXPECT_TRUE(w.editMd5->text().isEmpty());
        EXPECT_FALSE(node->getCreateNode(QStringLiteral("CHECKSUMS"), QString())->isBool(QStringLiteral("MD5"), true));
    }
    // A second window on the same node has to pick up the stored choice, for the automatic start
    // and for the button alike.
    WinProperties w;
    w.setup(node, false);
    w.set_file(QFileInfo(path));
    EXPECT_FALSE(w.is_calculating());
    w.on_calc_all();
    EXPECT_FALSE(w.is_calculating());
}

TEST_F(Properties, CopyAllAlignsTheEnabledNames)
{
    const QString path = makeFile(QStringLiteral("a.bin"), 1000);
    const QFileInfo fi(path);
    // The size uses decimal units and a dot between thousands, so 1000 bytes read as 1.00 KB and
    // 1.000 bytes.
    const QString head = fi.absoluteFilePath() + QStringLiteral("\n1.00 KB - 1.000 bytes\n")
                         + fi.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm")) + QLatin1Char('\n');
    {
        WinProperties w;
        w.setup(node, false);
        w.set_file(fi);
        ASSERT_TRUE(orvtest::processUntil([&]() { return done(w); }));
        EXPECT_EQ(w.copy_all_text(), head + QStringLiteral("MD5: ") + tool("md5sum", path) + QLatin1Char('\n'));
    }
    enableAll();
    WinProperties w;
    w.setup(node, false);
    w.set_file(fi);
    // during the calculation only the file lines
    if (w.is_calculating()) {
        EXPECT_EQ(w.copy_all_text(), head);
    }
    ASSERT_TRUE(orvtest::processUntil([&]() { return done(w); }));
    QCoreApplication::processEvents();
    // Names are padded on the left to the longest enabled one: SHA256 has six characters, so MD5
    // gets three spaces and SHA1 two. With MD5 alone, as above, there is no padding.
    EXPECT_EQ(w.copy_all_text(), head + QStringLiteral("   MD5: ") + tool("md5sum", path) + QStringLiteral("\n  SHA1: ")
                                     + tool("sha1sum", path) + QStringLiteral("\nSHA256: ") + tool("sha256sum", path)
                                     + QLatin1Char('\n'));
    // a folder copies nothing
    w.set_file(QFileInfo(files.path()));
    EXPECT_TRUE(w.copy_all_text().isEmpty());
}

TEST_F(Properties, PressingCalculateDuringARunCancelsIt)
{
    enableAll();
    const QString big = files.filePath(QStringLiteral("big.bin"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // resize sets the length without writing the data, which gives a long run cheaply. At 600
        // MB the file is also over the automatic limit, so the first on_calc_all starts the run
        // and the second cancels it.
        ASSERT_TRUE(f.resize(600LL * 1000 * 1000));
    }
    WinProperties w;
    w.setup(node, false);
    w.set_file(QFileInfo(big));
    w.on_calc_all();
    ASSERT_TRUE(w.is_calculating());
    EXPECT_FALSE(w.progressBar->isHidden());
    w.on_calc_all();
    EXPECT_FALSE(w.is_calculating());
    EXPECT_TRUE(w.progressBar->isHidden());
    // The workers may still be busy after the cancel, so their checksums are read only once they
    // have stopped. The event pass that follows would let a late result reach the fields and be
    // caught.
    ASSERT_TRUE(orvtest::processUntil([&]() { return done(w); }));
    QCoreApplication::processEvents();
    // cancelled while hashing, or stopped before it began: no digest either way
    for (const auto& t : w.threads)
        EXPECT_TRUE(t->checkSum.get_checksum().isEmpty() || t->checkSum.is_cancelled())
            << t->checkSum.algo_as_string().toStdString();
    EXPECT_TRUE(w.editMd5->text().isEmpty());
    EXPECT_TRUE(w.editSha256->text().isEmpty());
}

TEST_F(Properties, ClosingMidDigestStopsTheWorkersAndFreesTheWindow)
{
    enableAll();
    const QString big = files.filePath(QStringLiteral("big.bin"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(2000LL * 1000 * 1000));
    }
    // Allocated on the heap because the window is expected to delete itself after close; QPointer
    // turns null when that happens.
    QPointer<WinProperties> w = new WinProperties();
    w->setup(node, true);
    w->set_file(QFileInfo(big));
    w->show();
    w->on_calc_all();
    ASSERT_TRUE(w->is_calculating());
    // The copied shared pointers keep the worker objects alive after the window is gone, so their
    // state can still be read.
    std::vector<std::shared_ptr<ThreadCalc>> threads = w->threads;
    // Waiting for progress makes sure that the close hits a digest already under way, not one yet
    // to begin.
    ASSERT_TRUE(orvtest::processUntil([&]() { return threads[0]->percent.load() > 0; }));
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(w->close());
    ASSERT_TRUE(orvtest::processUntil([&]() {
        // processEvents does not handle deferred deletions by itself, so they are sent explicitly;
        // otherwise the pointer might never turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }));
    // the workers end at their next block, long before 2 GB are read
    ASSERT_TRUE(orvtest::processUntil(
        [&]() { return !threads[0]->busy.load() && !threads[1]->busy.load() && !threads[2]->busy.load(); }));
    QCoreApplication::processEvents();
    EXPECT_LT(timer.elapsed(), 20000);
    for (const auto& t : threads)
        EXPECT_TRUE(t->checkSum.get_checksum().isEmpty() || t->checkSum.is_cancelled())
            << t->checkSum.algo_as_string().toStdString();
}

} // namespace

// A pipe is shown but never digested: its open would hold a worker until a writer comes.
TEST_F(Properties, APipeStartsNoChecksum)
{
    enableAll();
    const QString fifo = files.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    WinProperties w;
    w.setup(node, false);
    w.set_file(QFileInfo(fifo));
    EXPECT_FALSE(w.is_calculating());
    w.on_calc_all();
    EXPECT_FALSE(w.is_calculating());
    EXPECT_EQ(w.editPath->text(), fifo);
    // a worker stuck in the open is let go by a writer, so a failure here does not hang the test
    ASSERT_TRUE(orvtest::processUntil([&]() {
        // On Linux, opening a pipe for reading and writing succeeds without a peer and counts as a
        // writer, which releases a reader blocked in its open. Closing it again gives that reader
        // end of file.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        return done(w);
    }));
    // A worker released that way could finish with the digest of empty input, which would show up
    // here.
    for (const auto& t : w.threads)
        EXPECT_TRUE(t->checkSum.get_checksum().isEmpty()) << t->checkSum.algo_as_string().toStdString();
}
