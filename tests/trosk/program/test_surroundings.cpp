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
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QLibraryInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>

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
    Surroundings() : ProgramSandboxTest(orvtest::besideTest(TROSKAR_EXE)) {}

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

namespace {

// A virtual X server with one screen, on a display number it picks itself; not running when Xvfb is missing.
class VirtualX
{
public:
    VirtualX()
    {
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("320x240x24")});
        if (!m_server.waitForStarted(30000))
            return;
        QByteArray line;
        while (!line.contains('\n') && m_server.state() == QProcess::Running && m_server.waitForReadyRead(30000))
            line += m_server.readAllStandardOutput();
        bool ok = false;
        const int number = line.trimmed().toInt(&ok);
        if (ok)
            m_display = QStringLiteral(":%1").arg(number);
    }
    ~VirtualX()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(10000))
            m_server.kill();
        m_server.waitForFinished(10000);
    }
    // ":N", or empty when no server runs
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// Qt's own platform plugins hold one for Wayland
bool qtHasWaylandPlugin()
{
    return !QDir(QLibraryInfo::location(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"))
                .entryList({QStringLiteral("libqwayland*")}, QDir::Files)
                .isEmpty();
}

} // namespace

// A start that cannot open its window says truly why, ends with 1 within a bound and writes nothing:
// no display at all, a display that cannot be reached, a screen the server does not have, a platform
// Qt does not have, a display that never answers. A platform that needs no display is not held up by
// a display that never answers.
TEST_F(Surroundings, AStartWithoutAUsableDisplayEndsWithOneAndWritesNothing)
{
    // an X display number no server of this machine uses
    int free = 9975;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free))
           || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(free)))
        ++free;
    const QString display = QStringLiteral(":%1").arg(free);
    const VirtualX server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    const QString x = server.display();
    // an X display over TCP whose server takes the connection and never answers
    QTcpServer silent;
    int port = 6100;
    while (port < 6400 && !silent.listen(QHostAddress::LocalHost, quint16(port)))
        ++port;
    ASSERT_TRUE(silent.isListening());
    const QString silentDisplay = QStringLiteral("127.0.0.1:%1").arg(port - 6000);
    const QString wayland = qtHasWaylandPlugin() ? QStringLiteral("WAYLAND_DISPLAY is not set")
                                                 : QStringLiteral("Qt has no platform plugin 'wayland'");
    const QString unset = QStringLiteral("<unset>");
    const QString empty = QStringLiteral("<empty>");
    const struct
    {
        QString display;
        QString wayland;
        QString platform;
        QString told; // empty: the start opens its window
    } cases[] = {
        {unset, unset, unset, QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set")},
        {empty, empty, empty, QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set")},
        {display, unset, unset, QStringLiteral("the X display DISPLAY=%1 cannot be reached").arg(display)},
        {unset, QStringLiteral("wayland-9"), unset,
         QStringLiteral("the Wayland display WAYLAND_DISPLAY=wayland-9 cannot be reached")},
        {x + QStringLiteral(".5"), unset, unset, QStringLiteral("the X display DISPLAY=%1.5 has no screen 5").arg(x)},
        {x + QStringLiteral(".5"), unset, QStringLiteral("xcb"),
         QStringLiteral("the X display DISPLAY=%1.5 has no screen 5; the platform asked for is 'xcb'").arg(x)},
        {x, unset, QStringLiteral("bogus"),
         QStringLiteral("Qt has no platform plugin 'bogus'; the platform asked for is 'bogus'")},
        {x, unset, QStringLiteral("wayland"), wayland + QStringLiteral("; the platform asked for is 'wayland'")},
        {display, unset, QStringLiteral("bogus;xcb"),
         QStringLiteral("Qt has no platform plugin 'bogus'; the X display DISPLAY=%1 cannot be reached; the platform "
                        "asked for is 'bogus;xcb'")
             .arg(display)},
        {silentDisplay, unset, unset, QStringLiteral("the X display DISPLAY=%1 does not answer").arg(silentDisplay)},
        {silentDisplay, unset, QStringLiteral("offscreen"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("DISPLAY=%1 WAYLAND_DISPLAY=%2 QT_QPA_PLATFORM=%3")
                         .arg(c.display, c.wayland, c.platform)
                         .toStdString());
        QDir(tmp.path()).removeRecursively();
        ASSERT_TRUE(orvtest::makePrivateHome(tmp.path()));
        QProcessEnvironment e = env();
        for (const char* name : {"XDG_SESSION_TYPE", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            e.remove(QString::fromLatin1(name));
        const std::pair<const char*, QString> values[] = {
            {"DISPLAY", c.display}, {"WAYLAND_DISPLAY", c.wayland}, {"QT_QPA_PLATFORM", c.platform}};
        for (const auto& v : values) {
            if (v.second != unset)
                e.insert(QString::fromLatin1(v.first), v.second == empty ? QString() : v.second);
        }
        e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
        QElapsedTimer clock;
        clock.start();
        auto p = start(e);
        int code = -2;
        const QString out = finish(*p, &code);
        // a probe is given a few seconds; twice that and the start of the program are the bound
        EXPECT_LT(clock.elapsed(), 40000) << out.toStdString();
        if (c.told.isEmpty()) {
            EXPECT_EQ(code, 0) << out.toStdString();
            EXPECT_TRUE(out.contains(WINDOW_SHOWN_LINE)) << out.toStdString();
            continue;
        }
        EXPECT_EQ(code, 1) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("a desktop session is needed: ") + c.told + QStringLiteral(".\n")))
            << out.toStdString();
        EXPECT_FALSE(out.contains(WINDOW_SHOWN_LINE)) << out.toStdString();
        QStringList written;
        QDirIterator it(tmp.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            written << it.next();
        EXPECT_EQ(written, QStringList());
    }
}

// Help asked for on the console needs no display: without one it is printed on standard output and
// the start ends with 20, also while a copy runs (a request for help starts no copy of its own).
TEST_F(Surroundings, HelpOnTheConsoleNeedsNoDisplay)
{
    const struct
    {
        const char* argument;
        bool copyRuns;
    } rows[] = {{"--HELP", false}, {"--help", true}};
    int round = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.argument);
        std::unique_ptr<QProcess> copy;
        const QString quitFile = tmp.filePath(QStringLiteral("quit-now-%1").arg(++round));
        if (row.copyRuns) {
            QProcessEnvironment e = env();
            e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), quitFile);
            copy = start(e);
            QString copyOut;
            ASSERT_TRUE(readUntil(*copy, copyOut, WINDOW_SHOWN_LINE)) << copyOut.toStdString();
        }
        QProcessEnvironment e = env();
        for (const char* name : {"XDG_SESSION_TYPE", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            e.remove(QString::fromLatin1(name));
        e.insert(QStringLiteral("CONSOLEONLY"), QStringLiteral("1"));
        QProcess help;
        help.setProcessEnvironment(e);
        help.setWorkingDirectory(tmp.path());
        help.start(program, {QString::fromLatin1(row.argument)});
        ASSERT_TRUE(help.waitForStarted(30000));
        EXPECT_TRUE(help.waitForFinished(120000));
        const QString out = QString::fromUtf8(help.readAllStandardOutput());
        const QString err = QString::fromUtf8(help.readAllStandardError());
        EXPECT_EQ(help.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(help.exitCode(), 20) << out.toStdString() << err.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("XRuntime - based on Orvane\n"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("main method: app"))) << out.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("a desktop session is needed"))) << err.toStdString();
        EXPECT_FALSE((out + err).contains(QStringLiteral("ONE-INSTANCE-ONLY!"))) << (out + err).toStdString();
        if (copy) {
            QFile(quitFile).open(QIODevice::WriteOnly);
            int code = -2;
            const QString copyOut = finish(*copy, &code);
            EXPECT_EQ(code, 0) << copyOut.toStdString();
        }
    }
}

