#ifndef TESTTROSKAR_PROGRAMLISTCHECK_H
#define TESTTROSKAR_PROGRAMLISTCHECK_H

#include <orv/MD5.h>
#include <orv/XTree.h>

#include <QString>

#include <functional>

namespace orv {
class XTypeSupporter;
}

namespace testTroskar {

// A tree of generated application records written to a compressed file and read back; the two
// MD5 sums must agree. The records come from a generator seeded the same in every run.
class ProgramListCheck
{
public:
    static constexpr int COUNT = 334;

    explicit ProgramListCheck(const orv::XTypeSupporter& supporter);

    // "acceleration", "color" and "programs" (COUNT records of "name" and "path")
    orv::XTree buildTree() const;

    enum Outcome { EQUAL = 0, NOT_WRITTEN = 1, NOT_READ = 2, NOT_EQUAL = 3 };
    // Writes the tree to path, calls afterWrite (may be empty) and reads the file back.
    Outcome run(const QString& path, const std::function<void(const QString&)>& afterWrite = {});

    // Logs the outcome of the last run and gives the context's result: 0 when the sums agree,
    // 10 when the file cannot be read back or its sum differs, 1 when it was not written.
    int report(Outcome outcome, const QString& path) const;

    const orv::MD5& sumWritten() const { return m_sumWritten; }
    const orv::MD5& sumRead() const { return m_sumRead; }

private:
    const orv::XTypeSupporter& m_supporter;
    orv::MD5 m_sumWritten;
    orv::MD5 m_sumRead;
};

} // namespace testTroskar

#endif
