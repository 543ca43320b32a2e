/*
 * Drives the log window as a user would and checks what comes out of it. Numbered messages go into
 * the GUI appender's model, mouse events are sent to the view or its enclosing component, and the
 * result is read from the model's selection, the time fields, the clipboard, the menu entries and
 * the message windows that open. The first tests use message windows on their own, without a log
 * window. The last one starts the logger, changes settings, writes them to the configuration
 * nodes, and builds a second window from those nodes.
 */
#include <gtest/gtest.h>

#include "common/LogCapture.h"
#include "common/ProcessUntil.h"

#include <orv/Appender.h>
#include <orv/CommandLine.h>
#include <orv/LogAttachment.h>
#include <orv/Logger.h>
#include <orv/LogMessage.h>
#include <orv/MD5.h>
#include <orv/OrvTime.h>
#include <orv/XMemFile.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/PreviewHex.h>
#include <orv/lumex/PreviewImage.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/log/AppenderGui.h>
#include <orv/lumex/log/Config_XLogWindow.h>
#include <orv/lumex/log/InterfaceMessageView.h>
#include <orv/lumex/log/ModelLogMessageGui.h>
#include <orv/lumex/log/RendererModelLogMessages.h>
#include <orv/lumex/log/WindowMessage.h>
#include <orv/lumex/log/XLogWindow.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <memory>

using namespace orv;

namespace {

// numbered message on the main thread; times 250 µs apart from 1000 s after the epoch
LogMessage* message(unsigned int number, const QString& text, unsigned int level = 0x10)
{
    // The caller receives a raw pointer and must either wrap it in a unique_ptr or append it to
    // the model. The default level 0x10 is printed as INFO#, and 0x4 as ERROR.
    auto* m = new LogMessageString(text);
    m->setLogLevelWord(level);
    m->setNumber(number);
    m->setMainThread(true);
    // The number decides the time, so expected texts can be worked out: 1000 s is 16 min 40 s, and
    // number 42 adds 42 * 250 = 10500 µs, which gives "00:16:40,010500".
    m->setTimeStamp(OrvTime(1000000000ull + number * 250ull));
    return m;
}

// Finds a field by its object name. A missing one yields "<missing>", so that a comparison fails
// with a readable text instead of reading through a null pointer.
QString field(QWidget* window, const char* name)
{
    auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name));
    return edit ? edit->text() : QStringLiteral("<missing>");
}

// The windows opened by a double click are not handed to the test, so they are searched for among
// the application's top-level widgets.
QList<WindowMessage*> messageWindows()
{
    QList<WindowMessage*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = dynamic_cast<WindowMessage*>(w))
            out << m;
    }
    return out;
}

// Encodes a small picture in memory, so no image file is needed. A new QImage has undefined
// pixels, hence the fill before saving.
QByteArray pngBytes()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(LogMessageWindow, ShowsTheFieldsOnceOnTheBackground)
{
    std::unique_ptr<LogMessage> msg(message(42, QStringLiteral("the text"), 0x4));
    msg->setThreadID(1);
    // Allocated with new because the window deletes itself on close; the guard turns null when
    // that has happened, which is what the end of the test waits for.
    auto* window = new WindowMessage(nullptr, Qt::WindowFlags());
    QPointer<WindowMessage> guard(window);
    window->setLogMessage(msg.get(), Qt::black, QColor(Qt::yellow));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("LogMessage [42]"));
    // Numbers are padded to six digits in the field but not in the window title.
    EXPECT_EQ(field(window, "Number"), QStringLiteral("000042"));
    EXPECT_EQ(field(window, "Log Level"), QStringLiteral("ERROR"));
    EXPECT_EQ(field(window, "Time"), QStringLiteral("00:16:40,010500"));
    EXPECT_EQ(field(window, "Thread ID"), QStringLiteral("1 (MAIN-THREAD)"));
    EXPECT_EQ(field(window, "Message"), QStringLiteral("the text"));
    // Without an attached block there is neither a row for it nor a preview, and the title has no
    // "#" part.
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("XMem")), nullptr);
    EXPECT_EQ(window->getView().getPreview(), nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));

    // a second message leaves the window as it is
    std::unique_ptr<LogMessage> other(message(7, QStringLiteral("other")));
    other->setMainThread(false);
    other->setThreadID(12);
    // The second message differs in number, text and thread, so a field that was overwritten would
    // show. The count of "Message" fields further down rules out a second set of rows added below
    // the first.
    window->setLogMessage(other.get(), Qt::black, Qt::white);
    EXPECT_EQ(window->getLogMessage(), msg.get());
    EXPECT_EQ(field(window, "Message"), QStringLiteral("the text"));
    EXPECT_EQ(window->findChildren<QLineEdit*>(QStringLiteral("Message")).size(), 1);

    // "OK" closes and deletes the window
    window->show();
    auto* ok = window->findChild<QPushButton*>(QStringLiteral("OK"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    // the window deletes itself later: deferred deletes are delivered explicitly
    EXPECT_TRUE(orvtest::processUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    }));
}

