/*
 * Checks how a property value reaches its listeners and its bound buttons. The listeners append to
 * local vectors or counters, so a test can compare the exact run of notifications. The button
 * tests use real Qt widgets and drive changes from both ends, by click and by assignment, so a
 * QApplication must exist before they run.
 */
#include "common/LogCapture.h"

#include <orv/lumex/XProp.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include <vector>

using orv::XProp;
using orv::XPropBool;

TEST(XProp, FiresOnlyOnChange)
{
    XProp<int> p(3);
    std::vector<int> seen;
    p.listenerChanged += [&](const int& v) { seen.push_back(v); };
    // Writing an equal value is silent: starting from 3, the writes 3, 4, 4, 1 leave just 4 and 1
    // in seen.
    p = 3;
    p = 4;
    p = 4;
    p = 1;
    EXPECT_EQ(seen, (std::vector<int>{4, 1}));
    EXPECT_EQ(p.get(), 1);
    EXPECT_EQ(p.toString(), "1");

    XProp<QString> text;
    int fired = 0;
    text.listenerChanged += [&](const QString&) { ++fired; };
    text = QString("a");
    text = QString("a");
    EXPECT_EQ(fired, 1);

    // The listener added to p moves along with the value, so the 9 written through moved still
    // lands in seen.
    XProp<int> moved(std::move(p));
    moved = 9;
    EXPECT_EQ(seen.back(), 9);
}

TEST(XProp, StringLiteralOnABoolPropertyIsRefused)
{
    LogCapture log;
    XProp<bool> flag("true");
    EXPECT_FALSE(flag.get());
    flag = true;
    // The refused write keeps the earlier true. A pointer also converts to true in C++, so the log
    // lines below are what tell refusal from conversion.
    flag = "false";
    EXPECT_TRUE(flag.get());
    EXPECT_EQ(flag.toString(), "true");
    const auto lines = log.lines();
    EXPECT_TRUE(log.find(lines, "XProp_inline::XProp, SHOULD NOT BE HERE"));
    EXPECT_TRUE(log.find(lines, "XProp_inline::operator=, pointer'false', SHOULD NOT BE HERE"));
    EXPECT_TRUE(log.find(lines, "XProp_inline::operator='true'"));
}

TEST(XPropBool, ToggleAndAssign)
{
    XPropBool b;
    std::vector<bool> seen;
    b.listenerChanged += [&](const bool& v) { seen.push_back(v); };
    EXPECT_TRUE(b.toggle());
    b = true;
    b = false;
    EXPECT_FALSE(static_cast<bool>(b));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(b.toString(), "false");
}

TEST(XPropBool, CheckableButtonFollowsWithoutSignals)
{
    XPropBool prop;
    QCheckBox box;
    int toggledSignals = 0;
    QObject::connect(&box, &QCheckBox::toggled, [&](bool) { ++toggledSignals; });
    prop.registerButton(&box, true, false);
    EXPECT_TRUE(box.isCheckable());
    EXPECT_FALSE(box.isChecked());

    box.click();
    EXPECT_TRUE(static_cast<bool>(prop));
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(toggledSignals, 1);

    prop = false;
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(toggledSignals, 1);
    EXPECT_FALSE(box.signalsBlocked());
}

TEST(XPropBool, PlainButtonOnlyToggles)
{
    XPropBool prop(true);
    QPushButton button;
    prop.registerButton(&button, false, true);
    prop.registerButton(nullptr, true, true);
    button.click();
    EXPECT_FALSE(static_cast<bool>(prop));
    prop = true;
    EXPECT_FALSE(button.isCheckable());
    EXPECT_FALSE(button.isChecked());
}

TEST(XPropBool, DeletedButtonNoLongerFollows)
{
    XPropBool prop;
    auto* box = new QCheckBox;
    prop.registerButton(box, true, false);
    box->click();
    EXPECT_TRUE(static_cast<bool>(prop));
    // The property still had this box registered, so the next write must cope with a button that
    // is gone.
    delete box;
    prop = false;
    EXPECT_FALSE(static_cast<bool>(prop));
}
