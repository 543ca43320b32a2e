/*
 * Runs the program as child processes, a few at a time, and stores exit code and output in the
 * caller's Run records. Each process gets its environment from its own record; the log texts can
 * be picked out of the output afterwards. While processes are active, pointers into the caller's
 * vector are held, so it must not be resized.
 */
#include "ContextRun.h"

#include "common/ProcessUntil.h"
#include "common/RunProgram.h"

#include <QProcess>
#include <QRegularExpression>

#include <memory>

namespace ctxtest {

const QString SHOWN = QStringLiteral("TROSKAR-TEST-HOOK: main window shown");

QProcessEnvironment environment(const Run& run)
{
    QProcessEnvironment e = orvtest::privateHomeEnvironment(run.world);
    e.insert(QStringLiteral("ORVTESTING"), QStringLiteral("X"));
    e.insert(QStringLiteral("TROSKAR_TEST_QUIT"), QStringLiteral("200"));
    // Removed so that values inherited from the tester's shell can't alter the run. The extra
    // pairs are inserted last and so win over everything set here.
    e.remove(QStringLiteral("TROSKAR_TEST_QUIT_FILE"));
    e.remove(QStringLiteral("ORVPATH"));
    for (const QString& pair : run.extraEnv) {
        // Split at the first '=', so a value may contain more of them: "A=b=c" gives A the value
        // "b=c".
        const int eq = pair.indexOf(QLatin1Char('='));
        e.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return e;
}

void runAll(std::vector<Run>& runs, int parallel)
{
    struct Active
    {
        std::unique_ptr<QProcess> process;
        Run* run;
        QString out;
    };
    std::vector<Active> active;
    std::size_t next = 0;
    auto finish = [](Active& a, bool done) {
        a.out += QString::fromUtf8(a.process->readAll());
        if (!done) {
            a.process->kill();
            a.process->waitForFinished();
        }
        a.run->out = a.out + QString::fromUtf8(a.process->readAll());
        a.run->exitCode = done && a.process->exitStatus() == QProcess::NormalExit ? a.process->exitCode() : -1;
    };
    while (next < runs.size() || !active.empty()) {
        while (next < runs.size() && int(active.size()) < parallel) {
            Run& run = runs[next++];
            std::unique_ptr<QProcess> p =
                orvtest::startProgram(orvtest::besideTest(TROSKAR_EXE), run.args, environment(run), run.world);
            if (!p->waitForStarted(30000)) {
                run.exitCode = -1;
                continue;
            }
            active.push_back(Active{std::move(p), &run, QString()});
        }
        // wait until one of them ends (each has two minutes from here at most)
        const bool oneEnded = orvtest::processUntil(
            [&] {
                for (Active& a : active) {
                    a.out += QString::fromUtf8(a.process->readAll());
                    if (a.process->state() == QProcess::NotRunning)
                        return true;
                }
                // If no process could be started there is nothing to wait for, and the outer loop
                // goes on at once.
                return active.empty();
            },
            120000);
        // After a timeout every process still running is killed and gets -1; one that has ended by
        // itself keeps its own exit code.
        for (auto it = active.begin(); it != active.end();) {
            const bool ended = it->process->state() == QProcess::NotRunning;
            if (ended || !oneEnded) {
                finish(*it, ended);
                it = active.erase(it);
            } else {
                ++it;
            }
        }
    }
}

QStringList logTexts(const QString& out)
{
    // One blank after the thread field is dropped and further ones stay, so indentation survives.
    static const QRegularExpression line(QStringLiteral("^\\[\\d+\\] \\[[^\\]]*\\] \\[[^\\]]*\\] \\[\\d+\\] ?(.*)$"));
    QStringList texts;
    for (const QString& l : out.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch())
            texts << m.captured(1);
    }
    return texts;
}

} // namespace ctxtest
