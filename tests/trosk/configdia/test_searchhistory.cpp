// The search panel's histories kept in the window node.
#include "gui/SearchHistory.h"
#include "gui/WinTroskar.h"
#include "gui/apps/LoadNotice.h"

#include <gtest/gtest.h>

#include <orv/XMem.h>
#include <orv/XNode.h>
#include <orv/lumex/XComboBox.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using troskar::SearchHistory;
using troskar::SearchHistoryCombos;

namespace {

// A search panel reduced to its four boxes. combos() hands out pointers to the members, so the
// Panel must live as long as these are used.
struct Panel
{
    Panel()
    {
        for (orv::XComboBox* c : {&pattern, &notPattern, &content})
            c->setEditable(true);
        // The scope entries are fixed, and just the chosen index is kept in the history. Valid
        // indexes are 0 to 2.
        for (const char* s : {"File", "Paragraph", "Sentence"})
            scope.addItem(QString::fromLatin1(s));
    }
    SearchHistoryCombos combos() { return {&pattern, &notPattern, &content, &scope}; }

    orv::XComboBox pattern;
    orv::XComboBox notPattern;
    orv::XComboBox content;
    orv::XComboBox scope;
};

std::vector<QString> items(const QComboBox& c)
{
    std::vector<QString> out;
    for (int i = 0; i < c.count(); ++i)
        out.push_back(c.itemText(i));
    return out;
}

// createRoot() gives a plain pointer that is wrapped at once, so each test frees its own tree.
std::unique_ptr<orv::XNode> windowNode()
{
    return std::unique_ptr<orv::XNode>(orv::XNode::createRoot(QStringLiteral("Window"), QString()));
}

} // namespace

// Saves from one panel, writes the node to a file, reads it back and restores into a second panel.
// Lists, current entries and scope must all arrive unchanged.
TEST(SearchHistory, SaveAndRestoreRoundTrip)
{
    // Long enough to show up a cut at some usual history length.
    std::vector<QString> many;
    for (int i = 0; i < 500; ++i)
        many.push_back(QStringLiteral("*.p%1").arg(i));
    struct Row
    {
        const char* what;
        std::vector<QString> pattern, notPattern, content;
        int iPattern, iNot, iContent, iScope;
    };
    // An index of -1 belongs to a box without entries. "one empty item" is a different case: a
    // list holding one empty text has index 0 and must not come back as an empty list.
    const Row rows[] = {
        {"each box its own index", {"a", "b", "c"}, {"x"}, {"1", "2", "3", "4", "5", "6"}, 2, 0, 5, 2},
        {"non-ASCII text",
         {QStringLiteral("*.größe"), QStringLiteral("楚*.txt")},
         {QStringLiteral("пример")},
         {QStringLiteral("\"ä\" AND ü"), QStringLiteral("tab\there")},
         1,
         0,
         0,
         0},
        {"one empty item", {QString()}, {}, {}, 0, -1, -1, 1},
        {"no length limit", many, many, {}, 499, 250, -1, 2},
        {"near-duplicates differing in case", {"A", "a", "A "}, {}, {}, 1, -1, -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto node = windowNode();
        {
            // This panel is gone before restoring starts, so the node is all that carries the
            // values over.
            Panel before;
            before.pattern.set_data(row.pattern, false);
            before.notPattern.set_data(row.notPattern, false);
            before.content.set_data(row.content, false);
            // Set after the lists are filled, since an index can be chosen only when its entry
            // exists.
            before.pattern.setCurrentIndex(row.iPattern);
            before.notPattern.setCurrentIndex(row.iNot);
            before.content.setCurrentIndex(row.iContent);
            before.scope.setCurrentIndex(row.iScope);
            SearchHistory::save(node.get(), before.combos());
        }
        // through the file, as the next start reads it
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("win.xml"));
        // Quotes, a tab and non-ASCII letters have to survive being written as XML, which a test
        // on the node in memory would not show.
        ASSERT_TRUE(node->saveNodeToXml(file, QString()));
        std::unique_ptr<orv::XNode> reread(orv::XNode::parseFile(file));
        ASSERT_NE(reread, nullptr);

        Panel after;
        // Restoring must replace what a box holds, so this entry may not appear in the result.
        after.pattern.addItem(QStringLiteral("left over"));
        // QOverload picks the signal with the int parameter, since Qt 5 has a second one of the
        // same name with a text.
        QSignalSpy spy(&after.content, QOverload<int>::of(&QComboBox::currentIndexChanged));
        SearchHistory::restore(reread.get(), after.combos(), 0);
        EXPECT_EQ(items(after.pattern), row.pattern);
        EXPECT_EQ(items(after.notPattern), row.notPattern);
        EXPECT_EQ(items(after.content), row.content);
        EXPECT_EQ(after.pattern.currentIndex(), row.iPattern);
        EXPECT_EQ(after.notPattern.currentIndex(), row.iNot);
        EXPECT_EQ(after.content.currentIndex(), row.iContent);
        EXPECT_EQ(after.scope.currentIndex(), row.iScope);
        // Applies to the first row, whose content index is 5. With an index of 0 or -1, a change
        // signal is not demanded.
        if (row.iContent > 0) {
            EXPECT_GE(spy.count(), 1); // restored with signals
        }
    }
}

