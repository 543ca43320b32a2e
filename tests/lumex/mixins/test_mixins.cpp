// Text from any thread, file drops, line edit, labels, buttons, check boxes, radio buttons, progress bar.
#include "common/LogCaptureScope.h"
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/lumex/XButton.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XElidedLabel.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XProgressBar.h>
#include <orv/lumex/XRadioButton.h>

#include <QAction>
#include <QImage>
#include <QApplication>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <thread>

using namespace orv;

namespace {

// a line edit whose drop handler the test calls directly (Qt routes real drops through its drag manager)
class DropEdit : public XLineEdit
{
public:
    using XLineEdit::dragEnterEvent;
    using XLineEdit::dropEvent;
};

// Builds a copy drop at a fixed point, hands it straight to the handler and returns whether the
// handler took it.
bool dropOnto(DropEdit* w, QMimeData* mime)
{
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // The event starts out refused, so a true result can only come from the handler accepting it.
    drop.ignore();
    w->dropEvent(&drop);
    return drop.isAccepted();
}

} // namespace

// ---------------------------------------------------------------- text mix-in

TEST(TextMixin, WorkerTextArrivesInGuiThreadLastOneStays)
{
    XLabel label(QStringLiteral("old"));
    std::thread worker([&label] {
        // Both texts are set before the GUI thread handles any event; they are applied in call
        // order, so "second" is what stays.
        label.setString(QStringLiteral("first"));
        label.setString(QStringLiteral("second"));
    });
    // The join ensures both calls have returned before the check below, so seeing "old" there
    // shows that the text is deferred, not merely that the worker was slow.
    worker.join();
    // nothing reaches the widget outside the GUI thread's event loop
    EXPECT_EQ(label.text(), QStringLiteral("old"));
    // Running the event loop delivers the waiting texts. The condition waits for the last one,
    // since "first" may be visible for a moment.
    ASSERT_TRUE(orvtest::processUntil([&] { return label.text() == QStringLiteral("second"); }));
}

TEST(TextMixin, GuiThreadTextIsThereAtOnceAndLineEditAnswersTrimmed)
{
    XLabel label;
    label.setString(QStringLiteral("now"));
    EXPECT_EQ(label.getString(), QStringLiteral("now"));

    XLineEdit edit;
    // The raw text has eight characters: two blanks, the word, a blank and a tab. getString strips
    // both ends, while unTrimmed_text gives all eight back.
    edit.setString(QStringLiteral("  word \t"));
    EXPECT_EQ(edit.getString(), QStringLiteral("word"));
    EXPECT_EQ(edit.unTrimmed_text(), QStringLiteral("  word \t"));

    XButton button;
    button.setString(QStringLiteral("Go"));
    EXPECT_EQ(button.text(), QStringLiteral("Go"));
}

TEST(TextMixin, WorkerTextForDestroyedWidgetIsDropped)
{
    // These three are raw pointers because the test has to choose the moment of deletion itself:
    // after the worker's calls, before the event loop runs.
    auto* label = new XLabel(QStringLiteral("x"));
    auto* elided = new XElidedLabel;
    auto* bar = new XProgressBar(0, 100, 0, Qt::Horizontal);
    // The sentinel outlives the other widgets and gets its text last. Once "done" shows, the
    // earlier calls for the deleted widgets have had their turn.
    XLabel sentinel;
    std::thread worker([label, elided, bar, &sentinel] {
        label->setString(QStringLiteral("late"));
        elided->setString(QStringLiteral("late"));
        bar->set_the_value(50);
        sentinel.setString(QStringLiteral("done"));
    });
    // The worker must be finished before the deletes, otherwise it could call methods on freed
    // widgets itself, which is not the case under test.
    worker.join();
    delete label;
    delete elided;
    delete bar;
    // the queued calls run in order now; those for the freed widgets must not touch them (ASan watches)
    ASSERT_TRUE(orvtest::processUntil([&] { return sentinel.text() == QStringLiteral("done"); }));
}