TEST(LogMessageWindow, AnAttachedImageAddsBlockRowsAndAnImagePreview)
{
    std::unique_ptr<LogMessage> msg(message(3, QStringLiteral("with picture")));
    // Off the main thread, the thread field shows the bare id without the "(MAIN-THREAD)" suffix.
    msg->setMainThread(false);
    msg->setThreadID(5);
    const QByteArray png = pngBytes();
    XMemFile mem(png);
    XMimeType mime(QStringLiteral("image"), QStringLiteral("png"));
    mime.setURL(QStringLiteral("file:///tmp/red.png"));
    mem.setMimeType(mime);
    auto* attachment = new LogAttachment(mem);
    msg->attach(attachment);
    WindowMessage window(nullptr, Qt::WindowFlags());
    // This window lives on the stack, so it must not delete itself when closed.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.setLogMessage(msg.get(), Qt::black, Qt::white);
    // The block's counter is asked from the attachment, since the test cannot know its value
    // beforehand.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("LogMessage [3], #%1").arg(attachment->getCounterMemBlock()));
    EXPECT_EQ(field(&window, "Thread ID"), QStringLiteral("5"));
    EXPECT_EQ(field(&window, "XMem"), QStringLiteral("%1 bytes").arg(png.size()));
    EXPECT_EQ(field(&window, "MimeType"), mime.toString());
    // The expected sum is computed from the PNG bytes themselves, so it matches only if the block
    // reached the window unchanged.
    EXPECT_EQ(field(&window, "MD5"), MD5(png.constData(), static_cast<unsigned int>(png.size())).hexdigest(true, true));
    EXPECT_EQ(field(&window, "File (URL)"), QStringLiteral("file:///tmp/red.png"));
    EXPECT_NE(dynamic_cast<PreviewImage*>(window.getView().getPreview()), nullptr);
}

