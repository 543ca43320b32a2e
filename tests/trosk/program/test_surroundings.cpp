// Starts in odd surroundings: lock files that no running copy holds, a display that cannot be reached.
// Only a running copy refuses a start, and a start that ends early writes nothing.
#include "common/ProcessUntil.h"
#include "common/RunProgram.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString WINDOW_SHOWN_LINE = QStringLiteral("TROSKAR-TEST-HOOK: main window shown");

class Surroundings : public orvtest::ProgramSandboxTest
{
protected:
    Surroundings() : ProgramSandboxTest(QStringLiteral(TROSKAR_EXE)) {}

    QString runtime() const { return tmp.filePath(QStringLiteral("runtime")); }

    // the files of the single-instance guard of the key "trosk" in the runtime folder
    QStringList guardFiles() const
    {
        const QString userKey = QStringLiteral("trosk@uid") + QString::number(::getuid());
        QStringList paths;
        for (const char* suffix : {"_sharedmemKey", "_memLockKey"}) {
            const QByteArray hash =
                QCryptographicHash::hash((userKey + QLatin1String(suffix)).toUtf8(), QCryptographicHash::Sha1);
            paths << QDir(runtime()).filePath(QString::fromLatin1(hash.toHex()));
        }
        return paths;
    }

    // every file below the data folder, folders left out
    QStringList dataFiles() const
    {
        QStringList files;
        QDirIterator it(tmp.filePath(QStringLiteral("data")), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }
};

bool writeLockBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

// What a crash, a full disk or a hostile hand may leave where the locks live never refuses a start: one
// leftover the start claims the key over and one it runs unguarded beside (the guard's own table,
// RunGuardTest.LeftoversInPlaceOfTheLockFilesNeverRefuse, holds every kind of leftover).
TEST_F(Surroundings, OnlyARunningCopyRefusesAStart)
{
    const QString oldLock = QDir(runtime()).filePath(QStringLiteral("troskar-trosk.lock"));
    const struct
    {
        const char* name;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"empty, two hours old",
         [](const QString& p) {
             QFile f(p);
             return writeLockBytes(p, QByteArray()) && f.open(QIODevice::ReadWrite)
                    && f.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime);
         }},
        {"a FIFO", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
    };
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(runtime()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(runtime()));
        ASSERT_TRUE(QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QStringList paths = guardFiles() << oldLock;
        for (const QString& path : paths)
            ASSERT_TRUE(c.make(path)) << path.toStdString();
        for (int round = 0; round < 2; ++round) {
            auto p = start(e);
            int code = -2;
            const QString out = finish(*p, &code);
            EXPECT_EQ(code, 0) << out.toStdString();
            EXPECT_TRUE(out.contains(WINDOW_SHOWN_LINE)) << out.toStdString();
            EXPECT_FALSE(out.contains(QStringLiteral("ONE-INSTANCE-ONLY!"))) << out.toStdString();
        }
    }
}

// A display that is named but cannot be reached, or none at all: the start says so, ends with 1 and
// writes nothing.
TEST_F(Surroundings, AStartWithoutAUsableDisplayEndsWithOneAndWritesNothing)
{
    // an X display number no server of this machine uses
    int free = 9975;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free))
           || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(free)))
        ++free;
    const QString display = QStringLiteral(":%1").arg(free);
    const struct
    {
        QString display;
        QString wayland;
        QString told;
    } cases[] = {
        {display, QString(), QStringLiteral("the X display DISPLAY=%1 cannot be reached").arg(display)},
        {QString(), QStringLiteral("wayland-9"),
         QStringLiteral("the Wayland display WAYLAND_DISPLAY=wayland-9 cannot be reached")},
        {QString(), QString(), QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        QProcessEnvironment e = env();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            e.remove(QString::fromLatin1(name));
        if (!c.display.isEmpty())
            e.insert(QStringLiteral("DISPLAY"), c.display);
        if (!c.wayland.isEmpty())
            e.insert(QStringLiteral("WAYLAND_DISPLAY"), c.wayland);
        e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
        QProcess p;
        p.setProcessEnvironment(e);
        p.setWorkingDirectory(tmp.path());
        p.start(QStringLiteral(TROSKAR_EXE), {QStringLiteral("app")});
        ASSERT_TRUE(p.waitForStarted(30000));
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("a desktop session is needed: ") + c.told)) << err.toStdString();
        EXPECT_EQ(dataFiles(), QStringList());
    }
}

namespace {

// every file of a folder with its bytes
std::map<QString, QByteArray> bytesOfFolder(const QDir& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(folder.filePath(name));
        files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<not a readable file>");
    }
    return files;
}

} // namespace