// ---------------------------------------------------------------- file drops

TEST(FileDrop, LocalFilesFireTheFourListsInOrder)
{
    // The directory only supplies absolute paths. Neither a.txt nor b.txt is created, so the drop
    // has to work from the URLs alone.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("a.txt"));
    const QString b = dir.filePath(QStringLiteral("b.txt"));

    DropEdit edit;
    QStringList order;
    QString first;
    std::vector<QString> all;
    std::vector<QFileInfo> infos;
    // Each listener adds its own tag to the same list, so one comparison checks both the order of
    // the four and that each fires exactly once.
    edit.listenerFile += [&](const QString& f) {
        order << "file";
        first = f;
    };
    edit.listenerFiles += [&](const std::vector<QString>& f) {
        order << "files";
        all = f;
    };
    edit.listenerFileInfo += [&](const QFileInfo&) { order << "info"; };
    edit.listenerFileInfos += [&](const std::vector<QFileInfo>& f) {
        order << "infos";
        infos = f;
    };

    QMimeData mime;
    // The web link comes first on purpose: it must be skipped, so three URLs give two files and
    // the "first" file is a.txt, not the link.
    mime.setUrls({QUrl(QStringLiteral("https://example.org/")), QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    EXPECT_TRUE(dropOnto(&edit, &mime));
    // With two files dropped, "file" and "info" still appear once each: the single-file listeners
    // are called per drop, not per file.
    EXPECT_EQ(order, (QStringList{"file", "files", "info", "infos"}));
    EXPECT_EQ(first, a);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], b);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].absoluteFilePath(), a);
    // The drop goes to the listeners only; neither path nor link is inserted into the field.
    EXPECT_TRUE(edit.unTrimmed_text().isEmpty());
}

TEST(FileDrop, WebLinkAcceptedWithoutListenersPlainTextRefused)
{
    DropEdit edit;
    int fired = 0;
    edit.listenerFile += [&](const QString&) { ++fired; };

    QMimeData link;
    link.setUrls({QUrl(QStringLiteral("https://example.org/x"))});
    // The link makes the drop accepted, yet it is no local file, so the file listener stays silent
    // and the counter is still 0 at the end.
    EXPECT_TRUE(dropOnto(&edit, &link));

    QMimeData text;
    text.setText(QStringLiteral("pasted"));
    // Text without URLs is refused and, as the last check shows, is not inserted into the field
    // either.
    EXPECT_FALSE(dropOnto(&edit, &text));
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(edit.unTrimmed_text().isEmpty());
}

TEST(FileDrop, NameEndingInBlankIsKeptAsItIs)
{
    DropEdit edit;
    QString got;
    edit.listenerFile += [&](const QString& f) { got = f; };
    QMimeData mime;
    // The line edit trims its typed text, but a path must keep its last blank, because "/tmp/name"
    // and "/tmp/name " are different files.
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/name "))});
    dropOnto(&edit, &mime);
    EXPECT_EQ(got, QStringLiteral("/tmp/name "));
}

// ---------------------------------------------------------------- line edit

TEST(LineEdit, BlanksOnly)
{
    // For three blanks text() is already the trimmed form, so length and hasContents report an
    // empty field; only the raw text still has the blanks.
    XLineEdit edit(QStringLiteral("   "), QString());
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_FALSE(edit.hasContents());
    EXPECT_EQ(edit.textLen(), 0u);
    EXPECT_EQ(edit.unTrimmed_text(), QStringLiteral("   "));
}