namespace {

// Destroys a window of the X display ":N" as another client does (XDestroyWindow), in the X
// protocol's own words over the display's local socket; whether the server took the request.
bool destroyXWindow(const QString& display, quint32 window)
{
    QLocalSocket x;
    x.connectToServer(QStringLiteral("/tmp/.X11-unix/X%1").arg(display.mid(1)));
    if (!x.waitForConnected(10000))
        return false;
    // the connection's set-up: little-endian, protocol 11.0, no authorisation
    const char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    x.write(setup, sizeof setup);
    QByteArray reply;
    while (reply.size() < 8 && x.waitForReadyRead(10000))
        reply += x.readAll();
    if (reply.size() < 8 || reply.at(0) != char(1))
        return false;
    const int length = 8 + 4 * (static_cast<unsigned char>(reply[6]) | static_cast<unsigned char>(reply[7]) << 8);
    while (reply.size() < length && x.waitForReadyRead(10000))
        reply += x.readAll();
    // DestroyWindow (4), then GetInputFocus (43): its reply tells that the first was handled
    const char request[12] = {4,
                              0,
                              2,
                              0,
                              static_cast<char>(window & 0xff),
                              static_cast<char>(window >> 8 & 0xff),
                              static_cast<char>(window >> 16 & 0xff),
                              static_cast<char>(window >> 24 & 0xff),
                              43,
                              0,
                              1,
                              0};
    x.write(request, sizeof request);
    QByteArray answer;
    while (answer.size() < 32 && x.waitForReadyRead(10000))
        answer += x.readAll();
    return answer.size() >= 32 && answer.at(0) == char(1);
}

} // namespace

