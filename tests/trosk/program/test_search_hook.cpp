// Searches run one after the other in the program through its search hook: each starts once the one
// before has ended, name-only searches as well as content searches.
#include "common/ProcessUntil.h"
#include "common/RunProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace {

// Drives the program through two searches in one process and checks its output for a line about
// each search and for the end of both. The fixture makes one folder tree per test, and run passes
// the searches in the environment, gathers output until they are done, and only then creates the
// quit file. The test does this in both orders within the same sandbox.
const QString HOOK = QStringLiteral("TROSKAR-TEST-HOOK: ");

class SearchHook : public orvtest::ProgramSandboxTest
{
protected:
    SearchHook() : ProgramSandboxTest(orvtest::besideTest(TROSKAR_EXE)) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramSandboxTest::SetUp());
        tree = makeTree("hay needle\n");
    }

    // runs the searches (folder|names|content each), then quits; the whole output
    QString run(const QStringList& searches, int* code)
    {
        QProcessEnvironment e = env();
        const QString quit = tmp.filePath(QStringLiteral("quit"));
        e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), quit);
        e.insert(QStringLiteral("TROSKAR_TEST_SEARCH"), searches.join(QLatin1Char(';')));
        auto p = start(e, {QStringLiteral("--file"), tree});
        QString out;
        orvtest::processUntil(
            [&] {
                // readAll takes the bytes out of the process, so they are gathered here and put in
                // front of what finish returns.
                out += QString::fromUtf8(p->readAll());
                // A program that ends early also stops the wait, which would otherwise last to its
                // limit.
                return out.contains(HOOK + QStringLiteral("searches done")) || p->state() == QProcess::NotRunning;
            },
            120000);
        QFile(quit).open(QIODevice::WriteOnly);
        return out + finish(*p, code);
    }

    QString tree;
};

} // namespace

TEST_F(SearchHook, NameAndContentSearchesEndInEitherOrder)
{
    // The content part is empty here and the names part in the next one; joined, the first case
    // reads tree|*.txt|;tree||needle.
    const QString names = tree + QStringLiteral("|*.txt|");
    const QString content = tree + QStringLiteral("||needle");
    const struct
    {
        const char* name;
        QStringList searches;
    } cases[] = {{"names, then content", {names, content}}, {"content, then names", {content, names}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int code = -2;
        const QString out = run(c.searches, &code);
        EXPECT_EQ(code, 0) << out.toStdString();
        EXPECT_TRUE(out.contains(HOOK + QStringLiteral("search '*.txt' '' in ") + tree)) << out.toStdString();
        EXPECT_TRUE(out.contains(HOOK + QStringLiteral("search '' 'needle' in ") + tree)) << out.toStdString();
        EXPECT_TRUE(out.contains(HOOK + QStringLiteral("searches done"))) << out.toStdString();
        // Both cases use the same quit path, so a file left behind would already be there when the
        // second run starts.
        QFile::remove(tmp.filePath(QStringLiteral("quit")));
    }
}
