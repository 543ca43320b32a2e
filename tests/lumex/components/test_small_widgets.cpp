// Date edit, image sink, plain text edit, animated widget and the model dump.
#include <gtest/gtest.h>

#include "common/LogCapture.h"

#include <orv/lumex/QModelHelper.h>
#include <orv/lumex/XAnimWidget.h>
#include <orv/lumex/XDateEdit.h>
#include <orv/lumex/XPlainTextEdit.h>
#include <orv/lumex/XSinkImage.h>

#include <QMenu>
#include <QTimer>
#include <QStandardItemModel>
#include <QTest>
#include <QWheelEvent>

#include <thread>
#include <vector>

TEST(DateEdit, SignalsReachTheirLists)
{
    orv::XDateEdit edit;
    // The start value is set before the listeners are attached, so it is not counted.
    edit.setDateTime(QDateTime(QDate(2020, 1, 2), QTime(0, 0)));
    int dates = 0, dateTimes = 0, times = 0;
    edit.listenerDate += [&dates](const QDate&) { ++dates; };
    edit.listenerDateTime += [&dateTimes](const QDateTime&) { ++dateTimes; };
    edit.listenerTime += [&times](const QTime&) { ++times; };
    // The time of day stays at midnight, so the date and date-time lists fire while the time list
    // stays silent.
    edit.setDate(QDate(2021, 3, 4));
    EXPECT_EQ(dates, 1);
    EXPECT_EQ(dateTimes, 1);
    EXPECT_EQ(times, 0);

    edit.setTimePattern(QStringLiteral("yyyy"), true);
    EXPECT_EQ(edit.text(), QStringLiteral("2021"));
    EXPECT_TRUE(edit.calendarPopup());
}

// Every day can be set, picked and typed, also where the clocks jump at midnight and the day begins at
// 01:00 (Chile's 2026-09-06), and the range is the whole calendar.
TEST(DateEdit, KeepsADayWithoutLocalMidnight)
{
    // The zone is a setting of the whole process and must be put back for later tests. A null
    // array means the variable was not set, which differs from set but empty.
    const QByteArray zoneBefore = qgetenv("TZ");
    // In POSIX notation, standard time is four hours behind UTC and summer time three. Summer time
    // starts at 24:00 on the first Saturday of September, which in 2026 is the 5th, so 00:00 on
    // the 6th does not exist.
    qputenv("TZ", "<-04>4<-03>,M9.1.6/24,M4.1.6/24");
    {
        const QDate day(2026, 9, 6);
        orv::XDateEdit edit;
        edit.setTimePattern(QStringLiteral("yyyy-MM-dd"), true);
        edit.setDate(day);
        EXPECT_EQ(edit.date(), day);
        EXPECT_EQ(edit.text(), QStringLiteral("2026-09-06"));
        edit.setDate(QDate(2026, 9, 5));
        // Stepping starts from the 5th, so the step itself has to cross the missing midnight.
        edit.setCurrentSection(QDateTimeEdit::DaySection);
        edit.stepBy(1);
        EXPECT_EQ(edit.date(), day);
        edit.setDate(QDate(2026, 9, 4));
        // With everything selected, the keys replace the old text, which covers parsing typed
        // input rather than a direct set.
        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("2026-09-06"));
        EXPECT_EQ(edit.date(), day);
        EXPECT_EQ(edit.minimumDate(), QDate(1752, 9, 14));
        EXPECT_EQ(edit.maximumDate(), QDate(9999, 12, 31));
    }
    if (zoneBefore.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zoneBefore);
}

TEST(SinkImage, NewSetCopyAndPlaceholder)
{
    orv::XSinkImage sink;
    EXPECT_FALSE(sink.image_size().isValid());
    EXPECT_TRUE(sink.imageSink().isNull());

    QImage img(4, 3, QImage::Format_ARGB32);
    img.fill(Qt::red);
    sink.setImageSink(img);
    EXPECT_EQ(sink.image_size(), QSize(4, 3));
    // Writing to the copy must not reach the image in the sink, whose pixel is read again below.
    QImage copy = sink.imageCopy();
    copy.setPixel(0, 0, qRgb(0, 0, 255));
    EXPECT_EQ(sink.imageSink().pixel(0, 0), QColor(Qt::red).rgb());

    sink.deleteImageData();
    // After deletion the sink does not return to the invalid size of a new one; a placeholder of
    // 805 by 421 takes over.
    EXPECT_EQ(sink.image_size(), QSize(805, 421));
}

TEST(SinkImage, FedAndReadFromTwoThreads)
{
    orv::XSinkImage sink;
    // Every image produced is square, so a read that mixed two of them would show up as unequal
    // width and height. A read before the first image is also fine, since a null image is 0 by 0.
    std::thread producer([&sink]() {
        for (int i = 1; i <= 200; ++i)
            sink.setImageSink(QImage(i, i, QImage::Format_RGB32));
    });
    for (int i = 0; i < 200; ++i) {
        const QImage img = sink.imageCopy();
        EXPECT_EQ(img.width(), img.height());
    }
    producer.join();
    EXPECT_EQ(sink.image_size(), QSize(200, 200));
}

