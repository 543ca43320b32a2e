/*
 * Checks the file hashing of CheckSum against two outside references, the coreutils sum programs
 * and QCryptographicHash. Most cases write a small file into a temporary folder, hash it through
 * calc(run, percent) and compare the result with a fixed digest or with the static
 * get_checksum(path, algo). The run flag is both the permission to work and the sign of the end: a
 * case stores true before calc, and calc leaves it false, so it has to be stored again before the
 * next calc on the same flag. percent ends at 100 after a full run and at -1 after a cancel.
 */
#include <orv/CheckSum.h>

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using orv::CheckSum;
using orv::XAtomic;
using ALGO = CheckSum::ALGO;
using ERR = CheckSum::ERR;

using orvtest::writeFile;

namespace {

// The product repeats every 256 bytes, and the added i >> 9 shifts the pattern every 512 bytes:
// byte 0 is 0, byte 512 is 1 and byte 65536 is 128. Neighbouring 64 KiB blocks therefore differ,
// and a block that is skipped, read twice or swapped with its neighbour changes the digest.
QByteArray patterned(qint64 n)
{
    QByteArray a(int(n), '\0');
    for (int i = 0; i < a.size(); ++i)
        a[i] = char((unsigned(i) * 7919u + (unsigned(i) >> 9)) & 0xFFu);
    return a;
}


// The upper-case hex digest printed by one of the coreutils sum programs.
QString toolSum(const QString& program, const QString& path)
{
    QProcess p;
    p.start(program, {path});
    // waitForFinished also returns false when the program could not be started. The text returned
    // then is no hex digest, so the comparison in the calling test fails instead of passing by
    // accident.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString("tool failed");
    // The programs print the digest, blanks and then the path, so the first field is the digest.
    // It comes in lower case, while toString gives upper case.
    return QString::fromLatin1(p.readAllStandardOutput()).section(' ', 0, 0).toUpper();
}

} // namespace

TEST(CheckSum, MatchesCoreutilsOnBlockBoundaries)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Algo
    {
        ALGO algo;
        const char* tool;
    };
    const Algo algos[] = {{ALGO::MD5, "md5sum"}, {ALGO::SHA1, "sha1sum"}, {ALGO::SHA256, "sha256sum"}};
    // Empty, a single byte, exactly 65536, one byte more, and 3000001, which is 45 times 65536
    // plus a rest of 50881 bytes.
    for (qint64 n : {0LL, 1LL, 65536LL, 65537LL, 3000001LL}) {
        const QString path = writeFile(dir, QString("f%1.bin").arg(n), patterned(n));
        ASSERT_FALSE(path.isEmpty());
        for (const Algo& a : algos) {
            const QString expected = toolSum(a.tool, path);
            CheckSum sum(QFileInfo(path), a.algo);
            // Both are made anew for each algorithm because calc leaves run false, and a calc that
            // finds it false counts as cancelled.
            XAtomic<bool> run(true);
            XAtomic<int> percent(0);
            sum.calc(run, percent);
            EXPECT_EQ(sum.get_error(), ERR::NO_ERROR) << n << " " << a.tool;
            EXPECT_EQ(sum.toString(false), expected) << n << " " << a.tool;
            EXPECT_EQ(percent.load(), 100);
            EXPECT_FALSE(run.load());
            EXPECT_EQ(CheckSum::get_checksum(path, a.algo).toString(false), expected) << n << " " << a.tool;
        }
    }
}

TEST(CheckSum, CalcTwiceGivesSameResult)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "a.bin", patterned(70000));
    CheckSum sum(QFileInfo(path), ALGO::SHA256);
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);
    sum.calc(run, percent);
    const QString first = sum.toString(false);
    // Without this the second calc would end as a cancel, since the first one left run false.
    run.store(true);
    sum.calc(run, percent);
    EXPECT_EQ(sum.toString(false), first);
    EXPECT_EQ(first, CheckSum::get_checksum(path, ALGO::SHA256).toString(false));
}