TEST(LogMessageWindow, TheBlocksTypeChoosesThePreview)
{
    // The binary case passes its length explicitly: it starts with a zero byte, and a QByteArray
    // built from the bare literal would end there and be empty.
    const struct
    {
        const char* type;
        const char* subtype;
        QByteArray bytes;
        const char* preview;
    } cases[] = {
        {"text", "plain", QByteArray("line one\nline two\n"), "PreviewAscii"},
        {"application", "octet-stream", QByteArray("\x00\x01\x02\xff", 4), "PreviewHex"},
        {"image", "png", pngBytes(), "PreviewImage"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<LogMessage> msg(message(9, QStringLiteral("block")));
        XMemFile mem(c.bytes);
        mem.setMimeType(XMimeType(QString::fromLatin1(c.type), QString::fromLatin1(c.subtype)));
        msg->attach(new LogAttachment(mem));
        auto* window = new WindowMessage(nullptr, Qt::WindowFlags());
        window->setLogMessage(msg.get(), Qt::black, Qt::white);
        Preview* preview = window->getView().getPreview();
        ASSERT_NE(preview, nullptr) << c.preview;
        // Turns the preview's dynamic type into a name, so that a mismatch prints both names
        // instead of a bare false.
        const char* name = dynamic_cast<PreviewImage*>(preview)   ? "PreviewImage"
                           : dynamic_cast<PreviewAscii*>(preview) ? "PreviewAscii"
                           : dynamic_cast<PreviewHex*>(preview)   ? "PreviewHex"
                                                                  : "?";
        EXPECT_STREQ(name, c.preview);
        // The preview's widget must sit inside the window, as deleting the window is what removes
        // it at the end of the loop.
        EXPECT_TRUE(window->isAncestorOf(preview->widget_preview())) << c.preview;
        window->show();
        QApplication::processEvents();
        delete window; // the view, its preview and the preview's widget go with it
    }
}

TEST(LogMessageWindow, ViewTitlesAndLibraryNames)
{
    InterfaceMessageView view;
    // A null message is a valid argument for both calls: they answer with fixed texts, the
    // location one using id 0.
    EXPECT_EQ(view.createWindowTitle(nullptr), QStringLiteral("LogMessage - nullptr!"));
    EXPECT_EQ(view.libNameBeautiful(nullptr), QStringLiteral("location-0-?"));
    std::unique_ptr<LogMessage> msg(message(1, QStringLiteral("x")));
    const struct
    {
        unsigned int id;
        const char* start;
    } cases[] = {{100, "base - "}, {200, "lumex - "}, {1000, "app - "}, {77, "unknown location"}};
    for (const auto& c : cases) {
        // The location id occupies the bits from 16 upwards and the level those below, so both
        // travel in one word. Id 200 gives "lumex - ", while 77 is not a known one. Just the start
        // is compared, because the text after it is not pinned down here.
        msg->setLogLevelWord(0x10 | (c.id << 16));
        EXPECT_TRUE(view.libNameBeautiful(msg.get()).startsWith(QString::fromLatin1(c.start))) << c.id;
    }
    // an empty block gives no preview
    WindowMessage window(nullptr, Qt::WindowFlags());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    XPanel* panel = window.createContentPanel(true)->createPanelVertical(true);
    // The panel is real, so the null result comes from the empty block and not from a missing
    // parent.
    EXPECT_EQ(view.createViewMemory(panel, XMemFile()), nullptr);
    EXPECT_EQ(view.getPreview(), nullptr);
}

// A log window on the GUI appender's model, filled with numbered messages; mouse events go to the view and
// reach the window through the component.
class LogSelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory's result is cast to the GUI type, whose model the tests need; if the cast
        // fails, the assertion ends the set-up and the test body is skipped.
        appender = dynamic_cast<AppenderGui*>(createAppenderGui());
        ASSERT_NE(appender, nullptr);
        window = new XLogWindow();
        window->setAppenderGUI(appender);
        window->setLogFilter(0x1FFE);
        // Emptied first so that row index and message number agree: row 4 is message 4, with the
        // text "row 4".
        model().clearMessages();
        for (unsigned int i = 0; i < 8; ++i)
            model().append(message(i, QStringLiteral("row %1").arg(i)));
        window->resize(900, 500);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Far more than eight rows upwards, so the view ends at the top, which rowPoint() takes
        // for granted. The repaint draws at once, before a test sends its first mouse event.
        view()->scrollRelative(-1000);
        view()->repaint();
    }
    void TearDown() override
    {
        // Message windows are top-level windows of their own; one left open would be found by
        // messageWindows() in the next test.
        for (WindowMessage* w : messageWindows())
            delete w;
        delete window;
    }

    ModelLogMessageGui& model() { return appender->getModel(); }
    RendererModelLogMessages* view() { return window->getLoggerComponent()->getScrollLogger(); }

    // the middle of a row in the view's coordinates
    QPoint rowPoint(int row)
    {
        // Skips the top margin and the rows above, then goes half a row down. With a margin of 4
        // and a height of 20, row 2 would be at 4 + 40 + 10 = 54. This holds while row 0 is at the
        // top; a row past the last message gives a point in the empty area.
        const int lineHeight = window->getConfig().lineHeight;
        return QPoint(100, view()->rendererLine->marginTop + row * lineHeight + lineHeight / 2);
    }

    // button is the one that changed and buttons are those held afterwards. A move therefore has
    // no button but the left one held, and a release names the left button with none held. The
    // event is handled before the call returns.
    void mouse(QEvent::Type type, QWidget* target, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }

    // There is a single move from start to end, so the window itself has to fill in the rows
    // between. With equal rows it selects just that one.
    void drag(int fromRow, int toRow)
    {
        mouse(QEvent::MouseButtonPress, view(), rowPoint(fromRow), Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, view(), rowPoint(toRow), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, view(), rowPoint(toRow), Qt::LeftButton, Qt::NoButton);
    }

    QStringList selectedTexts()
    {
        QStringList out;
        for (LogMessage* m : model().getSelection())
            out << m->toString();
        return out;
    }

    // Start as nullptr because TearDown also runs after a failed SetUp, where deleting a null
    // window does nothing.
    AppenderGui* appender = nullptr;
    XLogWindow* window = nullptr;
};

