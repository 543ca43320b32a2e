/*
 * Drives the concrete editors one at a time through their real widgets: clicks, the Return key and
 * modal dialogs answered from timers. Each test sets a value or acts as the user, then compares
 * the stored value, what the widget shows and what the accepted listeners were told. The editors
 * differ in when they notify: a programmatic set is silent for the check box but reported by the
 * combo box, and dialog changes count only once confirmed. Dialog tests must schedule their answer
 * before opening, because the opening call blocks.
 */
#include <gtest/gtest.h>

#include "common/LogCapture.h"

#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XColorLabel.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XTextEdit.h>
#include <orv/lumex/editors/ConcreteEditors.h>

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace orv;

namespace {

TEST(ConcreteEditors, BoolAcceptsUserClicksOnly)
{
    EditorBool ed;
    std::vector<bool> accepted;
    ed.listenerAccepted.add([&](const bool& v) { accepted.push_back(v); });
    // Setting the value moves the check mark but tells no listener; only the click below does.
    ed.setValueCurrent(true);
    EXPECT_TRUE(ed.checkBox()->isChecked());
    EXPECT_TRUE(accepted.empty());
    ed.show();
    // The click lands near the left edge, where the indicator sits, since a click on the empty
    // area beside a check box need not toggle it.
    QTest::mouseClick(ed.checkBox(), Qt::LeftButton, Qt::NoModifier, QPoint(4, ed.checkBox()->height() / 2));
    EXPECT_EQ(accepted, std::vector<bool>{false});
    EXPECT_FALSE(ed.valueCurrent());
    EXPECT_EQ(ed.valueCurrentAsString(), QStringLiteral("false"));
}

TEST(ConcreteEditors, ComboAppendsItemsAndKeepsOutOfRangeIndex)
{
    EditorCombo ed;
    std::vector<int> accepted;
    ed.listenerAccepted.add([&](const int& v) { accepted.push_back(v); });
    // Comma, space and tab all separate items, and ", " counts as one break, so this gives a, b
    // and c. The second call appends d as item 3 instead of refilling the list.
    ed.buildByString(QStringLiteral("a, b\tc"));
    ed.buildByString(QStringLiteral("d"));
    ASSERT_EQ(ed.comboBox()->count(), 4);
    EXPECT_EQ(ed.comboBox()->itemText(3), QStringLiteral("d"));
    EXPECT_EQ(accepted, std::vector<int>{0}); // the first item made index 0 current
    ed.setValueCurrent(2);
    EXPECT_EQ(ed.comboBox()->currentIndex(), 2);
    EXPECT_EQ(accepted.back(), 2);
    // With four items, index 9 cannot be shown: the box stays at 2 while the editor keeps 9, so
    // the stored value and the visible index may differ.
    ed.setValueCurrent(9);
    EXPECT_EQ(ed.comboBox()->currentIndex(), 2);
    EXPECT_EQ(ed.valueCurrent(), 9);

    LogCapture log;
    // An empty string is only warned about; the four existing items stay.
    ed.buildByString(QString());
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("EditorCombo::buildByString, no items ?")), nullptr);
    EXPECT_EQ(ed.comboBox()->count(), 4);
}

// Cancelling the font dialog (closed from a timer) after highlighting another font restores the font.
TEST(ConcreteEditors, FontDialogCancelRestoresAndNeverAccepts)
{
    EditorQFont ed;
    ed.setStringCurrent(QStringLiteral("Arial,10,false,false"));
    int accepted = 0;
    ed.listenerAccepted.add([&](const QFont&) { ++accepted; });
    QString seenInDialog;
    bool dialogSeen = false;
    // The timer must be armed first, since openFontDialog returns only after the dialog is closed.
    // The lambda then runs inside the dialog's own event loop.
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialogSeen = true;
        dialog->setCurrentFont(QFont(QStringLiteral("Courier"), 20, 75));
        // Read before reject, because highlighting a font already changes the editor's value and
        // cancelling puts the old one back.
        seenInDialog = ed.valueCurrentAsString();
        dialog->reject();
    });
    // If the first timer does not find a font dialog, this closes whatever modal widget is open
    // after ten seconds, so the test fails instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    watchdog.start(10000);
    ed.openFontDialog();
    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(seenInDialog.contains(QStringLiteral(",20,"))) << seenInDialog.toStdString();
    EXPECT_EQ(ed.valueCurrentAsString(), QStringLiteral("Arial,10,false,false"));
    EXPECT_EQ(ed.findChild<QLineEdit*>(EditorNames::edFont)->text(), QStringLiteral("Arial,10,false,false"));
    // Neither the live preview nor the restore on cancel counts as an acceptance.
    EXPECT_EQ(accepted, 0);
}