TEST(CheckSum, CancelFromAnotherThread)
{
    QTemporaryDir dir;
    // 2621440 bytes, forty times 65536, so that a good part of the file is still unread when
    // percent first moves.
    const QString path = writeFile(dir, "big.bin", patterned(65536 * 40));
    CheckSum::setDebug(true); // pauses after each tenth, so the cancel lands inside the loop
    CheckSum sum(QFileInfo(path), ALGO::MD5);
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);
    std::thread worker([&] { sum.calc(run, percent); });
    // A percent other than 0 shows that the worker is past the start of calc. Storing false
    // earlier would test the cancel before the start, which has its own case below.
    while (percent.load() == 0)
        std::this_thread::yield();
    run.store(false);
    // The join comes before the result is read, so that calc no longer works on sum at that time.
    worker.join();
    // The switch is static and would slow down the later cases in this process as well.
    CheckSum::setDebug(false);
    EXPECT_TRUE(sum.is_cancelled());
    EXPECT_EQ(percent.load(), -1);
    EXPECT_EQ(sum.toString(false), QString("err:CANCELLED"));
    EXPECT_FALSE(sum.isValid());
}

// a cancel that arrives before the worker has begun is kept: calc does not read the file
TEST(CheckSum, CancelBeforeTheStartIsKept)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "a.bin", patterned(70000));
    CheckSum sum(QFileInfo(path), ALGO::SHA1);
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);
    run.store(false); // the cancel, before the worker got to calc
    std::thread worker([&] { sum.calc(run, percent); });
    worker.join();
    EXPECT_TRUE(sum.is_cancelled());
    EXPECT_EQ(percent.load(), -1);
    EXPECT_FALSE(run.load());
    EXPECT_TRUE(sum.get_checksum().isEmpty());

    // armed again, the next run hashes the file
    sum.reset();
    // run belongs to the caller and is still false from the cancel, so resetting the object is not
    // enough for a new run.
    run.store(true);
    sum.calc(run, percent);
    EXPECT_EQ(sum.get_error(), ERR::NO_ERROR);
    EXPECT_EQ(percent.load(), 100);
    EXPECT_FALSE(run.load());
    EXPECT_EQ(sum.toString(false), CheckSum::get_checksum(path, ALGO::SHA1).toString(false));
}

TEST(CheckSum, TextForms)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "empty.bin", QByteArray());
    CheckSum sum(QFileInfo(path), ALGO::MD5);
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);
    sum.calc(run, percent);
    EXPECT_EQ(sum.toString(false), QString("D41D8CD98F00B204E9800998ECF8427E"));
    // Sixteen bytes as hex pairs have fifteen gaps between them.
    const QString blanks = sum.toString(true);
    EXPECT_EQ(blanks.count(' '), 15);
    EXPECT_TRUE(sum.toStringFull(false).startsWith("MD5 [16] = {D41D8CD98F00B204E9800998ECF8427E} in "));
    EXPECT_TRUE(sum.toStringFull(false).endsWith(" sec"));
    // Numbers outside the named values get a fixed text, so a bad cast still prints something
    // readable.
    EXPECT_EQ(CheckSum::algo_to_string(ALGO(7)), QString("unknown-algo"));
    EXPECT_EQ(CheckSum::err_to_string(ERR(9)), QString("unknown-err"));
}

TEST(CheckSum, FailuresAreReported)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.bin");

    CheckSum noAlgo;
    // The file is missing too, yet the error names the algorithm: that check decides first.
    noAlgo.set_file(QFileInfo(missing));
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);
    noAlgo.calc(run, percent);
    EXPECT_EQ(noAlgo.get_error(), ERR::ALGO_NO_DEFINED);
    EXPECT_FALSE(run.load());

    // The same missing file gives two answers. calc leaves the object at STILL_CALCULATING, while
    // the static get_checksum below reports FILE_NOT_EXIST, so callers of calc can't rely on that
    // code.
    CheckSum unmapped(QFileInfo(missing), ALGO::MD5);
    run.store(true);
    unmapped.calc(run, percent);
    EXPECT_EQ(unmapped.toString(false), QString("err:STILL_CALCULATING"));

    const CheckSum gone = CheckSum::get_checksum(missing, ALGO::SHA1);
    EXPECT_EQ(gone.get_error(), ERR::FILE_NOT_EXIST);
    EXPECT_EQ(gone.toString(false), QString("err:FILE_NOT_EXIST"));
    EXPECT_EQ(gone.get_failure(), QString("file-not-exists"));

    const CheckSum bad = CheckSum::get_checksum(missing, ALGO::NOT_DEFINED);
    EXPECT_EQ(bad.get_failure(), QString("ALGO-NOT-SUPPORTED"));
    EXPECT_FALSE(bad.isValid());
}

