#ifndef CTXTEST_CONTEXTWORLD_H
#define CTXTEST_CONTEXTWORLD_H

#include "common/RunProgram.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace ctxtest {

// The outcome of one run of the program.
using ContextRunResult = orvtest::RunResult;

// A fresh per-user world for the program (its own HOME and XDG folders) with sample files:
//   {folder}  a folder tree of text files ("hallo" in two of them), a picture and a file without suffix
//   {file}    a text file in it: "{folder}/alpha.txt"
//   {empty}   an empty folder
//   {missing} a path that does not exist
//   {tmp}     the world's root
class ContextWorld
{
public:
    ContextWorld();

    bool isValid() const { return m_valid; }
    QDir root() const { return QDir(m_tmp.path()); }
    QString path(const QString& relative) const { return m_tmp.filePath(relative); }
    // replaces the placeholders above
    QString expand(const QString& text) const;
    QProcessEnvironment environment() const;

    // Runs the program in test mode with the context and its (expanded) arguments; windows are
    // closed quitMs after they are shown, modal dialogs at once.
    // The same, started only: finish() waits for the end.
    std::unique_ptr<QProcess> start(const QString& context, const QStringList& args, int quitMs = 100,
                                    const QStringList& environment = {}) const;
    static ContextRunResult finish(QProcess& process);

    // environment: more variables of the run, "NAME=value"
    ContextRunResult run(const QString& context, const QStringList& args, int quitMs = 100,
                         const QStringList& environment = {}) const;

    // the program's configuration file and folder (empty before the first run)
    QString configFile() const;
    QString configDir() const;

private:
    QTemporaryDir m_tmp;
    bool m_valid = false;
};

// The lines of the output that contain text.
QStringList linesWith(const QString& out, const QString& text);

} // namespace ctxtest

#endif