TEST_F(LogSelection, DragFromRowFourToTwoSelectsTwoToFourWithTimesAndClipboard)
{
    // getRowAt() expects coordinates of the component, not of the view, hence the mapping.
    // Checking it first separates a wrong row geometry from a wrong selection.
    ASSERT_EQ(view()->getRowAt(view()->mapTo(window->getLoggerComponent(), rowPoint(4))), 4);
    drag(4, 2);
    // The anchor stays on the pressed row while the current row follows the mouse. The selection
    // is listed from top to bottom even though the drag went upwards.
    EXPECT_EQ(window->getRowAnchor(), 4);
    EXPECT_EQ(window->getRowCurrent(), 2);
    EXPECT_EQ(selectedTexts(), QStringList({"row 2", "row 3", "row 4"}));
    // Messages are 250 µs apart: rows 2 and 4 differ by 500 µs, and row 2 lies 250 µs after row 1,
    // the one before it.
    EXPECT_EQ(window->controls().editDeltaAll->text(), QStringLiteral("0.000500"));
    EXPECT_EQ(window->controls().editDeltaOne->text(), QStringLiteral("0.000250"));
    EXPECT_FALSE(window->getAutoScrollTimer().isActive());

    QApplication::clipboard()->clear();
    // The button ends each copied line with a newline, the last one too, unlike the menu entries
    // tested further down.
    window->controls().buttonCopySel->click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("[000002] [INFO#] [00:16:40,000500] [000000]  row 2\n"
                             "[000003] [INFO#] [00:16:40,000750] [000000]  row 3\n"
                             "[000004] [INFO#] [00:16:40,001000] [000000]  row 4\n"));

    // a drag onto row 0 selects up to it but has no previous row to measure
    drag(3, 0);
    EXPECT_EQ(selectedTexts(), QStringList({"row 0", "row 1", "row 2", "row 3"}));
    EXPECT_TRUE(window->controls().editDeltaAll->text().isEmpty());
    EXPECT_TRUE(window->controls().editDeltaOne->text().isEmpty());
}