TEST(SearchHistory, MissingHistoryGivesEmptyBoxesAndTheConfiguredScope)
{
    for (unsigned int scope : {0u, 1u, 2u}) {
        auto node = windowNode();
        Panel p;
        p.pattern.addItem(QStringLiteral("old"));
        // Starts on another entry than the expected one: 2 for scope 0, and 0 for scopes 1 and 2.
        // The check below can then pass only if restore() really sets the index.
        p.scope.setCurrentIndex(scope == 0 ? 2 : 0);
        SearchHistory::restore(node.get(), p.combos(), scope);
        EXPECT_EQ(p.pattern.count(), 0);
        EXPECT_EQ(p.content.count(), 0);
        EXPECT_EQ(p.scope.currentIndex(), static_cast<int>(scope));
        // the element is made on the way
        EXPECT_NE(node->query(QStringLiteral("SearchHistory/Content")), nullptr);
    }
}

TEST(SearchHistory, StoredIndexOutOfRangeIsIgnored)
{
    auto node = windowNode();
    orv::XNode* n = node->getCreateNode(QStringLiteral("SearchHistory"), QString())
                        ->getCreateNode(QStringLiteral("PatternFile"), QString());
    // The list is written once and stays the same; the loop changes the stored index alone.
    n->set_string_array(QStringLiteral("pattern"), {QStringLiteral("a"), QStringLiteral("b")});
    // With two entries, 0 and 1 are valid. The cases are one past the end, a negative number, no
    // number at all, and a number too large for a 32-bit int.
    for (const char* index : {"2", "-5", "x", "99999999999"}) {
        SCOPED_TRACE(index);
        n->setString(QStringLiteral("currIndex"), QString::fromLatin1(index));
        Panel p;
        SearchHistory::restore(node.get(), p.combos(), 1);
        EXPECT_EQ(items(p.pattern), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
        EXPECT_EQ(p.pattern.currentIndex(), 0); // the first item, as filling left it
    }
}

TEST(SearchHistory, BrokenListGivesAnEmptyBox)
{
    // a count far beyond the bytes, and text that is no base64 block at all
    QByteArray huge(16, '\0');
    // The count takes the first eight bytes. Setting both the first and the last of them makes the
    // number huge whichever byte order is used, while just eight bytes follow it.
    huge[0] = '\x7f';
    huge[7] = '\x7f';
    // lists that do not use their whole block: the entries after the count would be lost
    orv::XMem one;
    // Lets XMem write a real one-entry list, so the damaged blocks below are built from its true
    // layout.
    one.set_string_array({QStringLiteral("a")});
    const QByteArray oneEntry(one.mem(), int(one.size()));
    // Without the eight bytes of the count, what remains is the bare entry.
    const QByteArray entry = oneEntry.mid(8);
    // The count says one, but two entries follow.
    const QByteArray leftOver = oneEntry + entry;
    // The count says zero, but one entry follows. Taken at its word, this would look like an
    // ordinary empty list.
    const QByteArray afterEmpty = QByteArray(8, '\0') + entry;
    for (const QString& stored :
         {QString::fromLatin1(huge.toBase64()), QStringLiteral("%%not base64%%"),
          QString::fromLatin1(leftOver.toBase64()), QString::fromLatin1(afterEmpty.toBase64())}) {
        SCOPED_TRACE(stored.toStdString());
        auto node = windowNode();
        // Written as plain text to the same attribute that set_string_array() uses, so restore()
        // meets the damage where it expects the list.
        node->getCreateNode(QStringLiteral("SearchHistory"), QString())
            ->getCreateNode(QStringLiteral("Content"), QString())
            ->setString(QStringLiteral("pattern"), stored);
        // The notices are global and would add up over the four rounds.
        troskar::LoadNotice::clear();
        Panel p;
        SearchHistory::restore(node.get(), p.combos(), 1);
        EXPECT_EQ(p.content.count(), 0);
        // the user is told, not only the log
        EXPECT_EQ(troskar::LoadNotice::pending(), QStringList{QStringLiteral("search history \"Content\"")});
        // the stored text is kept aside: the next save does not lose it
        p.content.addItem(QStringLiteral("new"));
        // Saving overwrites "pattern" with the new entry, so the damaged text can survive only
        // under its own attribute, patternDamaged.
        SearchHistory::save(node.get(), p.combos());
        const orv::XNode* n = node->query(QStringLiteral("SearchHistory/Content"));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getString(QStringLiteral("patternDamaged"), QString()), stored);
        EXPECT_EQ(n->get_string_array(QStringLiteral("pattern")), std::vector<QString>{QStringLiteral("new")});
    }
    // an empty list is no damage
    troskar::LoadNotice::clear();
    // Written by set_string_array() itself, so unlike afterEmpty nothing is left over behind the
    // list, and no notice may appear.
    auto node = windowNode();
    node->getCreateNode(QStringLiteral("SearchHistory"), QString())
        ->getCreateNode(QStringLiteral("Content"), QString())
        ->set_string_array(QStringLiteral("pattern"), {});
    Panel p;
    SearchHistory::restore(node.get(), p.combos(), 1);
    EXPECT_TRUE(troskar::LoadNotice::pending().isEmpty());
}

