/*
 * Checks the text that XTools produces for Qt values, comparing whole strings so that a change in
 * spelling or punctuation fails. The event tests look at one table from three sides: lookup by
 * number, agreement with Qt's own enumeration, and the log listing. The last test covers small
 * value formatters, including their answers for null pointers and unknown numbers. Expected
 * strings are literals, so changing a format means changing them here too.
 */
#include <gtest/gtest.h>

#include "common/LogCapture.h"

#include <orv/lumex/XTools.h>

#include <QBuffer>
#include <QIcon>
#include <QLabel>
#include <QMargins>
#include <QMetaEnum>
#include <QTimeZone>

using namespace orv;

TEST(EventNames, NamedUnnamedAndProgramEvents)
{
    const struct
    {
        int type;
        const char* name;
    } cases[] = {{0, "None"},
                 {1, "Timer"},
                 {2, "MouseButtonPress"},
                 {121, "ApplicationActivate"},
                 {122, "ApplicationDeactivate"},
                 {218, "Pointer"},
                 {1000, "User"},
                 {1001, "Q-X-Event"},
                 {65535, "Q-X-Event"},
                 {219, "Q-Other-Event"},
                 {28, "Q-Other-Event"},
                 {150, "Q-Other-Event"},
                 {999, "Q-Other-Event"}};
    // Numbers are cast straight to QEvent::Type so that values without an enumerator can be asked
    // for. Values above User, such as 1001 and 65535, read Q-X-Event, while gaps below it, such as
    // 999, read Q-Other-Event.
    for (const auto& c : cases)
        EXPECT_EQ(XTools::qEventToString(static_cast<QEvent::Type>(c.type)), QString::fromLatin1(c.name)) << c.type;

    QEvent press(QEvent::MouseButtonPress);
    EXPECT_EQ(XTools::toString(&press), QStringLiteral("MouseButtonPress (2)"));
    EXPECT_EQ(XTools::qEventToString(static_cast<const QEvent*>(nullptr)), QStringLiteral("QEvent==nullptr"));
    EXPECT_EQ(XTools::toString(static_cast<const QEvent*>(nullptr)), QStringLiteral("QEvent==nullptr"));
}

// Every name of the table is the enumerator name Qt itself gives that value.
TEST(EventNames, MapAgreesWithQtEnumeration)
{
    const auto& map = XTools::qevent_map_info();
    EXPECT_EQ(map.size(), 167u);
    // None has a name although the table has no entry for it, so the lookup must handle 0 apart
    // from the map.
    EXPECT_EQ(map.count(QEvent::None), 0u);
    EXPECT_EQ(map.at(QEvent::User), QStringLiteral("User"));
    const QMetaEnum meta = QMetaEnum::fromType<QEvent::Type>();
    for (const auto& entry : map) {
        const int v = static_cast<int>(entry.first);
        // Going from name to value copes with Qt's aliases, where two enumerators share a number.
        // An unknown name gives -1 and fails the comparison.
        EXPECT_EQ(meta.keyToValue(entry.second.toLatin1().constData()), v) << entry.second.toStdString();
        EXPECT_EQ(XTools::qEventToString(entry.first), entry.second);
    }
    // Equal addresses show that callers share one map instead of receiving copies.
    EXPECT_EQ(&XTools::qevent_map_info(), &map);
}

TEST(EventNames, ShowMapWritesOneLinePerEntry)
{
    LogCapture capture;
    XTools::show_qevent_map(2);
    std::vector<LogCapture::Line> lines;
    for (const auto& l : capture.lines()) {
        // Other output may reach the capture, so lines are picked by their prefix before counting.
        if (l.text.startsWith(QStringLiteral("XTools::show_qevent_map")))
            lines.push_back(l);
    }
    // One heading plus 167 entries gives 168. The assertion also guards the indexed reads below.
    ASSERT_EQ(lines.size(), 168u);
    EXPECT_EQ(lines.front().text, QStringLiteral("XTools::show_qevent_map, size:167"));
    EXPECT_EQ(lines.front().space, 2u);
    EXPECT_EQ(lines[1].text, QStringLiteral("XTools::show_qevent_map, [1] = 'Timer'"));
    // Entries are indented four deeper than the heading: 2 passed in, 6 here.
    EXPECT_EQ(lines[1].space, 6u);
    EXPECT_EQ(lines.back().text, QStringLiteral("XTools::show_qevent_map, [1000] = 'User'"));
}

TEST(TextForms, ValuesAsText)
{
    // QMargins takes left, top, right, bottom, but the text puts bottom before right, hence 4
    // ahead of 3.
    EXPECT_EQ(XTools::marginAsString(QMargins(1, 2, 3, 4)), QStringLiteral("1,2,4,3"));
    EXPECT_EQ(XTools::timeZoneAsString(QTimeZone("UTC"), true), QStringLiteral("UTC"));
    // With true the region before the slash is dropped; a name without a slash, like UTC, stays
    // whole.
    EXPECT_EQ(XTools::timeZoneAsString(QTimeZone("Europe/Berlin"), true), QStringLiteral("Berlin"));
    EXPECT_EQ(XTools::timeZoneAsString(QTimeZone("Europe/Berlin"), false), QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(XTools::stringListAsString({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("(a,b)"));
    EXPECT_EQ(XTools::stringListAsString({}), QStringLiteral("()"));
    EXPECT_EQ(XTools::stringVectorAsString({QStringLiteral("x")}), QStringLiteral("(x)"));
    EXPECT_EQ(XTools::colorAsString(QColor(255, 0, 0)), QStringLiteral("(255, 0, 0, [255]) - #ff0000"));
    EXPECT_EQ(XTools::role_to_string(15), QStringLiteral("UNKNOWN-ROLE:15"));
    EXPECT_EQ(XTools::role_to_string(256), QStringLiteral("UserRole"));
    EXPECT_EQ(XTools::drop_action_to_string(Qt::TargetMoveAction), QStringLiteral("TargetMoveAction"));
    // 3 is the Copy and Move bits together, which is not an enumerator, so it gets the fallback
    // text.
    EXPECT_EQ(XTools::drop_action_to_string(static_cast<Qt::DropAction>(3)), QStringLiteral("unknown action"));
    EXPECT_EQ(XTools::lineAsString(QLine(1, 2, 3, 4)), QStringLiteral("(1,2 <-> 3,4)"));

    QLabel label;
    EXPECT_EQ(XTools::widgetInfo(&label), QStringLiteral("widget"));
    EXPECT_EQ(XTools::widgetInfo(nullptr), QStringLiteral("widget==nullptr"));
    label.setObjectName(QStringLiteral("name"));
    EXPECT_EQ(XTools::toString(static_cast<const QObject*>(&label)), QStringLiteral("QLabel@name"));
    EXPECT_EQ(XTools::toString(static_cast<const QObject*>(nullptr)), QStringLiteral("obj==nullptr"));

    // The buffer keeps a pointer to these bytes, so they must outlive it. They hold no newline,
    // which is why canReadLine is false, and 2000 is printed with a dot between thousands.
    QByteArray bytes(2000, 'x');
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(XTools::bufferToString(buffer),
              QStringLiteral("(sz:2.000, posMemory:0, canReadLine:false, atEnd:false)"));
    EXPECT_EQ(XTools::iconToString(QIcon()), QStringLiteral("isNull"));
}