TEST_F(LogSelection, PressesOutsideTheRowsAndTheMiddleButton)
{
    // A selection and filled time fields are needed first, otherwise "nothing changes" could not
    // be told from "was empty before".
    drag(1, 2);
    ASSERT_EQ(selectedTexts(), QStringList({"row 1", "row 2"}));
    // below the last message: nothing changes
    mouse(QEvent::MouseButtonPress, view(), rowPoint(12), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, view(), rowPoint(12), Qt::LeftButton, Qt::NoButton);
    // The press in the empty area does reset the anchor; what survives is the selection and its
    // times.
    EXPECT_EQ(window->getRowAnchor(), -1);
    EXPECT_EQ(selectedTexts(), QStringList({"row 1", "row 2"}));
    EXPECT_FALSE(window->controls().editDeltaAll->text().isEmpty());
    // the middle button empties the selection and the fields
    mouse(QEvent::MouseButtonPress, view(), rowPoint(1), Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_TRUE(model().getSelection().empty());
    EXPECT_TRUE(window->controls().editDeltaAll->text().isEmpty());
    EXPECT_TRUE(window->controls().editDeltaOne->text().isEmpty());
    // one selected message is not copied
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // Press and release on the same row select one message, and the clipboard must keep the text
    // set just before.
    drag(5, 5);
    window->controls().buttonCopySel->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(LogSelection, DoubleClickOpensTheRowButNotAboveTheFirst)
{
    QWidget* component = window->getLoggerComponent();
    // the top pixels of the component lie above row 0: no message, never message 0
    mouse(QEvent::MouseButtonDblClick, component, QPoint(100, 1), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(messageWindows().isEmpty());
    // -1 stands for no current row, so the click was not rounded to row 0.
    EXPECT_EQ(window->getRowCurrent(), -1);

    mouse(QEvent::MouseButtonDblClick, view(), rowPoint(6), Qt::LeftButton, Qt::LeftButton);
    const QList<WindowMessage*> opened = messageWindows();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front()->getLogMessage()->toString(), QStringLiteral("row 6"));
    EXPECT_EQ(opened.front()->windowTitle(), QStringLiteral("LogMessage [6]"));
    EXPECT_TRUE(opened.front()->isVisible());
}

TEST_F(LogSelection, MenuEntriesCopyWhatTheMenuWasBuiltWith)
{
    drag(2, 3);
    // Copies the pointers, not the messages. After the model is cleared they must not be followed
    // any more, which is why the expected texts below are written out.
    const std::vector<LogMessage*> selection = model().getSelection();
    ASSERT_EQ(selection.size(), 2u);
    XMenu several(window);
    // The menu call has two forms: a list of messages gives the "copy 2 messages" entries, a
    // single message gives "copy message" and "showInfo message".
    window->onContextMenuOneMessage(several, selection);
    XMenu one(window);
    window->onContextMenuOneMessage(one, selection.front());
    auto action = [](XMenu& menu, const QString& text) -> QAction* {
        for (QAction* a : menu.actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    ASSERT_NE(action(several, QStringLiteral("copy 2 messages")), nullptr);
    ASSERT_NE(action(one, QStringLiteral("showInfo message")), nullptr);

    // the messages are freed before the entries run
    window->controls().buttonClear->click();
    ASSERT_EQ(model().countAll(), 0);
    QClipboard* clipboard = QApplication::clipboard();
    const struct
    {
        XMenu* menu;
        const char* entry;
        QString expected;
    } cases[] = {
        {&several, "copy 2 messages", QStringLiteral("row 2\nrow 3")},
        {&several, "copy 2 messages (whole)",
         QStringLiteral("[000002] [INFO#] [00:16:40,000500] [000000]  row 2\n"
                        "[000003] [INFO#] [00:16:40,000750] [000000]  row 3")},
        {&one, "copy message", QStringLiteral("row 2")},
        {&one, "copy whole message", QStringLiteral("[000002] [INFO#] [00:16:40,000500] [000000]  row 2")},
    };
    for (const auto& c : cases) {
        // Reset for every case, so a text left by the previous entry cannot pass for a new result.
        clipboard->setText(QStringLiteral("-"));
        QAction* a = action(*c.menu, QString::fromLatin1(c.entry));
        ASSERT_NE(a, nullptr) << c.entry;
        a->trigger();
        // Triggering does not copy at once: the clipboard still holds "-" right after it, and the
        // text arrives when the event loop runs, which processUntil takes care of.
        EXPECT_EQ(clipboard->text(), QStringLiteral("-")) << "runs later: " << c.entry;
        EXPECT_TRUE(orvtest::processUntil([&] { return clipboard->text() == c.expected; }))
            << c.entry << ": " << clipboard->text().toStdString();
    }
    // the message to show is gone: no window
    action(one, QStringLiteral("showInfo message"))->trigger();
    // A window that must not appear offers no condition to wait for, so the event loop runs for a
    // fixed time before the check.
    QTest::qWait(400);
    EXPECT_TRUE(messageWindows().isEmpty());
}

TEST_F(LogSelection, DragOnTheLastVisibleRowScrollsDown)
{
    // Continues the numbering of the eight messages from SetUp, so row and number still agree.
    for (unsigned int i = 8; i < 200; ++i)
        model().append(message(i, QStringLiteral("row %1").arg(i)));
    // The scroll range has to take in the new rows before the repaint; the visible rows are read
    // after both.
    view()->updateScrollDimension();
    view()->repaint();
    const int last = view()->lastVisibleRow.load();
    // The last visible row must be well below row 1, where the drag starts, and well above row
    // 199, so that there is something left to scroll to.
    ASSERT_GT(last, 3);
    ASSERT_LT(last, 190);
    QWidget* component = window->getLoggerComponent();
    // the mouse rests on the last row, within 50 pixels of the bottom
    const QPoint bottom(100, component->height() - 20);
    const int row = view()->getRowAt(bottom);
    ASSERT_EQ(row, last);
    mouse(QEvent::MouseButtonPress, view(), rowPoint(1), Qt::LeftButton, Qt::LeftButton);
    // The press went to the view in its own coordinates; this move goes to the component, because
    // bottom is measured in the component.
    mouse(QEvent::MouseMove, component, bottom, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(window->getAutoScrollTimer().isActive());
    EXPECT_TRUE(window->isAutoScrollDown());
    // The mouse does not move again, so the first visible row can reach 2 only through the timer.
    // Each poll repaints before it reads the row.
    EXPECT_TRUE(orvtest::processUntil([&] {
        view()->repaint();
        return view()->firstVisibleRow.load() >= 2;
    }));
    mouse(QEvent::MouseButtonRelease, component, bottom, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(window->getAutoScrollTimer().isActive());
}

namespace {

// The logger running with the GUI appender for one test.
struct LoggerWithGui
{
    LoggerWithGui()
    {
        QList<Appender*> appenders{createAppenderGui()};
        CommandLine cmd;
        Logger::ini(cmd, &appenders, 0x1FFE);
    }
    // Stopping the logger in the destructor covers the early return of a failed ASSERT as well.
    ~LoggerWithGui() { Logger::quit(); }
};

} // namespace

TEST(LogWindowState, CurrentSettingsAndAlwaysOnTopSurviveTheLastClose)
{
    LoggerWithGui logger;
    // Declared after the logger and therefore destroyed before it. The nodes used below are part
    // of this tree and live no longer than it does.
    std::unique_ptr<Orvane> root(LumexTesting::createDefaultConfig());
    XNode* app = root->query(QCoreApplication::applicationName());
    ASSERT_NE(app, nullptr);
    KernelGUI& kernel = KernelGUI::kernelGui();
    kernel.setCommand(QStringLiteral("log.state"));
    kernel.setNodeApp(app);
    // Both windows of this test are built from this node, and its LogWindow child is where the
    // state is written and read back.
    XNode* ag = kernel.getCreateNodeXTools(QString())->getCreateNode(QStringLiteral("AppenderGUI"), QString());
    XNode* lw = ag->getCreateNode(QStringLiteral("LogWindow"), QString());
    // row geometry out of range in the file is clamped
    XNode* line = lw->getCreateNode(QStringLiteral("RendererLine"), QString());
    // A line height of 0 could not give a number of lines per page, so it is raised to the
    // minimum; the text offset of 100000 is cut to 200 or less.
    line->setUInt(QStringLiteral("lineHeight"), 0);
    line->setUInt(QStringLiteral("textOffset"), 100000);

    XLogWindow* window = XLogWindow::fromNode(ag);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getConfig().lineHeight, Config_XLogWindow::MIN_LINE_HEIGHT);
    EXPECT_LE(window->getConfig().textOffset, 200);
    EXPECT_GT(window->getLoggerComponent()->getScrollLogger()->getLinesPerClientRect(), 0);

    window->controls().comboFormatTime->setCurrentText(QStringLiteral("%S"));
    window->controls().comboSecondFormat->setCurrentIndex(1);
    // The two combo boxes take effect through this button; index 1 of the second one is stored as
    // afterComma 1.
    window->controls().buttonApply->click();
    window->controls().buttonAlwaysOnTop->click();
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);

    // the last main window closes: the log window is hidden and its state written
    XLogWindow::showLog(false, false);
    XLogWindow::saveStateToXML(false);
    const XNode* format = lw->query(QStringLiteral("FormatTime"));
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->getString(QStringLiteral("format")), QStringLiteral("%S"));
    // Here and in the two checks below, the default passed is the opposite of the expected value,
    // so an attribute that was not written fails the test.
    EXPECT_EQ(format->getUInt(QStringLiteral("afterComma"), 0), 1u);
    EXPECT_TRUE(lw->getBool(QStringLiteral("alwaysOnTop"), false));
    EXPECT_FALSE(lw->getBool(QStringLiteral("visible"), true));
    // With the first window gone, the second can get its settings from the nodes alone.
    delete window;

    // the next start brings both back
    XLogWindow* again = XLogWindow::fromNode(ag);
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->getConfig().formatTime, "%S");
    EXPECT_EQ(again->getConfig().afterComma, 1u);
    EXPECT_TRUE(again->controls().buttonAlwaysOnTop->isChecked());
    EXPECT_TRUE(again->windowFlags() & Qt::WindowStaysOnTopHint);
    delete again;
    // The kernel was given a pointer into the tree owned by root, so it is cleared before root is
    // destroyed at the end of the test.
    kernel.setNodeApp(nullptr);
}
