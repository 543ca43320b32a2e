/*
 * Types text into the line edit of a TypeEditor, presses Return, and compares the current value,
 * the listener calls and the log lines with what is expected. Accepted text becomes the current
 * value and reaches the accept listeners. Refused text leaves the old value, and where errors are
 * counted it reaches the parse error listeners once. Later tests call the text setters directly,
 * which fall back to defaults, and check focus and labels. A LogCapture has to be created before
 * the typing whose messages a test looks up.
 */
#include <gtest/gtest.h>

#include "common/LogCapture.h"

#include <orv/lumex/editors/TypeEditor.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace orv;

namespace {

// setText replaces whatever the field held, and the Return key event is what makes the editor
// parse it. The event is sent straight to the line edit, so the editor needs neither a visible
// window nor the focus.
template <typename T>
void typeAndReturn(TypeEditor<T>& ed, const QString& text)
{
    ed.getLineEditor()->setText(text);
    QTest::keyClick(ed.getLineEditor(), Qt::Key_Return);
}

struct IntCase
{
    const char* text;
    bool accepted;
    int value;           // the value after Return
    const char* warning; // the WARN line, empty for none
};

// Return in an int editor with the bounds 0..10: the value, the refusal and its message.
TEST(LineEditor, ReturnParsesChecksRangeAndWarns)
{
    // Refused rows expect 3, the value set before typing, so they also show that a refusal changes
    // nothing. Text that is no int, such as "0x10" or "4 2", fails in parsing, while 11 and -1
    // parse and then fail the range check, with a different message.
    const IntCase cases[] = {
        {" 7 ", true, 7, ""},
        {"10", true, 10, ""},
        {"0", true, 0, ""},
        {"11", false, 3, "TypeEditor::parse, parsed ok, object:11, but out of range => get_min:0, get_max:10"},
        {"-1", false, 3, "TypeEditor::parse, parsed ok, object:-1, but out of range => get_min:0, get_max:10"},
        {"0x10", false, 3, "TypeEditor::parse, std, parsing problems with: '0x10'"},
        {"4 2", false, 3, "TypeEditor::parse, std, parsing problems with: '4 2'"},
        {"", false, 3, "TypeEditor::parse, std, parsing problems with: ''"},
        {"abc", false, 3, "TypeEditor::parse, std, parsing problems with: 'abc'"},
    };
    // One capture spans the whole loop, because the warnings are counted and looked up after it.
    LogCapture log;
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.text);
        TypeEditor<int> ed;
        // Both bounds are inclusive: 0 and 10 are accepted, -1 and 11 are not.
        ed.setStringMin(QStringLiteral("0"));
        ed.setStringMax(QStringLiteral("10"));
        ed.setValueCurrent(3);
        // Counting the calls, not just noting them, also catches a listener that is notified twice
        // for one Return.
        int accepted = 0;
        int errors = 0;
        ed.listenerAccepted.add([&](const int&) { ++accepted; });
        ed.listenerParseError.add([&] { ++errors; });
        typeAndReturn(ed, QString::fromLatin1(c.text));
        EXPECT_EQ(ed.valueCurrent(), c.value);
        EXPECT_EQ(accepted, c.accepted ? 1 : 0);
        EXPECT_EQ(errors, c.accepted ? 0 : 1);
    }
    const auto lines = log.lines();
    int warnings = 0;
    // Counting by prefix finds surplus warnings that the lookups of exact lines below would miss.
    for (const auto& l : lines)
        warnings += l.text.startsWith(QStringLiteral("TypeEditor::parse")) ? 1 : 0;
    EXPECT_EQ(warnings, 6); // one per refused text, none for the accepted ones
    for (const IntCase& c : cases) {
        if (!*c.warning)
            continue;
        const auto* line = log.find(lines, QString::fromLatin1(c.warning));
        // The assertion has to end the test on a null line, since the next statement dereferences
        // it.
        ASSERT_NE(line, nullptr) << c.warning;
        EXPECT_EQ(line->level, 8u);
    }
}

