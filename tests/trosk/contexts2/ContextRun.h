#ifndef TESTS_TROSK_CONTEXTS2_CONTEXTRUN_H
#define TESTS_TROSK_CONTEXTS2_CONTEXTRUN_H

#include "common/RunProgram.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <vector>

namespace ctxtest {

// The line the unattended-test hook writes once the run's window is on screen.
extern const QString SHOWN;

// One run of the program in test mode.
struct Run
{
    QStringList args;     // the context name, then its options
    QString world;        // folder holding the run's HOME and XDG folders (orvtest::makePrivateHome)
    QStringList extraEnv; // NAME=VALUE pairs added to the environment
    int exitCode = -2;    // -1: did not finish or crashed
    QString out;          // standard output and error
};

// The environment of a run: the world's folders, offscreen, test mode, quit 200 ms after the
// window is shown.
QProcessEnvironment environment(const Run& run);

// Runs all, at most `parallel` at a time; each may take two minutes.
void runAll(std::vector<Run>& runs, int parallel = 4);

// The text of the log lines of the output: "[n] [LEVEL] [time] [thread] text" -> "text".
QStringList logTexts(const QString& out);

} // namespace ctxtest

#endif
