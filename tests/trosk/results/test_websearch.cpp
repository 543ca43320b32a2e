/*
 * Checks the submenu of web searches that is built from a text list in the configuration folder,
 * one "name, address" per line. The list is read on each call, and a triggered entry opens its
 * address later, with the phrase in place of "$". The fixture moves the configuration to a
 * temporary folder and catches the addresses in a vector, so no browser starts.
 */
#include <dir/WebSearchMenu.h>

#include "common/ConfigDirTest.h"
#include "common/ProcessUntil.h"

#include <orv/XNode.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XSearchMachines.h>
#include <orv/lumex/XTools.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <string>
#include <vector>

namespace {

// The configuration folder lies in a temporary folder; opened URLs are caught.
class WebSearchMenuTest : public orvtest::ConfigDirTest
{
protected:
    // The old resource name is read before the program's own is set, so that TearDown can put it
    // back. The opener returns true to report success and holds a pointer to this fixture, so it
    // must be removed before the fixture goes.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConfigDirTest::SetUp());
        oldResource = orv::XSearchMachines::resource_file();
        troskar::useProgramSearchMachines();
        orv::XTools::setUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        orv::XTools::setUrlOpener({});
        orv::XSearchMachines::set_resource_file(oldResource);
        ConfigDirTest::TearDown();
    }

    QString listPath() const { return orv::XTools::get_absolute_config_dir().absoluteFilePath("search_machines.txt"); }
    void writeList(const QByteArray& text)
    {
        QFile f(listPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // "|" for a separator, the text for an action
    static std::string entries(const QMenu& menu)
    {
        std::string out;
        for (QAction* a : menu.actions())
            out += a->isSeparator() ? std::string("|") : "[" + a->text().toStdString() + "]";
        return out;
    }

    // Counts from zero and only over actions that have a menu, since the && leaves the counter
    // alone for others. It gives null when there are fewer.
    static orv::XMenu* submenu(const QMenu& menu, int n)
    {
        int seen = 0;
        for (QAction* a : menu.actions()) {
            if (a->menu() && seen++ == n)
                return static_cast<orv::XMenu*>(a->menu());
        }
        return nullptr;
    }

    QString oldResource;
    std::vector<QUrl> opened;
};

} // namespace

TEST_F(WebSearchMenuTest, TheProgramListIsCopiedAndShownInOrder)
{
    orv::XMenu menu;
    // The first call only returns a function; calling that with a menu and a phrase adds the
    // submenu.
    troskar::create_web_search_menu(QStringLiteral("Web Search"))(menu, QStringLiteral("x"));
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Web Search"));
    orv::XMenu* sub = submenu(menu, 0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(entries(*sub), "|[DuckDuckGo][Wikipedia (English)][Wikipedia (Deutsch)][Wikipedia (Russian)]|"
                             "[Qt documentation][Debian packages]");
    // No list was written in this test, so the file on disk must come from the call above.
    EXPECT_TRUE(QFile::exists(listPath()));
}

TEST_F(WebSearchMenuTest, SeparatorsEmptyListsAndEditsBetweenCalls)
{
    // One function serves all three calls while the list changes in between, which shows that
    // nothing is kept from an earlier reading.
    auto addMenu = troskar::create_web_search_menu(QStringLiteral("Suche"));
    orv::XMenu menu;

    writeList("");
    addMenu(menu, QStringLiteral("a"));
    writeList("# mine\nOne, https://one.example/?q=$\n-\n-\nTwo, http://two.example/s/$\n");
    addMenu(menu, QStringLiteral("b"));
    // only web addresses are offered
    writeList("Files, file:///etc/$\nShell, javascript:alert($)\nOk, https://ok.example/?q=$\n");
    addMenu(menu, QStringLiteral("c"));

    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Suche"));
    EXPECT_EQ(entries(*submenu(menu, 0)), "|");
    // The first "|" is there even for an empty list. The comment line gives no entry, and each "-"
    // gives a separator of its own, so two of them stay two.
    EXPECT_EQ(entries(*submenu(menu, 1)), "|[One]||[Two]");
    EXPECT_EQ(entries(*submenu(menu, 2)), "|[Ok]");
}

TEST_F(WebSearchMenuTest, AnEntryOpensItsUrlWithThePhraseOfItsMenuEncoded)
{
    writeList("One, https://one.example/find?q=$&lang=en\nTwo, http://two.example/s/$\n");
    auto addMenu = troskar::create_web_search_menu(QStringLiteral("Web Search"));
    orv::XMenu first;
    addMenu(first, QStringLiteral("a b&c=d#e/ü"));
    orv::XMenu second;
    addMenu(second, QStringLiteral("later"));

    // the action runs 200 ms after the menu closed, with the phrase of its own menu
    submenu(first, 0)->actions()[1]->trigger();
    // Action 0 is the leading separator, so index 1 is "One" and index 2 is "Two".
    submenu(second, 0)->actions()[2]->trigger();
    EXPECT_TRUE(opened.empty());
    orvtest::processUntil([this] { return opened.size() >= 2; });
    ASSERT_EQ(opened.size(), 2u);

    const QUrl& one = opened[0];
    EXPECT_EQ(one.scheme(), QStringLiteral("https"));
    EXPECT_EQ(one.host(), QStringLiteral("one.example"));
    const QUrlQuery query(one);
    // Left unencoded, the "&" would end the value at "a b" and the "#" would begin a fragment. The
    // whole phrase coming back, with an empty fragment, proves the encoding.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("a b&c=d#e/ü"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("lang")), QStringLiteral("en"));
    EXPECT_TRUE(one.fragment().isEmpty());

    EXPECT_EQ(opened[1].toString(), QStringLiteral("http://two.example/s/later"));
}