TEST(LineEditor, DefaultBoundsAreTheTypesRange)
{
    // No bounds are set here. 32768 is one above the largest short, and it fails as a parsing
    // problem, not as a range error, so -32768 stays.
    TypeEditor<short> s;
    typeAndReturn(s, QStringLiteral("-32768"));
    EXPECT_EQ(s.valueCurrent(), -32768);
    LogCapture log;
    typeAndReturn(s, QStringLiteral("32768"));
    EXPECT_EQ(s.valueCurrent(), -32768);
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("TypeEditor::parse, std, parsing problems with: '32768'")), nullptr);

    // numeric_limits::min() of a real type is its smallest positive normal number. A default lower
    // bound taken from it would refuse -2.5, 0 and -1e300, so these texts pin the bound to the
    // lowest value.
    TypeEditor<float> f;
    typeAndReturn(f, QStringLiteral("-2.5"));
    EXPECT_EQ(f.valueCurrent(), -2.5f);
    TypeEditor<double> d;
    typeAndReturn(d, QStringLiteral("0"));
    EXPECT_EQ(d.valueCurrent(), 0.0);
    typeAndReturn(d, QStringLiteral("-1e300"));
    EXPECT_EQ(d.valueCurrent(), -1e300);
    EXPECT_EQ(d.getType(), QStringLiteral("double"));
}

// Not-a-number passes every "v < min || v > max" test: it is refused as a number, whatever the bounds.
TEST(LineEditor, RealsRefuseNonFiniteValues)
{
    LogCapture log;
    for (const char* text : {"nan", "NaN", "inf", "-inf"}) {
        SCOPED_TRACE(text);
        TypeEditor<float> f;
        f.setStringMin(QStringLiteral("0"));
        f.setStringMax(QStringLiteral("10"));
        f.setValueCurrent(3.0f);
        int errors = 0;
        f.listenerParseError.add([&] { ++errors; });
        typeAndReturn(f, QString::fromLatin1(text));
        // A NaN that had been stored would fail this comparison too, because NaN equals nothing.
        EXPECT_EQ(f.valueCurrent(), 3.0f);
        EXPECT_EQ(errors, 1);

        // The double keeps its default bounds, so here the refusal cannot come from the limits 0
        // and 10.
        TypeEditor<double> d;
        d.setValueCurrent(3.0);
        typeAndReturn(d, QString::fromLatin1(text));
        EXPECT_EQ(d.valueCurrent(), 3.0);
    }
}

TEST(LineEditor, TextBoundsAndTheNameRule)
{
    struct Case
    {
        const char* object;
        const char* text;
        bool accepted;
        const char* warning;
    };
    // "ab" fails the minimum length without a message. The name rule depends on the exact object
    // name: "nAme" takes "9 x", although it starts with a digit and holds a space. The literal
    // with \xc3\xa4 is split because b and c are hex digits and would be read as part of the
    // escape.
    const Case cases[] = {
        {"title", "ab", false, ""},
        {"title", "abc", true, ""},
        {"name", "9lives", false,
         "AbstractEditor::parseStringGeneral, name must start_global with a letter ! - '9' not allowed"},
        {"name", "my name", false, "AbstractEditor::parseStringGeneral, name, char ' ' not allowed !"},
        {"name",
         "\xc3\xa4"
         "bc",
         false, "AbstractEditor::parseStringGeneral, name, char '\xc3\xa4' not allowed !"},
        {"name", "a_b-9", true, ""},
        {"nAme", "9 x", true, ""},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " " + c.text);
        TypeEditor<QString> ed;
        ed.setObjectName(QString::fromLatin1(c.object));
        // For text the minimum is a length: two characters are refused, three pass. A maximum that
        // is no number does not stop the accepted rows, the longest of which has five characters.
        ed.setStringMin(QStringLiteral("3"));
        ed.setStringMax(QStringLiteral("not a number"));
        int errors = 0;
        ed.listenerParseError.add([&] { ++errors; });
        // Decoding as UTF-8 turns the two bytes c3 a4 into one character, so that text has length
        // three, passes the minimum and reaches the name rule.
        typeAndReturn(ed, QString::fromUtf8(c.text));
        EXPECT_EQ(errors, c.accepted ? 0 : 1);
        EXPECT_EQ(ed.valueCurrent(), c.accepted ? QString::fromUtf8(c.text) : QString());
    }
    // a single letter is refused without a message
    TypeEditor<QString> single;
    single.setObjectName(QStringLiteral("name"));
    typeAndReturn(single, QStringLiteral("a"));
    EXPECT_TRUE(single.valueCurrent().isEmpty());
    const auto lines = log.lines();
    int messages = 0;
    for (const auto& l : lines)
        messages += l.text.contains(QStringLiteral("parseStringGeneral")) ? 1 : 0;
    // Four rows are refused but "ab" is silent, and so is the single letter, which leaves three
    // messages.
    EXPECT_EQ(messages, 3);
    for (const Case& c : cases) {
        if (*c.warning) {
            EXPECT_NE(log.find(lines, QString::fromUtf8(c.warning)), nullptr) << c.warning;
        }
    }
}

