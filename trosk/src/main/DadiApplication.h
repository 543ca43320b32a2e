#ifndef TROSKAR_DADIAPPLICATION_H
#define TROSKAR_DADIAPPLICATION_H

#include <QString>

namespace orv {
class KernelGUI;
}

namespace troskar {

// The run context "app": the program itself.
struct DadiApplication
{
    // the single-instance key
    static const QString KEY; // "trosk"
    // the first main window's size
    static constexpr int WIDTH = 1200;
    static constexpr int HEIGHT = 600;
    // how long quitting waits for background work that was told to stop
    static constexpr int QUIT_WAIT_MS = 5000;

    // 0 when another instance runs, 1 for bad command-line keys, else the event loop's result
    static int trosk(orv::KernelGUI& kernel);

    // Claims the single-instance key once per process (later calls give the first answer): false
    // when another running instance holds it. The start claims it before anything is read or written.
    static bool claimInstance();
    static void releaseInstance();
    // whether the command line starts the program itself (not a run context)
    static bool startsTheProgram(int argc, char** argv);
    // A start refused because another instance runs: asks that one to come forward and tells the user,
    // reading the language from the stored configuration and writing nothing. Returns the exit code.
    static int refuseStart(int argc, char** argv, const QString& companyName);

    // the word of a first-start answer: "CANCEL", "OK" or "OK_SAVE"
    static QString resultWord(int result);
};

} // namespace troskar

#endif