// Entries count as equal only if they match character by character. Upper and lower case and
// blanks at the end make a new entry, and an empty text is not taken.
TEST(SearchHistory, UsedPatternJoinsOnceExactly)
{
    struct Row
    {
        const char* text;
        bool added;
    };
    // applied in order to a box holding "*.txt"
    const Row rows[] = {
        {"*.txt", false}, // the same text
        {"*.TXT", true},  // differs in case only
        {"", false},      // empty
        {"*.txt ", true}, // a trailing blank is another text
        {"*.TXT", false}, // now present
        {"größe*", true},
    };
    // One box for all rows, so the order matters: "*.TXT" is added the first time and refused the
    // second.
    orv::XComboBox combo;
    combo.setEditable(true);
    combo.addItem(QStringLiteral("*.txt"));
    std::vector<QString> expected{QStringLiteral("*.txt")};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Read as UTF-8 because one row has letters outside ASCII.
        const QString text = QString::fromUtf8(row.text);
        // add() reports whether the list grew, and new texts go to the end, as the growing
        // expected list shows.
        EXPECT_EQ(SearchHistory::add(&combo, text), row.added);
        if (row.added)
            expected.push_back(text);
        troskar::WinTroskar::manage_combo_History(&combo, text); // a second use never adds again
        EXPECT_EQ(items(combo), expected);
    }
}