// The start's box names the copy that now holds a damaged file's bytes; where the copy could not be
// made (a read-only folder) it says so, and nothing is written over the damaged files, the
// configuration included. Root may write into a read-only folder: that row runs as another user
// (the test "unprivileged.test_trosk_program").
TEST_F(Surroundings, TheDamagedFilesBoxNamesWhatHoldsTheBytes)
{
    const QByteArray webPage("<html><body><p>Apply</p></body></html>");
    const QByteArray garbage("<damaged, no list at all");
    const QByteArray notAConfiguration("<Other><troskar/></Other>");
    const char* const lists[] = {"lang.xml", "trosk-bookmarks.bin", "trosk-apps.bin"};
    const QString data = tmp.filePath(QStringLiteral("data/orvane/troskar"));
    const struct
    {
        const char* name;
        bool readOnly;
    } cases[] = {{"moved aside", false}, {"folder read-only", true}};
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readOnly && ::geteuid() == 0) {
            std::printf("row '%s' runs as another user only\n", c.name);
            continue;
        }
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(tmp.filePath(QStringLiteral("data"))).removeRecursively();
        {
            int code = -2;
            auto first = start(e);
            const QString out = finish(*first, &code);
            ASSERT_EQ(code, 0) << out.toStdString();
        }
        const QDir folder(data);
        ASSERT_TRUE(writeLockBytes(folder.filePath(QStringLiteral("lang.xml")), webPage));
        ASSERT_TRUE(writeLockBytes(folder.filePath(QStringLiteral("trosk-bookmarks.bin")), garbage));
        ASSERT_TRUE(writeLockBytes(folder.filePath(QStringLiteral("trosk-apps.bin")), garbage));
        if (c.readOnly) {
            ASSERT_TRUE(writeLockBytes(folder.filePath(QStringLiteral("troskar-config.xml")), notAConfiguration));
            ASSERT_TRUE(QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner));
        }
        const std::map<QString, QByteArray> before = bytesOfFolder(folder);

        auto p = start(e);
        int code = -2;
        const QString out = finish(*p, &code);
        EXPECT_EQ(code, 0) << out.toStdString();
        EXPECT_TRUE(out.contains(WINDOW_SHOWN_LINE)) << out.toStdString();
        QStringList named;
        for (const char* name : lists)
            named << folder.filePath(QString::fromLatin1(name) + (c.readOnly ? "" : ".bad"));
        const QString head =
            c.readOnly
                ? QStringLiteral("These files could not be read and could not be moved aside; they are left as "
                                 "they are, defaults are used instead, and nothing is saved to them in this run:")
                : QStringLiteral("These files could not be read and were kept aside under these names; defaults "
                                 "are used instead:");
        EXPECT_TRUE(out.contains(QStringLiteral("box text '") + head + QLatin1Char('\n') + named.join(QLatin1Char('\n'))
                                 + QLatin1Char('\'')))
            << out.toStdString();
        EXPECT_EQ(out.count(QStringLiteral("closing dialog 'Damaged files'")), 1) << out.toStdString();
        if (c.readOnly) {
            EXPECT_TRUE(out.contains(QStringLiteral("box text 'The configuration file could not be used and could not "
                                                    "be moved aside; it is left as it is. The default configuration "
                                                    "is used, and the settings of this run will not be saved.\n\n")
                                     + folder.filePath(QStringLiteral("troskar-config.xml"))))
                << out.toStdString();
            // every file as it was, nothing added
            EXPECT_EQ(bytesOfFolder(folder), before);
        } else {
            // the copies hold the bytes the damaged files had
            const QByteArray had[] = {webPage, garbage, garbage};
            for (int i = 0; i < 3; ++i) {
                QFile copy(named.at(i));
                ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << named.at(i).toStdString();
                EXPECT_EQ(copy.readAll(), had[i]);
            }
        }
    }
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A file named with --cfg that cannot be used ends the start; a start from the desktop reads why in a
// box, and the file is left as it was.
TEST_F(Surroundings, AConfigurationNamedWithCfgThatCannotBeUsedIsToldInABox)
{
    const QString damaged = tmp.filePath(QStringLiteral("damaged.xml"));
    ASSERT_TRUE(writeLockBytes(damaged, QByteArray("<Other/>")));
    const QString folder = tmp.filePath(QStringLiteral("a-folder.xml"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = tmp.filePath(QStringLiteral("a-fifo.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString cannotBeUsed = QStringLiteral("The configuration file named with --cfg cannot be used; it is left as "
                                                "it is and the program ends.\n\n");
    const struct
    {
        QString named;
        QString told;
    } cases[] = {
        {QString(), QStringLiteral("The option --cfg names no configuration file; the program ends.")},
        {damaged, cannotBeUsed + QLatin1Char('\'') + damaged + QStringLiteral("' is not a configuration file")},
        {folder, cannotBeUsed + QLatin1Char('\'') + folder + QStringLiteral("' is not a file")},
        {fifo, cannotBeUsed + QLatin1Char('\'') + fifo + QStringLiteral("' is not a file")},
    };
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        auto p = start(e, {QStringLiteral("app"), QStringLiteral("--cfg"), c.named});
        int code = -2;
        const QString out = finish(*p, &code);
        EXPECT_EQ(code, 2) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("box text '") + c.told)) << out.toStdString();
        EXPECT_FALSE(out.contains(WINDOW_SHOWN_LINE)) << out.toStdString();
    }
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<Other/>"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(dataFiles(), QStringList());
}