TEST(LineEdit, ReturnGivesTrimmedTextChangesGiveEveryRawText)
{
    XLineEdit edit;
    edit.show();
    QStringList changes;
    QString returned;
    XLineEdit* finished = nullptr;
    edit.listenerTextChanged += [&](const QString& t) { changes << t; };
    edit.listenerReturn += [&](const QString& t) { returned = t; };
    edit.listenerEditingFinished += [&](XLineEdit* e) { finished = e; };
    // Four typed characters give four change calls, each with the raw text so far, including the
    // leading and trailing blank.
    QTest::keyClicks(&edit, QStringLiteral(" ab "));
    // Return triggers two listeners: one receives the trimmed "ab", the other the line edit
    // itself.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(changes, (QStringList{" ", " a", " ab", " ab "}));
    EXPECT_EQ(returned, QStringLiteral("ab"));
    EXPECT_EQ(finished, &edit);
}

TEST(LineEdit, DisabledShortcutsLetTheApplicationShortcutFire)
{
    // Each setting gets a fresh window, field and spy, so a count from the first round cannot leak
    // into the second.
    for (bool disabled : {false, true}) {
        QWidget window;
        auto* edit = new XLineEdit;
        // The window owns the field and the action from here on and deletes them when it goes out
        // of scope at the end of the round.
        edit->setParent(&window);
        auto* action = new QAction(&window);
        action->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_A));
        window.addAction(action);
        QSignalSpy spy(action, &QAction::triggered);
        edit->setShortcutsDisabled(disabled);
        window.show();
        // A shortcut with the default window context fires only in the active window, and the key
        // has to go to the focused field for the two to compete.
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // the field takes Ctrl+A (select all) itself unless its shortcuts are disabled
        EXPECT_EQ(spy.count(), disabled ? 1 : 0) << "disabled=" << disabled;
    }
}

// ---------------------------------------------------------------- labels

TEST(Label, BoldIsQtBoldWeight)
{
    XLabel label(QStringLiteral("b"));
    label.setFontBold();
    EXPECT_EQ(label.font().weight(), static_cast<int>(QFont::Bold));
    // The second call checks that bold is set as a fixed weight and does not grow with repeated
    // calls.
    label.setFontBold();
    EXPECT_EQ(label.font().weight(), static_cast<int>(QFont::Bold));
}

TEST(Label, PixmapFailuresLogOnlyTheirLine)
{
    // The capture has to exist before the first call, since the test counts the log lines of all
    // three pixmap calls together.
    LogCaptureScope log;
    XLabel label;
    EXPECT_FALSE(label.setPixMap(QString(), QSize(16, 16)));
    EXPECT_FALSE(label.setPixMap(QStringLiteral("/no/such/image.png"), QSize(16, 16)));
    // The resource icon loads and must add neither message, so the totals below stay at one each.
    EXPECT_TRUE(label.setPixMap16x16(QStringLiteral(":/res/icons/ov_64x64.png")));
    const auto& lines = log.all();
    int iconLines = 0;
    int pixLines = 0;
    for (const auto& l : lines) {
        iconLines += l.text.contains(QStringLiteral("icon.isNull()")) ? 1 : 0;
        pixLines += l.text.contains(QStringLiteral("pixmap.isNull()")) ? 1 : 0;
    }
    EXPECT_EQ(iconLines, 1);
    EXPECT_EQ(pixLines, 1);
}