// Two windows on one node, each set up from what was stored: whichever closes last, the list keeps
// what each added or dropped, and the current entry one of them chose; saving again without a change
// (a quit writes the state before the windows close) keeps all of it.
TEST(SearchHistory, TwoWindowsOnOneNodeKeepWhatEachChanged)
{
    using Step = std::function<void(Panel&)>;
    // Returns a step that runs later. It keeps just the pointer, which is enough for string
    // literals, as they last for the whole program.
    const auto add = [](const char* text) {
        return [text](Panel& p) { troskar::SearchHistory::add(&p.pattern, QString::fromUtf8(text)); };
    };
    const Step none = [](Panel&) {};
    struct Row
    {
        const char* what;
        Step one, two;
        std::vector<QString> oneFirst, twoFirst; // the stored list after both closed, in each order
        QString current;
        int scope;
    };
    // Both windows start from a and b, with b current and scope 1. If one adds x and closes first,
    // a,b,x is stored; the other did not know x, keeps it and adds y, giving a,b,x,y. Closing in
    // the other order gives a,b,y,x.
    const Row rows[] = {
        {"each adds one", add("x"), add("y"), {"a", "b", "x", "y"}, {"a", "b", "y", "x"}, "b", 1},
        {"both add the same", add("x"), add("x"), {"a", "b", "x"}, {"a", "b", "x"}, "b", 1},
        {"one clears to its current entry, the other adds",
         [](Panel& p) {
             // Drops a and keeps b. The other window still shows a but had it from the start, so
             // its save may not bring it back.
             p.pattern.clear();
             p.pattern.addItem(QStringLiteral("b"));
         },
         add("y"),
         {"b", "y"},
         {"b", "y"},
         "b",
         1},
        {"one picks another entry and scope, the other only adds",
         [](Panel& p) {
             // The other window still stands on b and scope 1 without having chosen them, so its
             // save must leave a and 2 in place even when it comes last.
             p.pattern.setCurrentIndex(0);
             p.scope.setCurrentIndex(2);
         },
         add("y"),
         {"a", "b", "y"},
         {"a", "b", "y"},
         "a",
         2},
        {"nothing changed", none, none, {"a", "b"}, {"a", "b"}, "b", 1},
    };
    for (const Row& row : rows) {
        // Each row runs four times: one or two saves, in both closing orders.
        for (const int saves : {1, 2})
            for (const bool oneFirst : {true, false}) {
                SCOPED_TRACE(std::string(row.what) + (oneFirst ? ", first closes first" : ", second closes first")
                             + (saves == 2 ? ", each saves twice" : ""));
                auto node = windowNode();
                {
                    // Saved without a base, so this panel's state is stored as the common starting
                    // point.
                    Panel stored;
                    stored.pattern.set_data(std::vector<QString>{"a", "b"}, false);
                    stored.pattern.setCurrentIndex(1);
                    stored.scope.setCurrentIndex(1);
                    SearchHistory::save(node.get(), stored.combos());
                }
                Panel one;
                Panel two;
                // The base belongs to one window: restore() fills it and save() uses it to tell
                // that window's own changes from entries stored by the other. Mixing up the two
                // would mix up the changes.
                troskar::SearchHistoryBase baseOne;
                troskar::SearchHistoryBase baseTwo;
                // Both windows are restored before either is changed or saved, so neither has seen
                // the other's entries.
                SearchHistory::restore(node.get(), one.combos(), 0, &baseOne);
                SearchHistory::restore(node.get(), two.combos(), 0, &baseTwo);
                row.one(one);
                row.two(two);
                // With two saves, the first window saves again after the other one. Its box holds
                // a,b,x while the node already holds a,b,x,y, and y must not be taken for an entry
                // it dropped.
                for (int i = 0; i < saves; ++i) {
                    if (oneFirst) {
                        SearchHistory::save(node.get(), one.combos(), &baseOne);
                        SearchHistory::save(node.get(), two.combos(), &baseTwo);
                    } else {
                        SearchHistory::save(node.get(), two.combos(), &baseTwo);
                        SearchHistory::save(node.get(), one.combos(), &baseOne);
                    }
                }
                // A third panel reads the result the way a new window would. The scope given here
                // is 0 while each row expects 1 or 2, so the value must come from the node.
                Panel next;
                SearchHistory::restore(node.get(), next.combos(), 0);
                EXPECT_EQ(items(next.pattern), oneFirst ? row.oneFirst : row.twoFirst);
                EXPECT_EQ(next.pattern.currentText(), row.current);
                EXPECT_EQ(next.scope.currentIndex(), row.scope);
            }
    }
}