TEST(PlainTextEdit, CountJumpAndLines)
{
    orv::XPlainTextEdit edit;
    // An empty document still has one line.
    EXPECT_EQ(edit.linesCount(), 1u);
    edit.setPlainText(QStringLiteral("one word\ntwo word\nthree word"));
    EXPECT_EQ(edit.linesCount(), 3u);
    // Counting also moves the cursor: the last match ends up selected. From there the search with
    // false finds nothing more, while true reaches text before the cursor, as the jump to "two"
    // shows.
    EXPECT_EQ(edit.countDadi(QStringLiteral("word"), true, {}), 3u);
    EXPECT_EQ(edit.textCursor().selectionStart(), edit.toPlainText().lastIndexOf(QStringLiteral("word")));
    EXPECT_EQ(edit.countDadi(QStringLiteral("word"), false, {}), 0u);
    const int before = edit.textCursor().selectionStart();
    // A failed jump reports false and leaves the cursor where it was.
    EXPECT_FALSE(edit.jumpDadi(QStringLiteral("word"), false, {}));
    EXPECT_EQ(edit.textCursor().selectionStart(), before);
    EXPECT_TRUE(edit.jumpDadi(QStringLiteral("two"), true, {}));
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("two"));
}

TEST(PlainTextEdit, ListenersFireAfterTheEditor)
{
    orv::XPlainTextEdit edit(QStringLiteral("abc"), QStringLiteral("tip"));
    EXPECT_EQ(edit.toolTip(), QStringLiteral("tip"));
    std::vector<bool> forward;
    int wheels = 0;
    edit.listenerWheel += [&wheels](const orv::XWheelEvent&) { ++wheels; };
    edit.listenerWheelForward += [&forward](bool f) { forward.push_back(f); };
    // The vertical angle of -120 is a turn towards the user, which the listener reports as false.
    // The event goes to the viewport, where a scroll area receives its wheel input.
    QWheelEvent back(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(edit.viewport(), &back);
    EXPECT_EQ(wheels, 1);
    EXPECT_EQ(forward, std::vector<bool>{false});

    QString seenText;
    // The listener reads the text itself: seeing "abcd" proves that the editor had already
    // inserted the letter when the list fired.
    edit.listenerKeyPress += [&seenText, &edit](const orv::XOrvKeyEvent&) { seenText = edit.toPlainText(); };
    edit.moveCursor(QTextCursor::End);
    QTest::keyClick(&edit, Qt::Key_D);
    EXPECT_EQ(seenText, QStringLiteral("abcd"));
}

TEST(PlainTextEdit, OnlyTheLastMenuHookRuns)
{
    orv::XPlainTextEdit edit;
    std::vector<int> calls;
    edit.add_to_ContextMenu([&calls](QMenu*) { calls.push_back(1); });
    // This hook replaces the one added before, so the first must not run. It also has to get the
    // menu closed, or the open menu would hold up the test.
    edit.add_to_ContextMenu([&calls](QMenu* menu) {
        calls.push_back(2);
        // closes the menu once it runs
        QTimer::singleShot(0, menu, &QMenu::close);
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QCoreApplication::sendEvent(edit.viewport(), &e);
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST(AnimWidget, OverlayTextFollowsTheFlags)
{
    orv::XAnimWidget w;
    EXPECT_EQ(w.fpsText(), QStringLiteral("FPS: 0.0"));
    w.flagFPSValue = true;
    // Just the start of the text is compared with the flag on, because the rest may vary.
    EXPECT_TRUE(w.fpsText().startsWith(QStringLiteral("FPS: 0"))) << w.fpsText().toStdString();
    w.resize(300, 100);
    const unsigned int before = w.meter().frameCount();
    w.flagPaintAnim = true;
    w.flagPaintFPS = true;
    // Grabbing paints the widget at once, which advances the frame count and draws the overlay
    // without waiting for the event loop.
    const QImage shot = w.grab().toImage();
    EXPECT_GT(w.meter().frameCount(), before);
    // the overlay box is dark, the picture around it white
    EXPECT_EQ(QColor(shot.pixel(10, 80)), QColor(Qt::white));
    EXPECT_LT(QColor(shot.pixel(100, 40)).lightness(), 128);
}

TEST(ModelDump, OneLinePerRowIndentedByLevel)
{
    QStandardItemModel model;
    auto* a = new QStandardItem(QStringLiteral("a"));
    a->appendRow(new QStandardItem(QStringLiteral("a1")));
    model.appendRow(a);
    model.appendRow(new QStandardItem(QStringLiteral("b")));
    LogCapture capture;
    // The start value 2 shifts the rows but not the opening and closing lines. Top rows are logged
    // at 6 and the child row at 10, four more per level.
    orv::QModelHelper::dump(2, &model, QModelIndex());
    // A null model is reported in the log instead of being read; this path writes no closing line.
    orv::QModelHelper::dump(0, nullptr, QModelIndex());
    std::vector<std::pair<unsigned int, QString>> got;
    for (const LogCapture::Line& l : capture.lines()) {
        // Keeps just the dump's own lines, so other log output cannot disturb the comparison.
        if (l.text.startsWith(QLatin1String("QModelHelper")) || l.text.startsWith(QLatin1String("name:")))
            got.emplace_back(l.space, l.text);
    }
    const std::vector<std::pair<unsigned int, QString>> want = {
        {0, "QModelHelper::dumpAbstractModel"},
        {6, "name: 'a'"},
        {10, "name: 'a1'"},
        {6, "name: 'b'"},
        {0, "QModelHelper::~dumpAbstractModel"},
        {0, "QModelHelper::dumpAbstractModel"},
        {0, "QModelHelper::dumpAbstractModel, model == nullptr"},
    };
    EXPECT_EQ(got, want);
}