TEST(ConcreteEditors, FontLineReturnUpdatesOnlyOnAFont)
{
    EditorQFont ed;
    auto* line = ed.findChild<QLineEdit*>(EditorNames::edFont);
    auto* preview = ed.findChild<QLabel*>(EditorNames::fontLabel);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(preview, nullptr);
    line->setText(QStringLiteral("Arial,12,true,true"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(preview->font().pointSize(), 12);
    EXPECT_TRUE(preview->font().italic());
    // Two fields are not enough for a font, so Return keeps the value from the four-field text
    // entered before.
    line->setText(QStringLiteral("Arial,12"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(ed.valueCurrentAsString(), QStringLiteral("Arial,12,true,true"));
}

TEST(ConcreteEditors, String64ShowsPlainTextAndWritesBase64)
{
    EditorString64 ed;
    // The editor takes Base64 in and gives Base64 out as XML, while the text box and the plain
    // string value hold the decoded text.
    ed.setStringCurrent(QStringLiteral("aGFsbG8="));
    EXPECT_EQ(ed.textBox()->toPlainText(), QStringLiteral("hallo"));
    EXPECT_EQ(ed.valueCurrentAsXMLString(), QStringLiteral("aGFsbG8="));
    EXPECT_EQ(ed.valueCurrentAsString(), QStringLiteral("hallo"));
    ed.textBox()->setPlainText(QStringLiteral("x"));
    ASSERT_TRUE(ed.parseField());
    // The single byte of "x" fills two Base64 characters, and two equals signs pad the group to
    // four: "eA==".
    EXPECT_EQ(ed.valueCurrentAsXMLString(), QStringLiteral("eA=="));
}

TEST(ConcreteEditors, StringEnumRefillsAndSelects)
{
    EditorStringEnum ed;
    std::vector<int> accepted;
    ed.listenerAccepted.add([&](const StringEnum& v) { accepted.push_back(v.index()); });
    // The text holds the selected index first and the names after it, so index 2 selects high.
    ed.setValueCurrent(StringEnum(QStringLiteral("2,low,medium,high")));
    ASSERT_EQ(ed.comboBox()->count(), 3);
    EXPECT_EQ(ed.comboBox()->currentIndex(), 2);
    EXPECT_EQ(ed.valueCurrent().index(), 2);
    ASSERT_FALSE(accepted.empty());
    // Only the last notification is checked, as refilling the box may report other indexes on the
    // way.
    EXPECT_EQ(accepted.back(), 2);
}

TEST(ConcreteEditors, TimeZoneAndColour)
{
    EditorQTimeZone tz;
    tz.setStringCurrent(QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(tz.valueCurrentAsString(), QStringLiteral("Europe/Berlin"));
    // An unknown zone id is ignored and the previous zone stays.
    tz.setStringCurrent(QStringLiteral("Mars/Olympus"));
    EXPECT_EQ(tz.valueCurrentAsString(), QStringLiteral("Europe/Berlin"));
    tz.setWidthMinColorLabel(123);
    EXPECT_EQ(tz.findChild<QComboBox*>(EditorNames::comboTZ)->minimumWidth(), 123);

    EditorQColor col;
    col.show();
    std::vector<QString> accepted;
    col.listenerAcceptedString.add([&](const QString& s) { accepted.push_back(s); });
    auto* label = col.findChild<XColorLabel*>(EditorNames::colLabel);
    ASSERT_NE(label, nullptr);
    // a click on the swatch opens the colour dialog; it is answered from a timer
    const auto clickAndAnswer = [&](const QColor& pick) {
        // The timer writes to this local by reference, so the click must not return before the
        // dialog has been answered. The result also proves that the dialog appeared.
        bool seen = false;
        QTimer::singleShot(50, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            // An invalid colour, such as a default QColor, stands for cancelling.
            if (pick.isValid()) {
                dialog->setCurrentColor(pick);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        return seen;
    };
    EXPECT_TRUE(clickAndAnswer(QColor(Qt::red)));
    EXPECT_EQ(accepted, std::vector<QString>{QStringLiteral("#ff0000")});
    EXPECT_TRUE(clickAndAnswer(QColor())); // cancelled
    // Cancelling adds no second notification, and the red picked before is kept.
    EXPECT_EQ(accepted.size(), 1u);
    EXPECT_EQ(col.valueCurrentAsString(), QStringLiteral("#ff0000"));
    ASSERT_TRUE(col.parseField());
    EXPECT_EQ(col.valueCurrentAsString(), QStringLiteral("#ff0000"));
}

TEST(ConcreteEditors, UserDefinedWithAndWithoutCallbacks)
{
    EditorUserDefined ed;
    // Without callbacks the editor parses successfully and yields empty strings, so an
    // unconfigured field does not block parsing a whole panel.
    EXPECT_TRUE(ed.parseField());
    EXPECT_TRUE(ed.valueCurrentAsString().isEmpty());
    EXPECT_TRUE(ed.valueCurrentAsXMLString().isEmpty());
    QString shown;
    ed.function_set_string = [&](QString s) { shown = s; };
    // The callback's result becomes the editor's own parse result, so a custom widget can refuse
    // its input.
    ed.function_parse = [] { return false; };
    ed.function_val_xml = [] { return QStringLiteral("xml"); };
    ed.setStringCurrent(QStringLiteral("v"));
    EXPECT_EQ(shown, QStringLiteral("v"));
    EXPECT_FALSE(ed.parseField());
    EXPECT_EQ(ed.valueCurrentAsXMLString(), QStringLiteral("xml"));
    EXPECT_EQ(ed.getType(), QStringLiteral("userDefined"));
}

} // namespace
