#ifndef TROSKAR_XAPPRUNNER_H
#define TROSKAR_XAPPRUNNER_H

#include <orv/XEventListener.h>

#include <QFileInfo>
#include <QString>

#include <functional>

namespace troskar {

class XApp;

// Process-wide reports of started applications.
class XAppRunner
{
public:
    using OutputListener = orv::XEventListener<std::function<void(const QString&)>>;
    using StartListener = orv::XEventListener<std::function<void(bool, const QString&)>>;

    // What a direct start reports to the user: its output (when the record asks for it), a crash
    // or an error; fired in the GUI thread 100 ms after the event.
    static OutputListener& outputListener();
    // The real outcome of each start, once: true with the process id, or false with the reason.
    static StartListener& startListener();

    // output kept per process; the rest is read and dropped
    static constexpr int MAX_OUTPUT_BYTES = 1 << 20;
    static constexpr int REPORT_DELAY_MS = 100;
};

// Starts external application records. No shell ever sees a file value as text: a direct start
// gets an argument list split from the template before substitution; a terminal start gets the
// terminal's argument list with a shell command whose file values are quoted environment
// references. The file's G_PATH, G_DIR, G_FILE, G_SUFFIX and G_BASE go into the child's
// environment only.
class WinRunProgram
{
public:
    // Starts the record on the file without blocking. false when nothing could be started (no
    // program, no terminal); otherwise the outcome follows on XAppRunner::startListener.
    static bool on_exec(const XApp& app, const QFileInfo& file = QFileInfo());
};

} // namespace troskar

#endif
