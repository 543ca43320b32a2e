/*
 * Opens an address through a separate program and reports failures through a callback. The program
 * is looked up first; without one the callback runs before startWebOpener returns. Otherwise the
 * process runs in the background and its signals, which need a running event loop, decide the
 * rest: a failed start, a crash or a non-zero exit code calls the callback, a plain success calls
 * nothing. Error output goes to a temporary file that both signal handlers remove.
 */
#include <orv/lumex/WebOpener.h>

#include <orv/Log.h>
#include <orv/lumex/XTranslate.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>

namespace orv {

namespace {

constexpr qint64 kErrorTail = 400; // the last bytes of the program's error output that are shown

// xdg-open on the PATH, else the first program of BROWSER (a list separated by ':'), else empty.
QString addressOpener()
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty())
        return xdgOpen;
    // With BROWSER set to firefox:chromium only firefox is tried. A bare name is searched on the
    // PATH; an absolute path must be an executable file.
    const QString browser = qEnvironmentVariable("BROWSER").section(QLatin1Char(':'), 0, 0).trimmed();
    if (browser.isEmpty())
        return QString();
    if (!QFileInfo(browser).isAbsolute())
        return QStandardPaths::findExecutable(browser);
    const QFileInfo file(browser);
    return file.isFile() && file.isExecutable() ? browser : QString();
}

// A file for the program's error output: a browser that outlives this program never writes into
// a pipe of ours.
QString errorFilePath()
{
    static std::atomic<unsigned int> counter{0};
    return QDir::temp().filePath(
        QStringLiteral("orv-open-%1-%2.err").arg(QCoreApplication::applicationPid()).arg(counter.fetch_add(1)));
}

QString errorTail(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // A file of 1000 bytes is read from byte 600 on, a shorter one whole.
    if (f.size() > kErrorTail)
        f.seek(f.size() - kErrorTail);
    return QString::fromLocal8Bit(f.readAll()).trimmed();
}

} // namespace

void startWebOpener(const QUrl& url, const OpenFailure& fail)
{
    const QString program = addressOpener();
    if (program.isEmpty()) {
        fail(xt(QStringLiteral("no program found to open the address: xdg-open is not on the PATH and BROWSER "
                               "names no program")));
        return;
    }
    // no parent: a program still running when this one ends is left to run
    auto* process = new QProcess();
    const QString errors = errorFilePath();
    process->setProgram(program);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(errors);
    // A failed start is not followed by the finished signal, so the cleanup is done here. Other
    // errors are passed over because a crash also arrives through finished and would be told
    // twice.
    QObject::connect(
        process, &QProcess::errorOccurred, process, [process, program, errors, fail](QProcess::ProcessError e) {
            if (e != QProcess::FailedToStart)
                return;
            fail(xt(QStringLiteral("the command %1 could not be started: %2")).arg(program, process->errorString()));
            QFile::remove(errors);
            process->deleteLater();
        });
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     [process, program, errors, fail](int code, QProcess::ExitStatus status) {
                         // The tail is read before the file is removed. Below, a crash is tested
                         // first because the exit code means nothing then.
                         const QString told = errorTail(errors);
                         QFile::remove(errors);
                         process->deleteLater();
                         if (status == QProcess::CrashExit)
                             fail(xt(QStringLiteral("the command %1 crashed")).arg(program));
                         else if (code != 0 && told.isEmpty())
                             fail(xt(QStringLiteral("the command %1 ended with exit code %2")).arg(program).arg(code));
                         else if (code != 0)
                             fail(xt(QStringLiteral("the command %1 ended with exit code %2: %3"))
                                      .arg(program, QString::number(code), told));
                     });
    logDebug("openWebUrl, $", program);
    // Started after both handlers are connected, so an early failure is not missed.
    process->start();
}

} // namespace orv
