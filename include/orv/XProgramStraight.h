#ifndef ORV_XPROGRAMSTRAIGHT_H
#define ORV_XPROGRAMSTRAIGHT_H

#include <orv/CommandLine.h>
#include <orv/XRecord.h>
#include <orv/base_export.h>

#include <QString>
#include <QStringList>

namespace orv {

class XProcess;

// One external program to run: the command line (program, command, "--key value" items),
// extra environment variables and a working folder.
class ORV_BASE_EXPORT XProgramStraight
{
public:
    XProgramStraight();
    XProgramStraight(const XProgramStraight& other);
    XProgramStraight(XProgramStraight&& other);
    XProgramStraight& operator=(const XProgramStraight& other);
    XProgramStraight& operator=(XProgramStraight&& other);
    virtual ~XProgramStraight();

    CommandLine getCmd() const;
    void setCmd(const CommandLine& cmd);
    XRecord getRecEnv() const;
    void setRecEnv(const XRecord& rec);
    QString getWorkPath() const;
    void setWorkPath(const QString& path);
    bool hasValidWorkPath() const;

    // A program text without '/' is looked up in PATH; the first executable file wins.
    static QString lookUpProgram(const QString& program);
    // The child's arguments: the command, then "--key" and the value of every item.
    QStringList arguments() const;

    // Starts the program as a child; returns null when it could not be started.
    // The process deletes itself after its exit (or a later failure to start) has been
    // reported: keep it in a QPointer beyond the current event-loop pass.
    XProcess* startProgram();
    // Replaces the running process by the program; returns false when that fails.
    bool reStartProgram();

    void show(unsigned int indent) const;

    // how long startProgram waits for the child to come up (exec is reported at once on Linux)
    static const int START_WAIT_MS = 5000;

private:
    CommandLine cmd;
    XRecord recEnv;
    QString workPath;
};

} // namespace orv

#endif
