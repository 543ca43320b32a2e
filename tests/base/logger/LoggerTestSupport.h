/*
 * Builds a parsed command line from test arguments by imitating the argc and argv of main.
 */
#ifndef LOGGERTESTSUPPORT_H
#define LOGGERTESTSUPPORT_H

#include <orv/CommandLine.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

// A command line "prog run" followed by the given arguments.
inline orv::CommandLine commandLine(const std::vector<QString>& args)
{
    std::vector<QByteArray> bytes{QByteArray("prog"), QByteArray("run")};
    for (const QString& a : args)
        bytes.push_back(a.toUtf8());
    // These pointers refer to buffers owned by bytes, which must outlive the fromMain call.
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    orv::CommandLine cmd;
    cmd.fromMain(static_cast<int>(argv.size()), argv.data());
    return cmd;
}

#endif