// A main window that another X client destroys ends the run as a close does: saved, the process
// gone, and the next start opens its window.
TEST_F(Surroundings, AMainWindowDestroyedByAnotherClientEndsTheRunSaved)
{
    const VirtualX server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("DISPLAY"), server.display());
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // xkbcommon reads key names with a bounded strndup that strict string checks take for an overflow
    e.insert(QStringLiteral("ASAN_OPTIONS"),
             e.value(QStringLiteral("ASAN_OPTIONS"))
                 .replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0")));
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), tmp.filePath(QStringLiteral("never-made")));
    auto p = start(e);
    QString out;
    ASSERT_TRUE(readUntil(*p, out, QStringLiteral("TROSKAR-TEST-HOOK: main window id "))) << out.toStdString();
    // the whole line
    const QRegularExpression idLine(QStringLiteral("main window id (\\d+)\\r?\\n"));
    QRegularExpressionMatch m = idLine.match(out);
    while (!m.hasMatch() && p->state() == QProcess::Running && p->waitForReadyRead(30000)) {
        out += QString::fromLocal8Bit(p->readAll());
        m = idLine.match(out);
    }
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    const QDateTime before = QFileInfo(configFile()).lastModified();
    ASSERT_TRUE(destroyXWindow(server.display(), m.captured(1).toUInt())) << out.toStdString();
    int code = -2;
    out += finish(*p, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("was destroyed from outside"))) << out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(configFile()));
    EXPECT_NE(QFileInfo(configFile()).lastModified(), before) << "the session is saved";

    QProcessEnvironment again = env();
    again.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    auto next = start(again);
    const QString nextOut = finish(*next, &code);
    EXPECT_EQ(code, 0) << nextOut.toStdString();
    EXPECT_TRUE(nextOut.contains(WINDOW_SHOWN_LINE)) << nextOut.toStdString();
    EXPECT_FALSE(nextOut.contains(QStringLiteral("ONE-INSTANCE-ONLY!"))) << nextOut.toStdString();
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
        {folder,
         cannotBeUsed + QLatin1Char('\'') + folder + QStringLiteral("' cannot be read: it is a folder, not a file")},
        {fifo, cannotBeUsed + QLatin1Char('\'') + fifo + QStringLiteral("' cannot be read: it is a FIFO, not a file")},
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

