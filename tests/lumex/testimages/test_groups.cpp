/*
 * Checks the radio button group, the plain widget group and the clipboard helper. The fixture puts
 * three named radio buttons into one group; the tests change the checks through the group or the
 * buttons and count what remains checked.
 */
#include <gtest/gtest.h>

#include <orv/lumex/XButtonGroup.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>
#include <orv/lumex/XRadioButton.h>
#include <QWidget>

using namespace orv;

namespace {

class Group : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"a", "b", "c"}) {
            auto* r = new XRadioButton(QString::fromLatin1(name), QString());
            // The parent widget owns the buttons, so radios holds plain pointers that nobody
            // deletes.
            r->setParent(&parent);
            r->setObjectName(QString::fromLatin1(name));
            group.addRadio(r);
            radios.push_back(r);
        }
    }
    int checkedCount() const
    {
        int n = 0;
        for (QRadioButton* r : radios)
            n += r->isChecked() ? 1 : 0;
        return n;
    }
    QWidget parent;
    // Declared after its parent so that it is destroyed first and leaves the parent's child list;
    // otherwise the parent would try to delete a member.
    XButtonGroup group{&parent};
    std::vector<QRadioButton*> radios;
};

} // namespace

// An exclusive Qt group does not let its checked button simply be unchecked. The group must manage
// it all the same and be exclusive again afterwards: checking two buttons in turn leaves one.
TEST_F(Group, UncheckAllKeepsTheGroupExclusive)
{
    radios[1]->setChecked(true);
    group.uncheckAll();
    EXPECT_EQ(checkedCount(), 0);
    EXPECT_TRUE(group.exclusive());
    radios[0]->setChecked(true);
    radios[2]->setChecked(true);
    EXPECT_EQ(checkedCount(), 1);
}

TEST_F(Group, SetButtonCheckedByName)
{
    group.setButtonChecked(QStringLiteral("b"), true);
    EXPECT_TRUE(radios[1]->isChecked());
    EXPECT_EQ(checkedCount(), 1);
    // An unknown name checks nothing and also clears the check on "b".
    group.setButtonChecked(QStringLiteral("nobody"), true);
    EXPECT_EQ(checkedCount(), 0);
    group.setButtonChecked(QStringLiteral("c"), true);
    group.setButtonChecked(QStringLiteral("c"), false);
    EXPECT_EQ(checkedCount(), 0);
    EXPECT_EQ(group.buttons().size(), 3);
}

TEST_F(Group, ClickFiresBothListsOnce)
{
    std::vector<QAbstractButton*> buttons;
    std::vector<int> ids;
    group.listenerButton += [&buttons](QAbstractButton* b) { buttons.push_back(b); };
    group.listenerId += [&ids](int id) { ids.push_back(id); };
    // One click must reach both lists, once as the button and once as its ID.
    radios[2]->click();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0], radios[2]);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], group.id(radios[2]));
    group.setEnabled(false);
    EXPECT_FALSE(radios[0]->isEnabled());
}

TEST(WidgetGroup, AppendRemoveAndEnable)
{
    QWidget a, b;
    LumexGroup g;
    EXPECT_EQ(g.toString(), QStringLiteral("0 widgets"));
    g += &a;
    // Adding a widget a second time changes nothing, and the order of adding is kept.
    g.append(&a);
    g += &b;
    EXPECT_EQ(g.widgets, (std::vector<QWidget*>{&a, &b}));
    g.setEnabled(false);
    EXPECT_FALSE(a.isEnabled());
    EXPECT_FALSE(b.isEnabled());
    EXPECT_TRUE(g.remove(&a));
    EXPECT_FALSE(g.remove(&a));
    EXPECT_EQ(g.toString(), QStringLiteral("1 widgets"));
    LumexGroup copy(g);
    LumexGroup moved;
    // The copy was made before the move and serves as the expected content; the source must be
    // left empty.
    moved = std::move(g);
    EXPECT_EQ(moved.widgets, copy.widgets);
    EXPECT_TRUE(g.widgets.empty()); // NOLINT(bugprone-use-after-move)
}

TEST(Clipboard, SetText)
{
    XClipboard::setText(QStringLiteral("copied"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Clipboard), QStringLiteral("copied"));
}