TEST(Label, ArgsGrowAndCentre)
{
    XLabel label;
    label.set_args(QStringLiteral("t"), true, true);
    EXPECT_EQ(label.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // The two flags show up as an expanding horizontal policy with vertical stretch 1, and as
    // centred text.
    EXPECT_EQ(label.sizePolicy().verticalStretch(), 1);
    // 0x84 is Qt::AlignHCenter (0x04) plus Qt::AlignVCenter (0x80).
    EXPECT_EQ(static_cast<int>(label.alignment()), 0x84);
    label.setAlignmentRightV();
    // 0x82 is Qt::AlignRight (0x02) plus Qt::AlignVCenter (0x80): the horizontal part is replaced,
    // not added to the old one.
    EXPECT_EQ(static_cast<int>(label.alignment()), 0x82);
}

// ---------------------------------------------------------------- buttons

TEST(Button, AssignReplacesAppendKeepsOrder)
{
    XButton button(QStringLiteral("b"), QString());
    QStringList calls;
    button = [&] { calls << "first"; };
    // Assignment drops the callbacks set before it, so "first" never runs; += then appends behind
    // "second".
    button = [&] { calls << "second"; };
    button += [&] { calls << "third"; };
    button.click();
    EXPECT_EQ(calls, (QStringList{"second", "third"}));
}

TEST(Button, CheckableFiresToggledAfterClicked)
{
    XButton plain;
    XButton checkable;
    // The third argument makes the button checkable. The plain button keeps the default and so
    // reports no toggle.
    checkable.set_args(QStringLiteral("c"), QString(), true, false);
    QStringList calls;
    for (XButton* b : {&plain, &checkable}) {
        b->listenerClicked += [&calls] { calls << "clicked"; };
        b->listenerToggled += [&calls](bool on) { calls << (on ? "on" : "off"); };
    }
    plain.click();
    checkable.click();
    checkable.click();
    // One click on the plain button gives "clicked" alone; the two on the other give "clicked",
    // "on" and "clicked", "off". Qt itself emits toggled before clicked, so this order is the
    // button's own.
    EXPECT_EQ(calls, (QStringList{"clicked", "clicked", "on", "clicked", "off"}));
}

TEST(Button, ClickWithoutCallbacksLogsText)
{
    LogCaptureScope log;
    XButton named(QStringLiteral("Go"), QString());
    XButton empty;
    XButton handled(QStringLiteral("H"), QString());
    // Even an empty callback counts as a handler, so the click on this button is not logged.
    handled += [] {};
    named.click();
    empty.click();
    handled.click();
    EXPECT_TRUE(log.has(QStringLiteral("XButton::XButton, <Go> pressed")));
    // Without a text the message leaves out the angle brackets altogether instead of printing an
    // empty pair.
    EXPECT_TRUE(log.has(QStringLiteral("XButton::XButton, pressed")));
    EXPECT_FALSE(log.has(QStringLiteral("<H>")));
}

TEST(Button, StyleIconAndTextForm)
{
    XButton button(QStringLiteral("OK"), QStringLiteral("tip"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("tip"));
    button.setRollOverStyle(Qt::red, Qt::green, Qt::blue);
    // The sheet is compared character by character: the first colour is for hovering, the second
    // for pressed, the third for checked.
    EXPECT_EQ(button.styleSheet(), QStringLiteral("QPushButton{;}:hover:!pressed{background-color:#ff0000}:pressed { "
                                                  "background-color:#00ff00}:checked {background-color:#0000ff};"));
    QPixmap pix(24, 12);
    pix.fill(Qt::red);
    // A size of 0 by 0 means the pixmap's own size, here 24 by 12.
    EXPECT_TRUE(button.setPixmap(pix, QSize(0, 0)));
    EXPECT_EQ(button.iconSize(), QSize(24, 12));
    // A null image and an empty path are both reported as false to the caller.
    EXPECT_FALSE(button.setImage(QImage(), QSize(8, 8)));
    EXPECT_FALSE(button.setImageIcon(QString(), QSize(8, 8)));
    button.setObjectName(QStringLiteral("ok"));
    EXPECT_EQ(button.toString(), QStringLiteral("XButton@ok, 'OK'"));
}

TEST(CheckBox, ClickFiresAllThreeCodeChangeOnlyState)
{
    XCheckBox box(QStringLiteral("c"), QString());
    QStringList calls;
    box.listenerClicked += [&] { calls << "clicked"; };
    box = [&](bool on) { calls << (on ? "checked" : "unchecked"); };
    box.listenerState += [&](int s) { calls << QString::number(s); };
    box.click();
    // A user click reports the state first (2 is Qt::Checked), then the click, then the bool
    // handler that was assigned to the box.
    EXPECT_EQ(calls, (QStringList{"2", "clicked", "checked"}));
    calls.clear();
    // A change made by code reaches the state listener only, so handlers meant for user clicks do
    // not run.
    box.setChecked(false);
    EXPECT_EQ(calls, (QStringList{"0"}));
}

TEST(RadioButton, BothConstructorsFireClicked)
{
    // Each constructor has to connect the click signal itself, so one button is made with each.
    XRadioButton plain;
    XRadioButton named(QStringLiteral("r"), QString());
    int clicks = 0;
    plain.listenerClicked += [&] { ++clicks; };
    named.listenerClicked += [&] { ++clicks; };
    plain.click();
    named.click();
    EXPECT_EQ(clicks, 2);
    plain.setString(QStringLiteral("p"));
    EXPECT_EQ(plain.text(), QStringLiteral("p"));
}

// ---------------------------------------------------------------- progress bar

TEST(ProgressBar, WorkerValueReadAtOnceShownLater)
{
    XProgressBar bar(0, 10, 0, Qt::Horizontal);
    std::thread worker([&bar] {
        // QProgressBar ignores values outside its range, so 150 can show only once the maximum has
        // risen above the initial 10.
        bar.set_maximum(200);
        bar.set_the_value(150);
    });
    worker.join();
    // The wrapper's getters answer with the worker's numbers at once, while the inherited value()
    // stays at 0 until the GUI thread handles the waiting calls.
    EXPECT_EQ(bar.get_the_value(), 150);
    EXPECT_EQ(bar.get_maximum(), 200);
    EXPECT_EQ(bar.value(), 0);
    ASSERT_TRUE(orvtest::processUntil([&] { return bar.value() == 150; }));
    EXPECT_EQ(bar.maximum(), 200);
}

// ---------------------------------------------------------------- elided label

namespace {

// the pixel rows of the label that hold dark (text) pixels
std::vector<bool> inkRows(XElidedLabel& label)
{
    // The label is rendered into a white image of its own size, and a row counts as inked when at
    // least one pixel has a grey value below 128.
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label.render(&image);
    std::vector<bool> rows(static_cast<size_t>(image.height()), false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                rows[static_cast<size_t>(y)] = true;
    return rows;
}

} // namespace

TEST(ElidedLabel, LineFeedsStartLinesAndANarrowLabelDrawsNothing)
{
    XElidedLabel label;
    // A frame would draw dark pixels of its own, and fixed colours keep the text dark on white
    // under any theme.
    label.setFrameShape(QFrame::NoFrame);
    label.setStyleSheet(QStringLiteral("color: black; background: white;"));
    label.setText(QStringLiteral("W\n\nW"));
    label.resize(200, 200);
    const int spacing = label.fontMetrics().lineSpacing();
    const auto rows = inkRows(label);
    auto anyInk = [&rows](int from, int to) {
        // The range is clamped to the image, so callers may pass bounds beyond the last row.
        for (int y = std::max(0, from); y < std::min<int>(to, static_cast<int>(rows.size())); ++y)
            if (rows[static_cast<size_t>(y)])
                return true;
        return false;
    };
    // first letter on line 1, an empty line 2, the second letter on line 3
    EXPECT_TRUE(anyInk(0, spacing + 1));
    EXPECT_FALSE(anyInk(spacing + 2, 2 * spacing - spacing / 2));
    EXPECT_TRUE(anyInk(2 * spacing + 1, 3 * spacing + 1));
    EXPECT_EQ(label.getString(), QStringLiteral("W\n\nW"));
    EXPECT_FALSE(label.isElided());

    // At a width of 2 pixels no letter fits, and the label must stay blank rather than draw
    // clipped pieces.
    label.resize(2, 200);
    const auto narrow = inkRows(label);
    EXPECT_EQ(std::count(narrow.begin(), narrow.end(), true), 0);
}
