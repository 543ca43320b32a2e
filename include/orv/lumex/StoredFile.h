#ifndef ORV_LUMEX_STOREDFILE_H
#define ORV_LUMEX_STOREDFILE_H

#include <orv/lumex/lumex_export.h>

#include <QString>

namespace orv {

// What stands in the place of a file the program keeps its data in, seen before it is read. Every
// stored file follows one rule: what cannot be opened, or is no file, is told with its reason, left
// where it is and not written over in that run; only a file that was read and is not what it must be is
// damaged (and kept aside by its reader).
class ORV_LUMEX_EXPORT StoredFile
{
public:
    enum class State {
        Absent,     // nothing there: the file is made anew
        Readable,   // a file, or a link to one, that opens for reading
        Unreadable, // it cannot be opened, or its folder cannot be searched
        NotAFile,   // a folder, FIFO, socket or device, a link to one, a dangling link or a link loop
    };

    StoredFile() = default;
    // Looks at path without opening anything that could block (a FIFO is never opened).
    static StoredFile check(const QString& path);

    QString path() const { return m_path; }
    State state() const { return m_state; }
    // Unreadable or NotAFile: the file stays as it is, defaults are used and nothing is saved to it
    bool isLeftAsItIs() const { return m_state == State::Unreadable || m_state == State::NotAFile; }
    // Why it is left as it is, in the interface language: the system's reason ("Permission denied") or
    // what is there instead ("it is a FIFO, not a file", "it is a link to '…', which does not exist").
    QString reason() const;
    // "<path> (<reason>)", a line of a list of such files.
    QString line() const;
    // Why a save into it is refused in this run.
    QString refusal() const;

private:
    enum class Kind {
        None,
        Folder,
        Fifo,
        Socket,
        Device,
        Other,
        DanglingLink,
        LinkLoop,
        LinkToNoFile,
    };

    QString m_path;
    State m_state = State::Absent;
    Kind m_kind = Kind::None;
    QString m_systemReason; // strerror of the failed look or open
    QString m_linkTarget;
};

} // namespace orv

#endif
