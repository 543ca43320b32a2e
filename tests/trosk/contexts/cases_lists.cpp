// Application-list and data-tree contexts.
#include "ContextCase.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using ctxtest::ContextCase;
using ctxtest::ContextRunResult;
using ctxtest::ContextWorld;

void programListInConfigFolder(const ContextRunResult& run, const ContextWorld& world)
{
    // With an empty folder the path below would become "/somPrograms-launchers.bin" and look in
    // the root of the file system.
    ASSERT_FALSE(world.configDir().isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(world.configDir() + QStringLiteral("/somPrograms-launchers.bin")));
}

// both dumps show the same size and digest
void treesDumpedTwiceAlike(const ContextRunResult& run, const ContextWorld&)
{
    const QStringList infos = ctxtest::linesWith(run.out, QStringLiteral("ramInfo:"));
    ASSERT_EQ(infos.size(), 2) << run.out.toStdString();
    // The comparison starts at "ramInfo:", so whatever stands before it on the two lines may
    // differ.
    EXPECT_EQ(infos[0].mid(infos[0].indexOf(QStringLiteral("ramInfo:"))),
              infos[1].mid(infos[1].indexOf(QStringLiteral("ramInfo:"))));
    // One line per dump is expected for each key, hence 2. The keys are matched as spelled here,
    // "bicylce" included.
    for (const char* key : {"bike", "numbers", "temperatur", "wetter", "bicylce", "frame_size"})
        EXPECT_EQ(ctxtest::linesWith(run.out, QString::fromLatin1(key)).size(), 2) << key;
}

// the run wrote the configuration file with the window's state below the test node
void windowStateStored(const ContextRunResult& run, const ContextWorld& world)
{
    QFile f(world.configFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << run.out.toStdString();
    const QString xml = QString::fromUtf8(f.readAll());
    // The order of three positions shows the nesting: with the node at 100, the window at 140 and
    // the end tag at 300 both checks hold. A missing window or end tag gives -1 and fails one of
    // them.
    const int node = xml.indexOf(QStringLiteral("<apps-run>"));
    ASSERT_GE(node, 0) << xml.toStdString();
    const int window = xml.indexOf(QStringLiteral("<Window "), node);
    EXPECT_GT(window, node) << xml.toStdString();
    EXPECT_LT(window, xml.indexOf(QStringLiteral("</apps-run>"), node)) << xml.toStdString();
}

void listSavedAtQuit(const ContextRunResult& run, const ContextWorld& world)
{
    // Stops before an empty folder turns the path below into one at the root of the file system.
    ASSERT_FALSE(world.configDir().isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(world.configDir() + QStringLiteral("/trosk-apps.bin"))) << run.out.toStdString();
}

// In the prog row the forbidden "NOT equal" matters beside the expected text: it also catches a
// run in which one comparison succeeds and another fails. The checks on files look at the world
// after the process has ended, so they cover what is written at quit as well.
const std::vector<ContextCase> kListCases = {
    ContextCase(QStringLiteral("appsRun"), QStringLiteral("apps.run"), {}, 0)
        // asked at 800 x 500: the whole frame on the 800-px offscreen screen leaves 796 px
        .shows({QStringLiteral("main window shown 796x500"), QStringLiteral("title 'apps.run'"),
                QStringLiteral("*** 'apps.run' executed in")})
        .checkedBy(&windowStateStored),
    ContextCase(QStringLiteral("appsEdit"), QStringLiteral("apps.edit"), {}, 0)
        .shows({QStringLiteral("main window shown"), QStringLiteral("programs")})
        .checkedBy(&listSavedAtQuit),
    ContextCase(QStringLiteral("prog"), QStringLiteral("prog"), {}, 0)
        .shows({QStringLiteral("MD5 sums are equal")})
        .never({QStringLiteral("NOT equal")})
        .checkedBy(&programListInConfigFolder),
    ContextCase(QStringLiteral("writeReadTree2"), QStringLiteral("xtree.writeReadTree2"), {}, 0)
        .shows({QStringLiteral("trees are equal")})
        .checkedBy(&treesDumpedTwiceAlike),
};

} // namespace

CASE_TABLE(Lists, kListCases);
