/*
 * Ends the program after fatal errors and turns source paths and exit codes into readable text.
 * exitApp() reports through the log and counts down before it shuts the logger down. The two
 * handlers for failed checks shut the logger down first and then write to stdout themselves, with
 * the place named by shortSourcePath(). These three functions do not return; they leave through
 * std::exit(1).
 */
#include <orv/ErrorHandling.h>
#include <orv/EnvTools.h>

#include <orv/Log.h>
#include <orv/Logger.h>

#include <QDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace orv {

namespace {

void sleepMs(unsigned int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

unsigned int fatalPauseMs()
{
    // The variable may set 0 to 60000 ms; anything else gives 5000.
    return envPauseMs(QStringLiteral("ORV_FATAL_PAUSE_MS"), 5000);
}

namespace {

// The path below the project folder the libraries were built from; empty when the path lies
// elsewhere. The compiler may name a source relative to the build folder (compiler caches do).
QString belowProjectFolder(const QString& path)
{
#if defined(ORV_PROJECT_SOURCE_DIR) && defined(ORV_PROJECT_BINARY_DIR)
    // The trailing slash makes the prefix test stop at a folder boundary: /work/app/ does not
    // match /work/app2/x.cpp.
    const QString source = QDir::cleanPath(QString::fromLocal8Bit(ORV_PROJECT_SOURCE_DIR)) + QLatin1Char('/');
    const QString build = QDir::cleanPath(QString::fromLocal8Bit(ORV_PROJECT_BINARY_DIR)) + QLatin1Char('/');
    QString absolute = path;
    if (QDir::isRelativePath(path)) {
        // With the build folder /work/app/build, "../base/x.cpp" becomes /work/app/base/x.cpp, and
        // then base/x.cpp once the source prefix is cut.
        absolute = QDir::cleanPath(build + path);
        // a bare name or a path that stays in the build folder is no project source
        if (build != source && absolute.startsWith(build))
            return QString();
    }
    absolute = QDir::cleanPath(absolute);
    if (absolute.startsWith(source))
        return absolute.mid(source.size());
#else
    Q_UNUSED(path);
#endif
    return QString();
}

} // namespace

QString shortSourcePath(const char* file)
{
    if (file == nullptr)
        return QString();
    QString path = QString::fromLocal8Bit(file);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString below = belowProjectFolder(path);
    if (!below.isEmpty()) {
        path = below;
    } else {
        // from the library folder on
        for (const char* root : {"/base/", "/lumex/", "/trosk/"}) {
            const int pos = path.lastIndexOf(QLatin1String(root));
            if (pos >= 0) {
                path = path.mid(pos + 1);
                break;
            }
        }
    }
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // Cuts the extension only if the dot lies in the file name and is not its first character;
    // .hidden and dir.d/name stay whole.
    if (dot > slash + 1)
        path.truncate(dot);
    return path;
}

QString exitOrvErrorCodeToString(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("everything OK");
    case 1:
        return QStringLiteral("general failure");
    case 2:
        return QStringLiteral("configuration problem");
    case 3:
        return QStringLiteral("mathematical problem");
    case 4:
        return QStringLiteral("file not found");
    case 5:
        return QStringLiteral("io problem");
    case 6:
        return QStringLiteral("argument problem (missing, range, ... ?)");
    case 7:
        return QStringLiteral("xml problem");
    case 8:
        return QStringLiteral("quit gui directly (debug mode)");
    case 9:
        return QStringLiteral("parsing problem");
    case 10:
        return QStringLiteral("checksum problem");
    case 30:
        return QStringLiteral("main helper problem");
    default:
        return QStringLiteral("unknown errorcode");
    }
}

void exitApp(const QString& message, unsigned int seconds)
{
    logError(message);
    // Stopping at 1 keeps the unsigned counter from wrapping round below zero; 0 seconds skips the
    // countdown.
    for (unsigned int n = seconds; n >= 1; --n) {
        logWarning("program end $ sec", n);
        sleepMs(1000);
    }
    Logger::quit();
    std::exit(1);
}

} // namespace orv

void nullPointerHandling(const char* file, int line, const QString& text)
{
    orv::Logger::quit();
    std::printf("nullptr:%s\n%s\nLINE:%d\n", text.toLocal8Bit().constData(),
                orv::shortSourcePath(file).toLocal8Bit().constData(), line);
    std::fputs("program will exit in 5 sec\n", stdout);
    // Buffered output would otherwise stay invisible during the pause.
    std::fflush(stdout);
    orv::sleepMs(orv::fatalPauseMs());
    std::exit(1);
}

void boolExpressionHandling(const char* file, int line)
{
    // The logger is shut down before printing, so the message goes directly to stdout.
    orv::Logger::quit();
    std::printf("bool expression failure:\n%s\nLINE:%d\n", orv::shortSourcePath(file).toLocal8Bit().constData(), line);
    std::fputs("program will exit in 5 sec\n", stdout);
    std::fflush(stdout);
    orv::sleepMs(orv::fatalPauseMs());
    std::fputs("program exit !\n", stdout);
    std::fflush(stdout);
    std::exit(1);
}
