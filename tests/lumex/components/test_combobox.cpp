// The combo box: history, items and separators, selection with or without signals, editor keys.
#include <gtest/gtest.h>

#include "common/ProcessUntil.h"

#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLineEdit.h>

#include <QAbstractItemView>
#include <QTest>

#include <vector>

using orv::XComboBox;

// An exact, case-sensitive match decides whether a text is already in the history. Of the six
// texts, the second "*.cpp" and the second "*.h" are dropped and the first ones keep their place,
// while "*.CPP" counts as new, so four remain.
TEST(ComboBox, HistoryAppendsEachTextOnceInOrderOfFirstUse)
{
    XComboBox combo;
    for (const char* t : {"*.cpp", "*.h", "*.cpp", "*.CPP", "*.h", "notes*"})
        combo.add_to_history(QString::fromUtf8(t), Qt::MatchCaseSensitive);
    EXPECT_EQ(combo.items(), (std::vector<QString>{"*.cpp", "*.h", "*.CPP", "notes*"}));
    EXPECT_EQ(combo.get_string_items(), combo.items());
}

TEST(ComboBox, ItemsSeparatorsAndLookups)
{
    XComboBox combo;
    combo.add(QStringLiteral("one"), QVariant(QStringLiteral("1")), QStringLiteral("first"));
    // A "-" added this way becomes a separator but still takes an index, which is why "two" ends
    // up at 2 and the count is 3.
    combo.add(QStringLiteral("-"), QVariant(), QString());
    combo.add(orv::ComboBoxData{QStringLiteral("two"), QStringLiteral("2"), QString()});
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemData(1, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("separator"));
    EXPECT_EQ(combo.itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("first"));
    EXPECT_EQ(combo.itemData(2).toString(), QStringLiteral("2"));
    EXPECT_EQ(combo.item_index(QStringLiteral("two")), 2);
    // The lookup is case-sensitive and answers -1 when nothing matches.
    EXPECT_EQ(combo.item_index(QStringLiteral("TWO")), -1);
    // Index 3 is one past the last item; the answer is an empty string, so callers need no range
    // check first.
    EXPECT_EQ(combo.item_at(3), QString());

    // a plain text list keeps "-" as a text; an empty list without append still clears
    combo.set_data(std::vector<QString>{"a", "-"}, true);
    // Appending keeps the three earlier entries, so the new texts land at indexes 3 and 4.
    EXPECT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.item_at(4), QStringLiteral("-"));
    // Unlike set_data without append, set_args with an empty list leaves the five items in place.
    combo.set_args(0, false, {});
    EXPECT_EQ(combo.count(), 5);
    combo.set_data(std::vector<QString>{}, false);
    EXPECT_EQ(combo.count(), 0);

    combo.set_data(std::vector<orv::ComboBoxData>{{"x", "", ""}, {"-", "", ""}, {"y", "", ""}}, false);
    EXPECT_EQ(combo.count(), 3);
    // The result tells whether the text was found, so removing the same text twice gives true,
    // then false.
    EXPECT_TRUE(combo.item_remove(QStringLiteral("x")));
    EXPECT_FALSE(combo.item_remove(QStringLiteral("x")));
}

TEST(ComboBox, SelectionWithAndWithoutSignals)
{
    XComboBox combo;
    combo.set_data(std::vector<QString>{"a", "b", "c"}, false);
    std::vector<int> changed;
    combo.listenerIndexChanged += [&changed](int i) { changed.push_back(i); };

    // The false argument moves the index without reaching the listener; the check after it makes
    // sure the temporary silence does not outlast the call.
    combo.setCurrentIndex(2, false);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_TRUE(changed.empty());
    EXPECT_FALSE(combo.signalsBlocked());

    // With three items the highest index is 2, so 3 is refused and the earlier selection survives.
    EXPECT_FALSE(combo.item_index_select(3, true));
    EXPECT_EQ(combo.currentIndex(), 2);
    // Selecting by text returns the index it chose, or -1 for an unknown text.
    EXPECT_EQ(combo.item_select(QStringLiteral("a"), true), 0);
    EXPECT_EQ(changed, std::vector<int>{0});
    EXPECT_EQ(combo.item_select(QStringLiteral("zz"), true), -1);

    // a combo box its owner blocked stays blocked
    combo.blockSignals(true);
    // Asking for signals does not lift a block that the owner set before, so the list still holds
    // the single 0 from selecting "a".
    combo.setCurrentIndex(1, true);
    EXPECT_TRUE(combo.signalsBlocked());
    EXPECT_EQ(changed.size(), 1u);
}

