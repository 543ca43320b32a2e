// The registry of run contexts as the program lists it ("all" is no context: the program lists
// every registered one, '+' marking those that are not basic).
#include "ContextCase.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <map>
#include <set>

namespace {

// name -> basic
std::map<QString, bool> listedContexts(const QString& out)
{
    std::map<QString, bool> listed;
    // A listing line has at least eight blanks after the thread field, which sets it apart from
    // ordinary log text. From "[5] [DEBUG] [t] [1]", nine blanks and "+xtree.writeReadTree2", the
    // first group takes "+" and the second the name, so the entry is stored as false, not basic.
    const QRegularExpression line(QStringLiteral("^\\[\\d+\\] \\[DEBUG\\] \\[[^\\]]*\\] \\[\\d+\\] {8,}(\\+?)(\\S+)"));
    for (const QString& l : out.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch())
            listed[m.captured(2)] = m.captured(1).isEmpty();
    }
    return listed;
}

// Every context the program carries, with its basic flag.
const std::map<QString, bool>& catalogue()
{
    // Built on the first call and shared by all later ones, so an iterator from one catalogue()
    // call may be compared with end() from another.
    static const std::map<QString, bool> names = {
        {QStringLiteral("app"), true},
        {QStringLiteral("apps.run"), true},
        {QStringLiteral("xtree.writeReadTree2"), false},
        {QStringLiteral("apps.edit"), true},
        {QStringLiteral("prog"), true},
        {QStringLiteral("dia.config"), true},
        {QStringLiteral("dia.showFirstMessage"), true},
        {QStringLiteral("dia.editHist"), true},
        {QStringLiteral("dirInfo"), true},
        {QStringLiteral("result_full_Window"), true},
        {QStringLiteral("filterProxy"), true},
        {QStringLiteral("qtreeViewDirs"), true},
        {QStringLiteral("result_scan_Window"), true},
        {QStringLiteral("testThumbs"), true},
        {QStringLiteral("winLang"), true},
        {QStringLiteral("winProperties"), true},
        {QStringLiteral("winView"), true},
        {QStringLiteral("stat"), true},
        {QStringLiteral("dialogs.selectFile.pluginTest"), true},
        {QStringLiteral("dia.selFile"), true},
        {QStringLiteral("misc.dir_preview_simple"), true},
        {QStringLiteral("misc.showShelp"), true},
        {QStringLiteral("preview.ascii"), true},
        {QStringLiteral("preview.dir"), true},
        {QStringLiteral("preview.hex"), true},
        {QStringLiteral("preview.stats"), true},
    };
    return names;
}

// The program is started anew for each test of this fixture, and its listing is parsed before the
// test body begins.
class Catalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test reads the result
        // of a run without its world.
        ASSERT_TRUE(world.isValid());
        run = world.run(QStringLiteral("all"), {});
        listed = listedContexts(run.out);
    }

    ctxtest::ContextWorld world;
    ctxtest::ContextRunResult run;
    std::map<QString, bool> listed;
};

} // namespace

TEST_F(Catalogue, EveryListedContextIsCataloguedWithItsKind)
{
    // "all" names no context: the program lists them and ends with 1
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    // Without this an empty listing would pass the loop below, which would then have nothing to
    // compare.
    ASSERT_FALSE(listed.empty()) << run.out.toStdString();
    for (const auto& entry : listed) {
        const auto it = catalogue().find(entry.first);
        // Must be fatal: the next line dereferences the iterator.
        ASSERT_NE(it, catalogue().end()) << "not catalogued: " << entry.first.toStdString();
        EXPECT_EQ(entry.second, it->second) << entry.first.toStdString();
    }
    EXPECT_TRUE(run.out.contains(QStringLiteral("all   tests:%1").arg(listed.size()))) << run.out.toStdString();
}

TEST_F(Catalogue, TheWholeCatalogueIsListed)
{
    // The flags are dropped here because the test above compares them; this one looks for names
    // missing on either side.
    std::set<QString> names;
    for (const auto& entry : listed)
        names.insert(entry.first);
    std::set<QString> expected;
    for (const auto& entry : catalogue())
        expected.insert(entry.first);
    EXPECT_EQ(names, expected);
    // The total is made of 25 basic contexts and the single extra one, xtree.writeReadTree2. A
    // newly registered context needs an entry in catalogue() and a change to these numbers.
    EXPECT_EQ(names.size(), 26u);
    EXPECT_TRUE(run.out.contains(QStringLiteral("basic tests:25"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("extra tests:1"))) << run.out.toStdString();
}

TEST_F(Catalogue, EveryContextOfTheCaseTablesIsListed)
{
    // Catches a row whose context is misspelt or no longer registered, by name and without running
    // the row.
    for (const auto* table : ctxtest::caseTables()) {
        for (const ctxtest::ContextCase& c : *table)
            EXPECT_TRUE(listed.count(c.context)) << "not listed: " << c.context.toStdString();
    }
}

TEST_F(Catalogue, AnUnknownNameRunsNothing)
{
    // Pins the text "filtered by:'" that checkRow takes as the sign of an unregistered context; if
    // the program words it differently, that check would silently stop working.
    const ctxtest::ContextRunResult unknown = world.run(QStringLiteral("no.such.context"), {});
    EXPECT_EQ(unknown.exitCode, 1) << unknown.out.toStdString();
    EXPECT_TRUE(unknown.out.contains(QStringLiteral("filtered by:'no.such.context'"))) << unknown.out.toStdString();
    EXPECT_FALSE(unknown.out.contains(QStringLiteral("Start Test"))) << unknown.out.toStdString();
}