TEST(CheckSum, UnknownAlgoHashesAsMd5)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "abc.txt", "abc");
    CheckSum sum;
    // The number 7 keeps its unknown name, but the digest expected below is the MD5 of "abc".
    sum.set_algo(ALGO(7));
    sum.set_file(QFileInfo(path));
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);
    sum.calc(run, percent);
    EXPECT_EQ(sum.algo_as_string(), QString("unknown-algo"));
    EXPECT_EQ(sum.toString(false), QString("900150983CD24FB0D6963F7D28E17F72"));
}

TEST(CheckSum, RepointingAPendingObjectDropsItsHash)
{
    QTemporaryDir dir;
    const QString a = writeFile(dir, "a.txt", "abc");
    const QString b = writeFile(dir, "b.txt", "xyz");
    CheckSum sum(QFileInfo(a), ALGO::MD5);
    // The refusal also takes the algorithm away, so the calc below ends with ALGO_NO_DEFINED and
    // hashes neither a.txt nor b.txt.
    sum.set_file(QFileInfo(b)); // still pending: refused
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);
    sum.calc(run, percent);
    EXPECT_EQ(sum.get_error(), ERR::ALGO_NO_DEFINED);
    // after a finished calculation the object takes a new file
    CheckSum done(QFileInfo(a), ALGO::MD5);
    run.store(true);
    done.calc(run, percent);
    done.set_file(QFileInfo(b));
    run.store(true);
    done.calc(run, percent);
    EXPECT_EQ(done.toString(false), CheckSum::get_checksum(b, ALGO::MD5).toString(false));
}

// A file that reports no size is read to its end; a pipe is refused before anything opens it.
TEST(CheckSum, UnsizedFilesAreReadAndPipesRefused)
{
    QFile proc("/proc/version");
    ASSERT_TRUE(proc.open(QIODevice::ReadOnly));
    const QByteArray text = proc.readAll();
    ASSERT_FALSE(text.isEmpty());
    // procfs reports size 0 for a file that has text. A reader that trusted the size would return
    // the digest of empty input, which the comparison with Qt's hash of the real text would show.
    ASSERT_EQ(QFileInfo(proc.fileName()).size(), 0);
    CheckSum sum(QFileInfo(proc.fileName()), ALGO::SHA256);
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);
    sum.calc(run, percent);
    EXPECT_EQ(sum.get_error(), ERR::NO_ERROR);
    EXPECT_EQ(sum.get_checksum(), QCryptographicHash::hash(text, QCryptographicHash::Sha256));
    EXPECT_EQ(percent.load(), 100);
    EXPECT_FALSE(run.load());

    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a pipe for reading blocks until some process opens it for writing. Nobody does so
    // here at first, so calc has to refuse it by its file type.
    CheckSum pipe(QFileInfo(fifo), ALGO::MD5);
    run.store(true);
    std::thread worker([&] { pipe.calc(run, percent); });
    // a worker stuck in the open is let go by a writer, so a failure here does not hang the test
    for (int i = 0; i < 200 && run.load(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (i == 100) {
            // On Linux, opening a pipe with O_RDWR succeeds without waiting for another end, and
            // counts as the writer that a blocked reader waits for. It happens after about one
            // second, at the 101st sleep of 10 ms.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }
    const bool endedAlone = !run.load();
    // Done once more before the join, for a worker that reached its open only after the first
    // release was closed again.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
    worker.join();
    EXPECT_TRUE(endedAlone);
    EXPECT_EQ(pipe.get_error(), ERR::FILE_OPEN);
    EXPECT_TRUE(pipe.get_checksum().isEmpty());
}
