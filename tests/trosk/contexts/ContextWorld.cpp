/*
 * Builds a throw-away home with sample files and runs the program in it as a child process. The
 * constructor fills the folder once, and each start derives its environment and expanded arguments
 * from that same folder, so a later run on one world meets the configuration an earlier one left
 * behind. start() launches and finish() collects the result, so a caller can have several
 * processes open at once; run() does both in a row. A failed setup shows only in isValid(), which
 * callers have to check before they rely on the files.
 */
#include "ContextWorld.h"

#include "common/RunProgram.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

namespace ctxtest {

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Opening a file does not create its folders, so the parent comes first:
    // "folder/sub/delta.txt" needs folder/sub.
    QFileInfo(path).absoluteDir().mkpath(QStringLiteral("."));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

ContextWorld::ContextWorld()
{
    if (!m_tmp.isValid())
        return;
    m_valid = orvtest::makePrivateHome(m_tmp.path()) && root().mkpath(QStringLiteral("empty"));
    // The case tables count on exactly this content: five files here and the picture below make 6
    // files and 1 subfolder, and "hallo" stands twice in alpha.txt and once in beta.cpp. A new
    // file or a changed word shifts the expected counts there.
    m_valid = m_valid && writeFile(path(QStringLiteral("folder/alpha.txt")), "hallo welt\nzweite Zeile hallo\n")
              && writeFile(path(QStringLiteral("folder/beta.cpp")), "int main() { return 0; } // hallo\n")
              && writeFile(path(QStringLiteral("folder/gamma.md")), "# nothing to find here\n")
              && writeFile(path(QStringLiteral("folder/sub/delta.txt")), "tiefer unten\n")
              && writeFile(path(QStringLiteral("folder/noext")), "hallo without a suffix\n");
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    m_valid = m_valid && image.save(path(QStringLiteral("folder/picture.png")), "PNG");
}

QString ContextWorld::expand(const QString& text) const
{
    // Placeholders are replaced anywhere in the text, so "{tmp}/it's here" works as well as a bare
    // "{tmp}". Unknown names in braces stay as they are.
    QString s = text;
    s.replace(QStringLiteral("{folder}"), path(QStringLiteral("folder")));
    s.replace(QStringLiteral("{file}"), path(QStringLiteral("folder/alpha.txt")));
    s.replace(QStringLiteral("{empty}"), path(QStringLiteral("empty")));
    s.replace(QStringLiteral("{missing}"), path(QStringLiteral("no/such/thing")));
    s.replace(QStringLiteral("{tmp}"), m_tmp.path());
    return s;
}

QProcessEnvironment ContextWorld::environment() const
{
    QProcessEnvironment e = orvtest::privateHomeEnvironment(m_tmp.path());
    e.insert(QStringLiteral("ORVTESTING"), QStringLiteral("X"));
    // Dropped so that a value from the surrounding environment cannot steer a run. A case that
    // wants TROSKAR_TEST_HINT passes it as its own entry, which start() inserts after this.
    e.remove(QStringLiteral("TROSKAR_TEST_QUIT_FILE"));
    e.remove(QStringLiteral("TROSKAR_TEST_HINT"));
    e.remove(QStringLiteral("CONSOLEONLY"));
    return e;
}

std::unique_ptr<QProcess> ContextWorld::start(const QString& context, const QStringList& args, int quitMs,
                                              const QStringList& more) const
{
    QProcessEnvironment e = environment();
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QString::number(quitMs));
    for (const QString& entry : more) {
        const int eq = entry.indexOf(QLatin1Char('='));
        // Only the first '=' splits, so "A=b=c" sets A to "b=c"; an entry without '=' or without a
        // name is skipped. The value is expanded, the name is not. Entries come last and therefore
        // win over the defaults, even over TROSKAR_TEST_QUIT.
        if (eq > 0)
            e.insert(entry.left(eq), expand(entry.mid(eq + 1)));
    }
    QStringList argv{context};
    for (const QString& a : args)
        argv << expand(a);
    return orvtest::startProgram(orvtest::besideTest(TROSKAR_EXE), argv, e, m_tmp.path());
}

ContextRunResult ContextWorld::finish(QProcess& p)
{
    return orvtest::finishProgram(p, 180000);
}

ContextRunResult ContextWorld::run(const QString& context, const QStringList& args, int quitMs,
                                   const QStringList& more) const
{
    std::unique_ptr<QProcess> p = start(context, args, quitMs, more);
    return finish(*p);
}

QString ContextWorld::configFile() const
{
    return orvtest::privateConfigFile(m_tmp.path());
}

QString ContextWorld::configDir() const
{
    const QString file = configFile();
    // An empty path is handed on as empty, so that callers can test for "no configuration yet"
    // with isEmpty().
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

QStringList linesWith(const QString& out, const QString& text)
{
    QStringList lines;
    // A line that holds the text twice is listed once, so the size of the result counts lines, not
    // occurrences.
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.contains(text))
            lines << line;
    }
    return lines;
}

} // namespace ctxtest