TEST(LineEditor, CompositeTypesUseTheSmartParse)
{
    TypeEditor<QPoint> p;
    p.setValueCurrent(QPoint(5, 6));
    LogCapture log;
    // The parts are separated by a comma. With a semicolon the parse fails and the point stays at
    // 5,6.
    typeAndReturn(p, QStringLiteral("1;2"));
    EXPECT_EQ(p.valueCurrent(), QPoint(5, 6));
    typeAndReturn(p, QStringLiteral("1,2"));
    EXPECT_EQ(p.valueCurrent(), QPoint(1, 2));
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("::smartParse<QPoint>, parsing problems with: '1;2'")), nullptr);

    TypeEditor<GuiArray<int>> a;
    typeAndReturn(a, QStringLiteral("1,2,3"));
    // The extra parentheses keep the preprocessor from splitting the macro argument at the commas
    // inside the braces.
    EXPECT_EQ(a.valueCurrent().values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(a.toString(), QStringLiteral("AbstractPanel<GuiArray<int>>, valueCurrent:size():3, [1,2,3]"));
}

TEST(LineEditor, TextSettersAndTheirDefaults)
{
    TypeEditor<int> ed;
    // Starting from 9 makes the fall to 0 on empty text visible.
    ed.setValueCurrent(9);
    ed.setStringCurrent(QString());
    EXPECT_EQ(ed.valueCurrent(), 0);
    EXPECT_EQ(ed.getLineEditor()->text(), QStringLiteral("0"));
    ed.setStringCurrent(QStringLiteral("x"));
    EXPECT_EQ(ed.valueCurrent(), 0);
    // Empty text sets the bound to 0, not to the type's limit, whereas the unreadable minimum
    // below becomes the lowest int.
    ed.setStringMax(QString());
    EXPECT_EQ(ed.valueMax(), 0);
    ed.setStringMin(QStringLiteral("bad"));
    EXPECT_EQ(ed.valueMin(), std::numeric_limits<int>::lowest());
}

// Accept notifies the typed listeners, then the text ones, then the focus moves on (or stays).
TEST(LineEditor, AcceptOrderAndFocusNext)
{
    for (bool next : {true, false}) {
        SCOPED_TRACE(next);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // The layout hands both widgets to the window, which deletes them at the end of each
        // round.
        auto* ed = new TypeEditor<int>;
        auto* other = new QLineEdit;
        layout->addWidget(ed);
        layout->addWidget(other);
        window.show();
        // A widget has the keyboard focus only inside the active window, and activation may arrive
        // late, hence the wait below.
        QApplication::setActiveWindow(&window);
        ed->setFlagFocusNextChild(next);
        ed->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ed->getLineEditor()->hasFocus(); }, 5000));
        std::vector<QString> order;
        ed->listenerAccepted.add([&](const int& v) { order.push_back(QStringLiteral("typed %1").arg(v)); });
        ed->listenerAcceptedString.add([&](const QString& v) { order.push_back(QStringLiteral("text ") + v); });
        typeAndReturn(*ed, QStringLiteral("5"));
        EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("typed 5"), QStringLiteral("text 5")}));
        EXPECT_EQ(other->hasFocus(), next);
        EXPECT_EQ(ed->getLineEditor()->hasFocus(), !next);
    }
}

TEST(LineEditor, LabelsAndDelayedFocus)
{
    TypeEditor<int> ed;
    ed.setMinWidthLabel(77); // no label: nothing happens
    EXPECT_EQ(ed.widgetAt(0), ed.getLineEditor());
    QLabel* first = ed.insertLabel(QStringLiteral("first"), 0, Qt::AlignLeft);
    QLabel* second = ed.insertLabel(QStringLiteral("second"), 30, Qt::AlignRight);
    // Inserting puts a label in front, so the second one moves the first to index 1.
    // setMinWidthLabel then widens the front label from 30 to 77.
    EXPECT_EQ(ed.widgetAt(0), second);
    EXPECT_EQ(ed.widgetAt(1), first);
    EXPECT_EQ(second->minimumWidth(), 30);
    ed.setMinWidthLabel(77);
    EXPECT_EQ(second->minimumWidth(), 77);

    // a delayed focus on an editor that is gone in the meantime does nothing
    auto* gone = new TypeEditor<int>;
    gone->setFocusMS(200);
    delete gone;
    // The wait outlasts the 200 ms delay, so a focus call still pending for the deleted editor
    // would run during this test.
    QTest::qWait(300);
}

} // namespace
