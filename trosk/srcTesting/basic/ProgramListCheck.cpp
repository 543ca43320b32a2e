/*
 * Checks that a tree survives being saved to a compressed file and loaded again. run builds the
 * tree, takes its MD5 sum, writes it, reads it into a second tree and compares the sums; report
 * turns the outcome into log lines and a result code. Both sums stay in the object after a run, so
 * report belongs after run on the same object.
 */
#include "ProgramListCheck.h"

#include "gui/apps/XApp.h"

#include <orv/Log.h>
#include <orv/MersenneTwister.h>
#include <orv/XTreeArray.h>
#include <orv/XTypeSupporter.h>

namespace testTroskar {

namespace {

QString upperLetters(const orv::MersenneTwister& random, int count)
{
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i)
        text += QLatin1Char(random.nextAsciiLetter(true));
    return text;
}

} // namespace

ProgramListCheck::ProgramListCheck(const orv::XTypeSupporter& supporter) : m_supporter(supporter) {}

// The letters are drawn from one generator, name before path, record by record. A changed order or
// count of draws gives other records, and so another sum.
orv::XTree ProgramListCheck::buildTree() const
{
    const orv::MersenneTwister random(false);
    orv::XTree tree;
    tree.setValue(QStringLiteral("acceleration"), 9.81f);
    tree.setValue(QStringLiteral("color"), QStringLiteral("green"));
    orv::XTreeArray programs;
    troskar::XApp* apps = programs.createArray<troskar::XApp>(COUNT);
    for (int i = 0; i < COUNT; ++i) {
        apps[i].setName(upperLetters(random, 10));
        apps[i].setPath(QStringLiteral("/tmp/progris/") + upperLetters(random, 10));
    }
    // Fill the records before this line: the array is moved into the tree, so programs and apps
    // must not be used afterwards.
    tree.set(QStringLiteral("programs"), std::move(programs));
    return tree;
}

ProgramListCheck::Outcome ProgramListCheck::run(const QString& path,
                                                const std::function<void(const QString&)>& afterWrite)
{
    orv::XTree tree = buildTree();
    m_sumWritten = tree.calc_MD5(m_supporter);
    // Cleared so that a run that fails before reading does not leave the sum of an earlier run
    // behind.
    m_sumRead = orv::MD5();
    if (!tree.save_as_compressed_file(path, m_supporter))
        return NOT_WRITTEN;
    orv::logDebug(QStringLiteral("--------------------------"));
    // Runs between writing and reading, so anything the callback does to the file affects the load
    // below. An empty std::function would throw when called, hence the test.
    if (afterWrite)
        afterWrite(path);
    // A separate, empty tree, so a value lost in the file cannot be covered by the one just
    // written.
    orv::XTree read;
    if (!read.load_from_compressed_file(path, m_supporter))
        return NOT_READ;
    m_sumRead = read.calc_MD5(m_supporter);
    return m_sumWritten == m_sumRead ? EQUAL : NOT_EQUAL;
}

int ProgramListCheck::report(Outcome outcome, const QString& path) const
{
    switch (outcome) {
    case EQUAL:
        orv::logDebug("MD5 sums are equal, MD5:$", m_sumWritten.toString());
        return 0;
    case NOT_WRITTEN:
        orv::logError("cannot write tree '$'", path);
        return 1;
    case NOT_READ:
        orv::logError("cannot read tree '$'", path);
        return 10;
    case NOT_EQUAL:
        // Leaves the switch for the shared ending below; the other outcomes return inside it.
        break;
    }
    orv::logError("MD5 sums are NOT equal, written:$ read:$", m_sumWritten.toString(), m_sumRead.toString());
    return 10;
}

} // namespace testTroskar