TEST(ComboBox, ActivatingAnEmptyTextFiresOnlyTheIndex)
{
    XComboBox combo;
    combo.set_data(std::vector<QString>{"", "a"}, false);
    std::vector<int> indexes;
    std::vector<QString> texts;
    combo.listenerActivated += [&indexes](int i) { indexes.push_back(i); };
    combo.listenerActivatedText += [&texts](const QString& t) { texts.push_back(t); };
    // The Qt signals are emitted directly, so no popup or mouse is needed. Both indexes are passed
    // on, but the empty text is filtered out before the text listeners.
    emit combo.activated(0);
    emit combo.textActivated(QString());
    emit combo.activated(1);
    emit combo.textActivated(QStringLiteral("a"));
    EXPECT_EQ(indexes, (std::vector<int>{0, 1}));
    EXPECT_EQ(texts, std::vector<QString>{"a"});
}

namespace {

// A shown editable combo box that records the Enter lists.
struct EditorFixture : public ::testing::Test
{
    // Both listeners write into one vector, so a test can check their order as well as their
    // calls. They are attached while the box has no editor yet and must still work once a test
    // installs one. The window has to be exposed before keys are sent.
    void SetUp() override
    {
        combo.set_data(std::vector<QString>{"first", "second"}, false);
        combo.listenerEnterText += [this](const QString& t) { entered.push_back(t); };
        combo.listenerEnter += [this]() { entered.push_back(QStringLiteral("<enter>")); };
        combo.resize(200, 30);
        combo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    }

    // The box must be editable first, because Qt returns a null lineEdit() otherwise. Clearing
    // removes the text of the current item, which would otherwise mix with the typed keys.
    void typeAndEnter(const QString& text)
    {
        combo.lineEdit()->setFocus();
        combo.lineEdit()->clear();
        QTest::keyClicks(combo.lineEdit(), text);
        QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    }

    XComboBox combo;
    std::vector<QString> entered;
};

} // namespace

TEST_F(EditorFixture, PlainEditorKeepsTheBlanks)
{
    combo.setEditable(true);
    // Making the box editable a second time must not hook up Enter again: one Return gives one
    // text and one "<enter>".
    combo.setEditable(true);
    typeAndEnter(QStringLiteral("  word  "));
    EXPECT_EQ(entered, (std::vector<QString>{"  word  ", "<enter>"}));
    EXPECT_EQ(combo.getXLineEdit(), nullptr);
}

TEST_F(EditorFixture, FrameworkEditorTrimsAndOpensTheListOnArrows)
{
    combo.set_XLineEdit(true);
    ASSERT_NE(combo.getXLineEdit(), nullptr);
    EXPECT_EQ(combo.lineEdit(), combo.getXLineEdit());
    typeAndEnter(QStringLiteral("  word  "));
    EXPECT_EQ(entered, (std::vector<QString>{"word", "<enter>"}));

    EXPECT_FALSE(combo.view()->isVisible());
    QTest::keyClick(combo.lineEdit(), Qt::Key_Down);
    EXPECT_TRUE(orvtest::processUntil([this]() { return combo.view()->isVisible(); }, 5000));
    // The list has to be hidden before Key_Up is tried, or the popup left from Key_Down would
    // satisfy the next check.
    combo.hidePopup();
    EXPECT_TRUE(orvtest::processUntil([this]() { return !combo.view()->isVisible(); }, 5000));
    QTest::keyClick(combo.lineEdit(), Qt::Key_Up);
    EXPECT_TRUE(orvtest::processUntil([this]() { return combo.view()->isVisible(); }, 5000));
    combo.hidePopup();

    // Switching the framework editor off does not fall back to the plain one; the box stops being
    // editable.
    combo.set_XLineEdit(false);
    EXPECT_EQ(combo.getXLineEdit(), nullptr);
    EXPECT_FALSE(combo.isEditable());
}