namespace {

// What stands at a path, as lstat sees it: kind, link text, mode and bytes.
QString describeEntry(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0)
        return QStringLiteral("<nothing>");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFileInfo(path).symLinkTarget();
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("FIFO");
    const QString mode = QString::number(st.st_mode & 07777, 8);
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("other ") + mode;
    // read with the owner's rights given back for a moment
    ::chmod(name.constData(), 0600);
    QFile f(path);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    ::chmod(name.constData(), st.st_mode & 07777);
    return QStringLiteral("file ") + mode + QLatin1Char(' ') + QString::fromUtf8(bytes.toHex());
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Every stored file, and the data folder, follows one rule: what cannot be opened, or is no file (a
// dangling link, a link loop, a FIFO), is told with the system's reason or what stands there, left as it
// was, not written over and not kept aside. Root reads files without read permission: those rows run as
// another user (the test "unprivileged.test_trosk_program").
TEST_F(Surroundings, AStoredFileThatCannotBeReadIsToldAndLeftAsItIs)
{
    const QString data = tmp.filePath(QStringLiteral("data/orvane/troskar"));
    QProcessEnvironment e = env();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("100"));
    {
        int code = -2;
        auto first = start(e);
        const QString out = finish(*first, &code);
        ASSERT_EQ(code, 0) << out.toStdString();
    }
    // the files as the first start left them, put back after each row
    std::map<QString, QByteArray> baseline;
    for (const QString& name : namesIn(data)) {
        QFile f(QDir(data).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            baseline[name] = f.readAll();
    }
    const bool root = ::geteuid() == 0;
    const QString configHead =
        QStringLiteral("box text 'The configuration file could not be read; it is left as it is. The default "
                       "configuration is used, and the settings of this run will not be saved.\n\n");
    const QString listHead =
        QStringLiteral("box text 'These files could not be read and are left as they are; defaults are used instead, "
                       "and nothing is saved to them in this run:\n");
    const struct
    {
        const char* name;
        bool needsUser; // only a user other than root is refused
        std::function<bool(const QString&)> make;
        QString reason;
    } kinds[] = {
        {"no read permission", true,
         [](const QString& p) {
             return writeLockBytes(p, QByteArray("stored bytes\n"))
                    && ::chmod(QFile::encodeName(p).constData(), 0) == 0;
         },
         QStringLiteral("Permission denied")},
        {"dangling link", false, [](const QString& p) { return QFile::link(QStringLiteral("gone-away"), p); },
         QStringLiteral("it is a link to 'gone-away', which does not exist")},
        {"link loop", false, [](const QString& p) { return QFile::link(QFileInfo(p).fileName(), p); },
         QStringLiteral("it is a link that leads round in a loop")},
        {"FIFO", false, [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         QStringLiteral("it is a FIFO, not a file")},
    };
    for (const char* file : {"troskar-config.xml", "trosk-bookmarks.bin", "trosk-apps.bin", "lang.xml"}) {
        const QString path = QDir(data).filePath(QString::fromLatin1(file));
        const bool config = QString::fromLatin1(file) == QLatin1String("troskar-config.xml");
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(file) + ", " + kind.name);
            if (kind.needsUser && root) {
                std::printf("row '%s, %s' runs as another user only\n", file, kind.name);
                continue;
            }
            QFile stored(path);
            stored.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(path);
            ASSERT_TRUE(kind.make(path));
            const QString before = describeEntry(path);
            const QStringList namesBefore = namesIn(data);

            auto p = start(e);
            int code = -2;
            const QString out = finish(*p, &code);
            EXPECT_EQ(code, 0) << out.toStdString();
            EXPECT_TRUE(out.contains(WINDOW_SHOWN_LINE)) << out.toStdString();
            const QString told = config ? configHead + path + QLatin1Char('\n') + kind.reason + QLatin1Char('\'')
                                        : listHead + path + QStringLiteral(" (") + kind.reason + QStringLiteral(")'");
            EXPECT_TRUE(out.contains(told)) << out.toStdString();
            if (!config) {
                EXPECT_TRUE(out.contains(QStringLiteral("closing dialog 'Files not read'"))) << out.toStdString();
            }
            // left as it was, nothing kept aside
            EXPECT_EQ(describeEntry(path), before);
            EXPECT_EQ(namesIn(data), namesBefore);
            stored.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(path);
            if (baseline.count(QString::fromLatin1(file))) {
                ASSERT_TRUE(writeLockBytes(path, baseline[QString::fromLatin1(file)]));
            }
        }
    }
    // the data folder itself cannot be searched: every file in it is told with the system's reason
    if (root) {
        std::printf("the row of the data folder runs as another user only\n");
        return;
    }
    const QStringList names = namesIn(data);
    std::map<QString, QString> before;
    for (const QString& name : names)
        before[name] = describeEntry(QDir(data).filePath(name));
    ASSERT_TRUE(QFile::setPermissions(data, QFileDevice::Permissions()));
    auto p = start(e);
    int code = -2;
    const QString out = finish(*p, &code);
    ASSERT_TRUE(QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(configHead + QDir(data).filePath(QStringLiteral("troskar-config.xml"))
                             + QStringLiteral("\nPermission denied'")))
        << out.toStdString();
    QStringList lines;
    for (const char* file : {"lang.xml", "trosk-bookmarks.bin", "trosk-apps.bin"})
        lines << QDir(data).filePath(QString::fromLatin1(file)) + QStringLiteral(" (Permission denied)");
    for (const QString& line : lines)
        EXPECT_TRUE(out.contains(line)) << line.toStdString() << "\n" << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("could not be saved"))) << out.toStdString();
    EXPECT_EQ(namesIn(data), names);
    for (const QString& name : names)
        EXPECT_EQ(describeEntry(QDir(data).filePath(name)), before[name]) << name.toStdString();
}
