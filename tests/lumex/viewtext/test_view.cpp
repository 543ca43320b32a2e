// The text view on screen: pixel probes of the painted hits, selection with the mouse, menus.
#include <orv/dadi/XRamLayerGroup.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/viewText/XLinesMetric.h>
#include <orv/lumex/viewText/XTextView.h>
#include <orv/lumex/viewText/XTextViewModel.h>

#include "common/LogCaptureScope.h"
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextLayout>
#include <QTextOption>
#include <QScrollBar>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

using orv::dadi::XRam;
using orv::viewText::MouseOverMark;
using orv::viewText::XLinesMetric;
using orv::viewText::XTextView;

namespace {

constexpr unsigned int kRed = 0xFFFF0000u;

// x where the characters of a row start as the row is drawn: a text layout with the tab stop of
// the font's advance of a tab
std::vector<qreal> drawnStarts(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(qRound(QFontMetricsF(font).horizontalAdvance(QLatin1Char('\t'))));
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    std::vector<qreal> xs;
    for (int i = 0; i <= text.size(); ++i)
        xs.push_back(line.cursorToX(i));
    return xs;
}

class TextViewFixture : public ::testing::Test
{
protected:
    void show(const QString& text)
    {
        view.setFont(orv::XTools::getMonoFont(16));
        view.resize(500, 300);
        view.setText(text, true);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QImage grab() { return view.viewport()->grab().toImage(); }
    // Opens a file of lines wider than the view unwrapped and waits until the view is laid out (its
    // horizontal scroll bar shows), then wraps the rows for that width and lays them out. A view
    // resized after it was wrapped (by its own layout) would build its rows again once that size
    // settled; this one is not. Null on a failure.
    orv::viewText::XTextViewModel_File* loadLaidOutAndWrap(const QString& path)
    {
        view.setWrap(false);
        show(QString());
        if (!view.loadFile(path, false))
            return nullptr;
        auto* m = dynamic_cast<orv::viewText::XTextViewModel_File*>(view.getTextViewModel());
        if (!m || !m->waitIndexed(60000))
            return nullptr;
        QScrollBar* bar = view.horizontalScrollBar();
        if (!orvtest::processUntil([bar] { return bar->isVisible(); }))
            return nullptr;
        const QSize laidOut = view.viewport()->size();
        view.setWrap(true);
        if (!m->waitIndexed(60000))
            return nullptr;
        QCoreApplication::processEvents();
        EXPECT_EQ(view.viewport()->size(), laidOut) << "wrapping resized the view";
        return view.viewport()->size() == laidOut ? m : nullptr;
    }
    QRect rowRect(int row) { return view.visualRect(view.model()->index(row, 0)); }
    int xOf(int row, int chars)
    {
        const QString text = view.getTextViewModel()->stringAtRow(row);
        return QFontMetrics(view.font()).horizontalAdvance(text.left(chars));
    }
    // the top pixel line of a row lies above the glyphs
    QColor probe(const QImage& img, int row, int x) { return img.pixelColor(x, rowRect(row).top() + 1); }
    QPoint charPoint(int row, int chars) { return QPoint(xOf(row, chars) + 3, rowRect(row).center().y()); }

    void sendMouse(QEvent::Type type, const QPoint& pt, Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, pt, view.viewport()->mapToGlobal(pt), button, buttons, mods);
        QApplication::sendEvent(view.viewport(), &e);
    }

    XTextView view;
};

TEST_F(TextViewFixture, HitColoursCoverTheirCharacters)
{
    show(QStringLiteral("hello world\nsecond line\nthird line\n"));
    auto& layer = view.renderer.layerGroup.add_layer(1000, true);
    layer.add_mark(XRam(6, 11, XRam::CATEGORY_SEARCH_RESULT, kRed)); // "world"
    const QImage img = grab();
    EXPECT_EQ(probe(img, 0, xOf(0, 8)), QColor(Qt::red));
    EXPECT_EQ(probe(img, 0, xOf(0, 2)), view.renderer.colorBackground);
    EXPECT_EQ(probe(img, 1, xOf(1, 8)), view.renderer.colorBackground);
}

TEST_F(TextViewFixture, MarkOverThreeRowsPaintsTailWholeAndHead)
{
    show(QStringLiteral("hello world\nsecond line\nthird line\n"));
    auto& layer = view.renderer.layerGroup.add_layer(1000, true);
    layer.add_mark(XRam(7, 30, XRam::CATEGORY_SEARCH_RESULT, kRed)); // "orld" ... "third "
    const QImage img = grab();
    EXPECT_EQ(probe(img, 0, xOf(0, 3)), view.renderer.colorBackground);
    EXPECT_EQ(probe(img, 0, xOf(0, 9)), QColor(Qt::red));
    EXPECT_EQ(probe(img, 1, xOf(1, 1)), QColor(Qt::red));
    EXPECT_EQ(probe(img, 1, xOf(1, 10)), QColor(Qt::red));
    EXPECT_EQ(probe(img, 2, xOf(2, 2)), QColor(Qt::red));
    EXPECT_EQ(probe(img, 2, xOf(2, 8)), view.renderer.colorBackground);
}

TEST_F(TextViewFixture, MarkOverOneMultiByteCharacter)
{
    show(QString::fromUtf8("a楚b楚\n"));
    auto& layer = view.renderer.layerGroup.add_layer(1000, true);
    layer.add_mark(XRam(1, 4, XRam::CATEGORY_SEARCH_RESULT, kRed)); // the first 楚
    const QImage img = grab();
    const int left = xOf(0, 1);
    const int right = xOf(0, 2);
    EXPECT_EQ(probe(img, 0, (left + right) / 2), QColor(Qt::red));
    EXPECT_EQ(probe(img, 0, right + 2), view.renderer.colorBackground);
    EXPECT_EQ(probe(img, 0, left - 2), view.renderer.colorBackground);
}

TEST_F(TextViewFixture, LineMarksFillOnlyTheMouseOverRow)
{
    show(QStringLiteral("one\ntwo\n"));
    view.renderer.layerGroup.add_layer(1000, true).add_mark(XRam(0, 3, XRam::CATEGORY_LINE, kRed));
    QImage img = grab();
    EXPECT_EQ(probe(img, 0, xOf(0, 1)), view.renderer.colorBackground);

    view.renderer.layerMouseOver.add_mark(XRam(4, 7, XRam::CATEGORY_LINE, kRed));
    view.renderer.rowMouseOver = 1;
    img = grab();
    EXPECT_EQ(probe(img, 1, xOf(1, 1)), view.renderer.colorLineMark);
    EXPECT_EQ(probe(img, 1, 450), view.renderer.colorLineMark);
    EXPECT_EQ(probe(img, 0, 450), view.renderer.colorBackground);
}

// A layer of a million marks, sorted or not, paints the same as a small one.
TEST_F(TextViewFixture, MillionMarksPaintTheirRows)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("%1 abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz\n").arg(i, 6, 10, QChar('0'));
    show(text);
    auto& layer = view.renderer.layerGroup.add_layer(1000, true);
    for (long long i = 0; i < 1000000; ++i)
        layer.add_mark(XRam(i, i + 1, XRam::CATEGORY_SEARCH_RESULT, kRed));
    layer.arMarkRam[5].color = 0xFF0000FFu; // one blue byte in row 0
    QImage img = grab();
    EXPECT_EQ(probe(img, 0, xOf(0, 2)), QColor(Qt::red));
    EXPECT_EQ(probe(img, 0, (xOf(0, 5) + xOf(0, 6)) / 2), QColor(Qt::blue));

    std::mt19937 rng(7);
    std::shuffle(layer.arMarkRam.begin(), layer.arMarkRam.end(), rng);
    view.renderer.invalidateMarkIndex();
    img = grab();
    EXPECT_EQ(probe(img, 0, xOf(0, 2)), QColor(Qt::red));
    EXPECT_EQ(probe(img, 0, (xOf(0, 5) + xOf(0, 6)) / 2), QColor(Qt::blue));
    EXPECT_EQ(probe(img, 3, xOf(3, 20)), QColor(Qt::red));
}

TEST_F(TextViewFixture, DraggingSelectsByteRanges)
{
    show(QStringLiteral("0123456789 abcdef\n"));
    view.set_standard_selection_behaviour(XTextView::SELECTION_STANDARD);
    // drag right: up to and including the character under the mouse
    sendMouse(QEvent::MouseButtonPress, charPoint(0, 2), Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, charPoint(0, 5), Qt::NoButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, charPoint(0, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(view.getSelectedText(0), QStringLiteral("2345"));
    // drag left: from the mouse up to the anchor, without the anchor character
    sendMouse(QEvent::MouseButtonPress, charPoint(0, 6), Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, charPoint(0, 3), Qt::NoButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, charPoint(0, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(view.getSelectedText(0), QStringLiteral("345"));
    // a press beside the text clears the selection
    sendMouse(QEvent::MouseButtonPress, QPoint(5, 250), Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, QPoint(5, 250), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view.hasSelectedText(0));
}

// A drag over a tab-indented line selects the characters drawn under the mouse; the selection is
// painted there and Ctrl+C copies it.
TEST_F(TextViewFixture, TabIndentedLineSelectsAndCopiesWhatIsDrawn)
{
    const QString line = QStringLiteral("\t\tpr_info(\"Calibrating delay\");");
    show(QStringLiteral("int x;\n") + line + QStringLiteral("\n"));
    view.set_standard_selection_behaviour(XTextView::SELECTION_STANDARD);
    const std::vector<qreal> xs = drawnStarts(line, view.font());
    auto at = [&](int i) {
        const auto k = static_cast<size_t>(i);
        return QPoint(qRound((xs[k] + xs[k + 1]) / 2), rowRect(1).center().y());
    };
    const int open = line.indexOf(QLatin1Char('('));
    const int last = line.indexOf(QLatin1Char('y'));
    struct Case
    {
        int from;
        int to;
        QString selected;
    } cases[] = {
        {open, last, QStringLiteral("(\"Calibrating delay")},
        {2, 8, QStringLiteral("pr_info")},
        {0, 2, QStringLiteral("\t\tp")},
        {last, open, QStringLiteral("(\"Calibrating dela")},
    };
    for (const Case& c : cases) {
        sendMouse(QEvent::MouseButtonPress, at(c.from), Qt::LeftButton, Qt::LeftButton);
        sendMouse(QEvent::MouseMove, at(c.to), Qt::NoButton, Qt::LeftButton);
        sendMouse(QEvent::MouseButtonRelease, at(c.to), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(view.getSelectedText(0), c.selected) << c.from << "-" << c.to;
    }
    // the selection of the first case is painted under its characters, not on the indentation
    sendMouse(QEvent::MouseButtonPress, at(open), Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, at(last), Qt::LeftButton, Qt::NoButton);
    const QImage img = grab();
    const QColor selection = view.selection_color();
    EXPECT_EQ(probe(img, 1, at(open).x()), selection);
    EXPECT_EQ(probe(img, 1, at(last).x()), selection);
    EXPECT_EQ(probe(img, 1, at(0).x()), view.renderer.colorBackground);
    EXPECT_EQ(probe(img, 1, qRound(xs[static_cast<size_t>(open)]) - 2), view.renderer.colorBackground);
    // Ctrl+C copies the selection, not the row
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("(\"Calibrating delay"));
    // without a selection the clipboard keeps its text
    sendMouse(QEvent::MouseButtonPress, QPoint(5, 250), Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, QPoint(5, 250), Qt::LeftButton, Qt::NoButton);
    ASSERT_FALSE(view.hasSelectedText(0));
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(TextViewFixture, MouseOverMarksWordSentenceAndLine)
{
    show(QStringLiteral("One two. Three four!\nnext\n"));
    MouseOverMark got;
    int fired = 0;
    view.listenerMouseOverMark += [&](const MouseOverMark& m) {
        got = m;
        ++fired;
    };
    sendMouse(QEvent::MouseMove, charPoint(0, 10), Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(fired, 1);
    EXPECT_EQ(view.textFromMarkRam(got.markChar), QStringLiteral("h"));
    EXPECT_EQ(view.textFromMarkRam(got.markWord), QStringLiteral("Three"));
    EXPECT_EQ(view.textFromMarkRam(got.markSentence), QStringLiteral(" Three four"));
    EXPECT_EQ(view.textFromMarkRam(got.markLine), QStringLiteral("One two. Three four!"));
    EXPECT_EQ(view.textFromMarkRam(got.markParagraph), QStringLiteral("One two. Three four!"));
}

TEST_F(TextViewFixture, ContextMenuEntries)
{
    show(QStringLiteral("abcdefghijklmnopqrstuvwxyz\n"));
    view.set_standard_selection_behaviour(XTextView::SELECTION_STANDARD);
    auto titles = [&] {
        std::unique_ptr<QMenu> menu(view.createStandardContextMenu());
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return out;
    };
    EXPECT_EQ(titles(), (QStringList{"Copy all", "|", "Wrap Lines"}));
    view.listenerSelection.fire(XRam(0, 20, XTextView::SELECTION_STANDARD));
    EXPECT_EQ(titles(), (QStringList{"Copy 'abcdefgh...'", "Copy all", "|", "Wrap Lines"}));
}

TEST_F(TextViewFixture, GetStringIsCappedAtACharacterBoundary)
{
    // 12 MB of text whose characters take 3 bytes: the cut falls inside none
    const QString text(4000000, QChar(0x695A));
    show(text);
    quint64 told = 0;
    view.listenerTextTruncated += [&](quint64 kept) { told = kept; };
    LogCaptureScope log;
    const QString got = view.get_string();
    EXPECT_EQ(got.toUtf8().size(), 9999999);
    EXPECT_EQ(got, QString(3333333, QChar(0x695A)));
    EXPECT_EQ(told, 9999999u);
    EXPECT_TRUE(log.has(QStringLiteral("XTextView::get_string, text truncated to 10.000.000 bytes")));
}

TEST_F(TextViewFixture, CtrlWheelZoomsWithinLimits)
{
    show(QStringLiteral("abc\n"));
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(10, 10), view.viewport()->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &e);
    };
    view.setFont(orv::XTools::getMonoFont(20));
    wheel(120);
    EXPECT_EQ(view.font().pixelSize(), 21);
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(view.font().pixelSize(), 19);
    view.setFont(orv::XTools::getMonoFont(48));
    wheel(120);
    EXPECT_EQ(view.font().pixelSize(), 48);
    view.setFont(orv::XTools::getMonoFont(5));
    wheel(-120);
    EXPECT_EQ(view.font().pixelSize(), 5);
}

TEST_F(TextViewFixture, AutoWrapFollowsThreeByteCharacters)
{
    QTemporaryDir dir;
    const QString cjk = dir.filePath("cjk.txt");
    const QString ascii = dir.filePath("ascii.txt");
    {
        QFile f(cjk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(300, 'a') + QString(QChar(0x695A)).toUtf8() + QByteArray(300, 'b') + "\n");
        QFile g(ascii);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(QByteArray(600, 'c') + "\n");
    }
    show(QString());
    ASSERT_TRUE(view.loadFile(cjk, true));
    EXPECT_TRUE(view.isWrap());
    EXPECT_GT(view.count_lines(), 1);
    EXPECT_EQ(view.count_real_lines(), 1);
    ASSERT_TRUE(view.loadFile(ascii, true));
    EXPECT_FALSE(view.isWrap());
    EXPECT_EQ(view.count_lines(), 1);
    EXPECT_FALSE(view.loadFile(dir.filePath("none.txt"), true));
    EXPECT_EQ(view.count_lines(), 1);
}

TEST_F(TextViewFixture, ScrollToRamFindsTheRowAndTheColumn)
{
    QString text;
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    text += QString(300, QChar(0x695A)) + QStringLiteral("TARGET\n");
    show(text);
    const QByteArray bytes = text.toUtf8();
    const long long at = bytes.indexOf("TARGET");
    view.scrollToRam(XRam(at, at + 6));
    const int row = view.getTextViewModel()->logicalRow(static_cast<quint64>(at));
    EXPECT_EQ(row, 500);
    EXPECT_TRUE(view.viewport()->rect().intersects(rowRect(row)));
    // the characters, not the bytes, decide the column
    const int x2 =
        QFontMetrics(view.font()).horizontalAdvance(text.mid(text.indexOf(QStringLiteral("TARGET")) - 300, 306));
    EXPECT_EQ(view.horizontalScrollBar()->value(), x2 - view.viewport()->width());
}

// Another process truncates the shown file: the view paints empty rows and lives on.
TEST_F(TextViewFixture, FileTruncatedWhileShown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shrinking.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 50000; ++i)
            f.write(QByteArray("some text of line ") + QByteArray::number(i) + '\n');
    }
    show(QString());
    ASSERT_TRUE(view.loadFile(path, false));
    view.scrollToRow(40000);
    ASSERT_TRUE(QFile::resize(path, 100));
    const QImage img = grab();
    EXPECT_FALSE(img.isNull());
    EXPECT_EQ(view.getTextViewModel()->stringAtRow(40000), QString());
    view.scrollToRam(XRam(1000000, 1000005));
    EXPECT_TRUE(view.get_string().size() <= 100);
}

TEST(LinesMetric, IndexFromString)
{
    const QFont font = orv::XTools::getMonoFont(16);
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(QStringLiteral("a"));
    const int x = fm.horizontalAdvance(QStringLiteral("X"));
    for (int px : {0, w / 2, w, w + x})
        EXPECT_EQ(XLinesMetric::indexFromString(QStringLiteral("a"), font, px), 0) << px;
    EXPECT_EQ(XLinesMetric::indexFromString(QStringLiteral("a"), font, w + x + 1), -1);
    EXPECT_EQ(XLinesMetric::indexFromString(QString(), font, 0), -1);
    const QString text = QStringLiteral("abcdefghij");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(XLinesMetric::indexFromString(
                      text, font, (fm.horizontalAdvance(text.left(i)) + fm.horizontalAdvance(text.left(i + 1))) / 2),
                  i)
            << i;
}

TEST(LinesMetric, IndexFromStringPlacesTabsAsTheyAreDrawn)
{
    const QStringList texts = {QStringLiteral("\t\tpr_info(\"Calibrating delay\");"), QStringLiteral("a\tb\tc"),
                               QStringLiteral("\tx"), QStringLiteral("abc\t\tdef\tg"),
                               QStringLiteral("abcdefghijk\tl")};
    for (int size : {12, 16}) {
        const QFont font = orv::XTools::getMonoFont(size);
        for (const QString& text : texts) {
            const std::vector<qreal> xs = drawnStarts(text, font);
            ASSERT_GT(xs.back(), xs.front());
            // the middle of each drawn character is that character
            for (int i = 0; i < text.size(); ++i) {
                const int x = qRound((xs[static_cast<size_t>(i)] + xs[static_cast<size_t>(i) + 1]) / 2);
                EXPECT_EQ(XLinesMetric::indexFromString(text, font, x), i)
                    << size << " " << qPrintable(text) << " column " << i << " x " << x;
            }
        }
    }
}

TEST(LinesMetric, WordsAndSentences)
{
    struct Case
    {
        const char* text;
        int n;
        const char* word;
        const char* sentence;
    } cases[] = {
        {"foo.bar", 5, "bar", "bar"},   {"foo.bar", 3, "", ""}, {"One. Two!", 6, "Two", " Two"},
        {"One. Two!", 0, "One", "One"}, {"a b", -1, "", ""},    {"a b", 3, "", ""},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const auto word = XLinesMetric::getWordAt(text, c.n);
        const auto sentence = XLinesMetric::getSentenceAt(text, c.n);
        EXPECT_EQ(word.size() > 0 ? word.toString() : QString(), QString::fromLatin1(c.word)) << c.text << c.n;
        EXPECT_EQ(sentence.size() > 0 ? sentence.toString() : QString(), QString::fromLatin1(c.sentence))
            << c.text << c.n;
    }
    const QString cjk = QString::fromUtf8("漢字。楚楚");
    EXPECT_EQ(XLinesMetric::getWordAt(cjk, 4).toString(), QString::fromUtf8("楚楚"));
    EXPECT_EQ(XLinesMetric::wordUnderIndex(QStringLiteral("a{bc}d"), 2), QStringLiteral("bc"));
    EXPECT_EQ(XLinesMetric::wordUnderIndex(QStringLiteral("a-b c"), 0), QStringLiteral("a-b"));
}

TEST(MarkTypes, TextForms)
{
    orv::viewText::XActiveMark active;
    EXPECT_EQ(active.toString(), QStringLiteral("active-mark-not-valid"));
    active = orv::viewText::XActiveMark(1000, 3);
    EXPECT_EQ(active.toString(), QStringLiteral("layer:1000, index:3"));
    MouseOverMark marks;
    EXPECT_FALSE(marks.markChar.isValid());
    EXPECT_EQ(marks.markWord.category, XRam::CATEGORY_WORD);
    EXPECT_TRUE(marks.toString().startsWith(QStringLiteral("{ CHAR:")));
}

} // namespace

TEST(MonoFont, IsFixedPitch)
{
    for (int size : {10, 14, 16}) {
        const QFont f = orv::XTools::getMonoFont(size);
        EXPECT_TRUE(QFontInfo(f).fixedPitch()) << size << " " << qPrintable(QFontInfo(f).family());
        const QFontMetricsF fm(f);
        EXPECT_EQ(fm.horizontalAdvance(QLatin1Char('i')), fm.horizontalAdvance(QLatin1Char('W'))) << size;
    }
}

// A long row in a proportional font, scrolled to its end: the hit is painted under its
// characters and the text there is drawn, without laying out the whole row.
TEST_F(TextViewFixture, HitAtTheEndOfALongRowInAProportionalFont)
{
    QString row;
    for (int i = 0; i < 3000; ++i)
        row += QStringLiteral("word%1 ").arg(i % 10);
    row += QStringLiteral("HIT");
    show(row + QStringLiteral("\nnext\n"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    ASSERT_FALSE(QFontInfo(font).fixedPitch());
    view.setFont(font);
    auto& layer = view.renderer.layerGroup.add_layer(1000, true);
    const long long at = row.indexOf(QStringLiteral("HIT"));
    layer.add_mark(XRam(at, at + 3, XRam::CATEGORY_SEARCH_RESULT, kRed));
    view.scrollToRam(XRam(at, at + 3));
    QCoreApplication::processEvents();
    const int scroll = view.horizontalScrollBar()->value();
    ASSERT_GT(scroll, 10000);
    // the mark's span from the advances of single characters
    QFontMetricsF fm(font);
    qreal x = 0;
    for (int k = 0; k < at; ++k)
        x += fm.horizontalAdvance(row.at(k));
    const int left = qRound(x) - scroll;
    const int right = qRound(x + fm.horizontalAdvance(QStringLiteral("H")) + fm.horizontalAdvance(QStringLiteral("I"))
                             + fm.horizontalAdvance(QStringLiteral("T")))
                      - scroll;
    ASSERT_GE(left, 0);
    ASSERT_LE(right, view.viewport()->width());
    const QImage img = grab();
    EXPECT_EQ(probe(img, 0, (left + right) / 2).rgba(), kRed);
    EXPECT_NE(probe(img, 0, left - 30).rgba(), kRed);
    // glyphs are drawn left of the hit: some pixel of the row is neither background nor red
    const QRect r = rowRect(0);
    int ink = 0;
    for (int px = std::max(0, left - 200); px < left - 2; ++px)
        for (int py = r.top(); py <= r.bottom(); ++py) {
            const QRgb c = img.pixel(px, py);
            ink += c != kRed && c != view.renderer.colorBackground.rgba();
        }
    EXPECT_GT(ink, 20);
}

// Large layers are looked up through a table that is built at the first paint, kept while the
// layer only grows, and rebuilt when it changes otherwise: each paints exactly as the same
// marks spread over small layers, which are scanned mark by mark.
TEST_F(TextViewFixture, MarkTablesPaintAsScannedMarks)
{
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("%1 the quick brown fox jumps over the lazy dog\n").arg(i, 3, 10, QChar('0'));
    show(text);
    const long long size = text.toUtf8().size();
    std::vector<XRam> sorted;
    for (long long at = 0; at + 3 < size; at += 7)
        sorted.push_back(XRam(at, at + 3, XRam::CATEGORY_SEARCH_RESULT, kRed));
    // one long mark over rows 2 to 4 among short ones: sorted by start, not by end
    std::vector<XRam> nested = sorted;
    nested.insert(nested.begin() + 20,
                  XRam(nested[20].start, nested[20].start + 140, XRam::CATEGORY_SEARCH_RESULT, kRed));
    std::vector<XRam> shuffled = nested;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));

    auto paintScanned = [&](const std::vector<XRam>& marks) {
        for (size_t i = 0; i < marks.size(); i += 50) {
            auto& layer = view.renderer.layerGroup.add_layer(2000 + static_cast<int>(i), true);
            layer.arMarkRam.assign(marks.begin() + static_cast<long>(i),
                                   marks.begin() + static_cast<long>(std::min(i + 50, marks.size())));
        }
        const QImage img = grab();
        view.renderer.layerGroup.arLayers.clear();
        return img;
    };
    struct Case
    {
        const char* name;
        std::vector<XRam> first; // painted first
        std::vector<XRam> then;  // then the layer holds these, changed without telling the renderer
    };
    const std::vector<XRam> head(sorted.begin(), sorted.begin() + 100);
    std::vector<XRam> grownOutOfOrder = head;
    grownOutOfOrder.insert(grownOutOfOrder.end(), sorted.begin() + 100, sorted.end());
    grownOutOfOrder.push_back(XRam(30, 250, XRam::CATEGORY_SEARCH_RESULT, kRed));
    const std::vector<Case> cases = {
        {"sorted", sorted, sorted},
        {"sorted by start only", nested, nested},
        {"unsorted", shuffled, shuffled},
        {"sorted, grown at the end", head, sorted},
        {"nested, grown at the end", std::vector<XRam>(nested.begin(), nested.begin() + 100), nested},
        {"grown by a mark that starts earlier", head, grownOutOfOrder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& layer = view.renderer.layerGroup.add_layer(1000, true);
        layer.arMarkRam = c.first;
        layer.arMarkRam.reserve(c.then.size() + 1); // grows in place: the same storage
        const QImage before = grab();
        layer.arMarkRam = c.then;
        const QImage after = grab();
        view.renderer.layerGroup.arLayers.clear();
        EXPECT_TRUE(before == paintScanned(c.first));
        EXPECT_TRUE(after == paintScanned(c.then));
    }
    // the nested mark covers its rows whole
    auto& layer = view.renderer.layerGroup.add_layer(1000, true);
    layer.arMarkRam = nested;
    const QImage img = grab();
    EXPECT_EQ(probe(img, 3, xOf(3, 45)), QColor(Qt::red));
}

// Rows longer than a few kilobytes are decoded only as far as the viewport reaches: hits and
// glyphs are painted where the whole row would put them, at the start and scrolled far right.
TEST_F(TextViewFixture, LongRowsPaintTheirHitsAtAnyScroll)
{
    QString ascii;
    for (int i = 0; ascii.size() < 30000; ++i)
        ascii += QStringLiteral("word%1 ").arg(i % 10);
    const QString cjk(21000, QChar(0x695A)); // 63000 bytes: one row
    show(ascii + QLatin1Char('\n') + cjk + QLatin1Char('\n'));
    const long long cjkStart = ascii.toUtf8().size() + 1;
    const qreal pitch = QFontMetricsF(view.font()).horizontalAdvance(QLatin1Char('W'));
    auto& layer = view.renderer.layerGroup.add_layer(1000, true);
    layer.add_mark(XRam(10, 15, XRam::CATEGORY_SEARCH_RESULT, kRed));
    layer.add_mark(XRam(12000, 12005, XRam::CATEGORY_SEARCH_RESULT, kRed));
    layer.add_mark(XRam(cjkStart + 3, cjkStart + 6, XRam::CATEGORY_SEARCH_RESULT, kRed));
    QImage img = grab();
    EXPECT_EQ(probe(img, 0, qRound(12.5 * pitch)).rgba(), kRed);
    EXPECT_EQ(probe(img, 1, xOf(1, 1) + 3).rgba(), kRed);
    EXPECT_NE(probe(img, 0, qRound(8 * pitch)).rgba(), kRed);

    view.scrollToRam(XRam(12000, 12005));
    QCoreApplication::processEvents();
    const int scroll = view.horizontalScrollBar()->value();
    ASSERT_GT(scroll, 50000);
    ASSERT_GT(QFontMetricsF(view.font()).horizontalAdvance(QChar(0x695A)) * cjk.size(), scroll + 1000);
    img = grab();
    const int mid = qRound(12002.5 * pitch) - scroll;
    ASSERT_GT(mid, 10);
    ASSERT_LT(mid, view.viewport()->width() - 10);
    EXPECT_EQ(probe(img, 0, mid).rgba(), kRed);
    EXPECT_NE(probe(img, 0, mid - qRound(4 * pitch)).rgba(), kRed);
    // glyphs left of the hit
    const QRect r = rowRect(0);
    int ink = 0;
    for (int px = 0; px < mid - qRound(3 * pitch); ++px)
        for (int py = r.top(); py <= r.bottom(); ++py) {
            const QRgb c = img.pixel(px, py);
            ink += c != kRed && c != view.renderer.colorBackground.rgba();
        }
    EXPECT_GT(ink, 50);
    // the CJK row scrolled as far: measured from its start, its glyphs reach into sight
    int cjkInk = 0;
    const QRect r1 = rowRect(1);
    for (int px = 0; px < view.viewport()->width(); ++px)
        for (int py = r1.top(); py <= r1.bottom(); ++py)
            cjkInk += img.pixel(px, py) != view.renderer.colorBackground.rgba();
    EXPECT_GT(cjkInk, 50);
}

// With wrapped rows a resize builds new rows; the row at the top keeps its text in sight.
TEST_F(TextViewFixture, ResizeKeepsTheTopRow)
{
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("%1 the quick brown fox jumps over the lazy dog and runs on and on\n")
                    .arg(i, 3, 10, QChar('0'));
    show(text);
    view.setWrap(true);
    const int rowsBefore = view.count_lines();
    ASSERT_GT(rowsBefore, 400);
    view.scrollTo(view.model()->index(300, 0), QAbstractItemView::PositionAtTop);
    const quint64 topPos = view.getTextViewModel()->lineInfoAt(static_cast<unsigned int>(view.topRow())).posMemory;
    for (int width : {300, 420, 700}) {
        view.resize(width, 300);
        QCoreApplication::processEvents();
        const orv::XLineInfo& top = view.getTextViewModel()->lineInfoAt(static_cast<unsigned int>(view.topRow()));
        EXPECT_LE(top.posMemory, topPos) << width;
        EXPECT_GE(top.posEnd(), topPos) << width;
    }
    EXPECT_NE(view.count_lines(), rowsBefore);
}

namespace {

// A file of lines of 99 bytes, just larger than the given number of bytes.
bool writeLinesOf99Bytes(const QString& path, quint64 moreThan)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray line = QByteArray(99, 'x') + '\n';
    QByteArray chunk;
    for (int i = 0; i < 10000; ++i)
        chunk += line;
    while (static_cast<quint64>(f.size()) <= moreThan) {
        if (f.write(chunk) != chunk.size())
            return false;
    }
    return f.flush();
}

} // namespace

// A large file builds its wrapped rows in the background: a run of resizes starts one build,
// for the size it settles at, and the top row stays in sight. Files indexed at once when
// opened are among them.
TEST_F(TextViewFixture, ResizesOfALargeFileBuildOnceSettled)
{
    for (quint64 limit : {orv::viewText::XTextViewModel_File::SYNC_REWRAP_BYTES,
                          orv::viewText::XTextViewModel_File::SYNC_INDEX_BYTES}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.txt"));
        ASSERT_TRUE(writeLinesOf99Bytes(path, limit));
        auto* m = loadLaidOutAndWrap(path);
        ASSERT_TRUE(m) << limit;
        view.scrollTo(view.model()->index(5000, 0), QAbstractItemView::PositionAtTop);
        const quint64 topPos = m->lineInfoAt(static_cast<unsigned int>(view.topRow())).posMemory;
        const int rowsBefore = view.count_lines();
        int resets = 0;
        m->listenerReset += [&] { ++resets; };
        // a run of resizes as one event burst brings them: a shown view gets each resize event at
        // once, and no event runs between them, so the settle timer cannot fire in between however
        // slow the machine is
        for (int width : {260, 300, 340})
            view.resize(width, 300);
        EXPECT_FALSE(m->isIndexing()) << limit;
        EXPECT_EQ(view.count_lines(), rowsBefore) << limit;
        orvtest::processUntil([&] { return resets != 0; }, 60000);
        ASSERT_EQ(resets, 1) << limit;
        EXPECT_GT(view.count_lines(), rowsBefore) << limit;
        const unsigned int rowBytes = m->lineInfoAt(0).lenBytes;
        EXPECT_LT(rowBytes, 99u) << limit;
        const orv::XLineInfo& top = m->lineInfoAt(static_cast<unsigned int>(view.topRow()));
        EXPECT_LE(top.posMemory, topPos) << limit;
        EXPECT_GE(top.posEnd(), topPos) << limit;
    }
}

// The viewport is painted by the view alone: below the last row lies the background colour.
TEST_F(TextViewFixture, BelowTheLastRowIsBackground)
{
    show(QStringLiteral("one\ntwo\n"));
    const QImage img = grab();
    const int y = rowRect(1).bottom() + 20;
    ASSERT_LT(y, img.height());
    EXPECT_EQ(img.pixelColor(img.width() / 2, y), view.renderer.colorBackground);
    EXPECT_EQ(img.pixelColor(5, img.height() - 2), view.renderer.colorBackground);
    // a dark background from the view's style sheet
    const QColor dark(QStringLiteral("#232629"));
    view.renderer.colorBackground = dark;
    view.setFont(view.font());
    const QImage darkImg = grab();
    EXPECT_EQ(darkImg.pixelColor(img.width() / 2, y), dark);
    EXPECT_EQ(darkImg.pixelColor(img.width() / 2, rowRect(0).top() + 1), dark);
}

// A jump to a hit deep in a long row scrolls it into sight with the hit's characters under the
// mark, in a row of single-byte characters and in one of three-byte characters.
TEST_F(TextViewFixture, JumpIntoALongRowShowsTheHit)
{
    const struct
    {
        const char* name;
        QString filler;
    } rows[] = {{"ascii", QStringLiteral("abcdefghij")}, {"cjk", QString(10, QChar(0x695A))}};
    for (const auto& r : rows) {
        const int fillerBytes = r.filler.toUtf8().size();
        QString line = r.filler.repeated((150000 + fillerBytes - 1) / fillerBytes);
        const int hitChar = line.size() - 2000;
        line.insert(hitChar, QStringLiteral("TARGET"));
        show(QStringLiteral("first\n") + line + QLatin1Char('\n'));
        const QByteArray bytes = (QStringLiteral("first\n") + line).toUtf8();
        const long long at = bytes.indexOf("TARGET");
        auto& layer = view.renderer.layerGroup.add_layer(1000, true);
        layer.clear();
        layer.add_mark(XRam(at, at + 6, XRam::CATEGORY_SEARCH_RESULT, kRed));
        view.scrollToRam(XRam(at, at + 6));
        QCoreApplication::processEvents();
        const int row = view.getTextViewModel()->logicalRow(static_cast<quint64>(at));
        ASSERT_GT(row, 1) << r.name; // rows of at most 64 KB
        EXPECT_TRUE(view.viewport()->rect().intersects(rowRect(row))) << r.name;
        // the hit ends at the right edge; its start lies in sight
        const QString text = view.getTextViewModel()->stringAtRow(row);
        const int inRow = text.indexOf(QStringLiteral("TARGET"));
        ASSERT_GE(inRow, 0) << r.name;
        QFontMetricsF fm(view.font());
        qreal x = 0;
        for (int k = 0; k < inRow; ++k)
            x += fm.horizontalAdvance(text.at(k));
        const qreal width = fm.horizontalAdvance(QStringLiteral("TARGET"));
        const int scroll = view.horizontalScrollBar()->value();
        EXPECT_NEAR(scroll, qRound(x + width) - view.viewport()->width(), 2) << r.name;
        const QImage img = grab();
        const int mid = qRound(x + width / 2) - scroll;
        ASSERT_GT(mid, 0) << r.name;
        EXPECT_EQ(probe(img, row, mid).rgba(), kRed) << r.name;
        EXPECT_NE(probe(img, row, mid - qRound(width)).rgba(), kRed) << r.name;
        layer.clear();
    }
}

// Wrapped rows of a large file whose lines all fit the new width: resizes keep the rows and
// the top row at once, with no build in the background.
TEST_F(TextViewFixture, ResizesThatFitEveryLineKeepTheRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short-lines.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray chunk;
        for (int i = 0; i < 10000; ++i)
            chunk += QByteArray::number(i % 1000).rightJustified(9, '0') + "\n";
        while (static_cast<quint64>(f.size()) <= orv::viewText::XTextViewModel_File::SYNC_INDEX_BYTES)
            f.write(chunk);
    }
    show(QString());
    ASSERT_TRUE(view.loadFile(path, false));
    auto* m = dynamic_cast<orv::viewText::XTextViewModel_File*>(view.getTextViewModel());
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->waitIndexed(60000));
    QCoreApplication::processEvents();
    const int rows = view.count_lines();
    view.scrollTo(view.model()->index(rows / 2, 0), QAbstractItemView::PositionAtTop);
    const int top = view.topRow();
    int resets = 0;
    m->listenerReset += [&] { ++resets; };
    view.setWrap(true);
    EXPECT_FALSE(m->isIndexing());
    for (int width : {260, 300, 340, 500}) {
        view.resize(width, 300);
        QCoreApplication::processEvents();
        EXPECT_FALSE(m->isIndexing()) << width;
        EXPECT_EQ(view.topRow(), top) << width;
    }
    // past the settle time as well
    QTest::qWait(300);
    EXPECT_FALSE(m->isIndexing());
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(view.count_lines(), rows);
    EXPECT_EQ(view.topRow(), top);
}

// Positions past 2 GiB and past 4 GiB: dragging over the text at the end of a large sparse file selects
// the bytes under the mouse.
TEST_F(TextViewFixture, DraggingSelectsPastTwoAndFourGiB)
{
    for (const qint64 at : {(qint64(1) << 31) + 100, (qint64(1) << 32) + 100}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sparse.txt"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // a hole of zero bytes, then short lines of text
            ASSERT_TRUE(f.seek(at - 1));
            f.write("\n0123456789 abcdef\nlast line\n");
        }
        show(QString());
        ASSERT_TRUE(view.loadFile(path, false)) << at;
        if (auto* m = dynamic_cast<orv::viewText::XTextViewModel_File*>(view.getTextViewModel())) {
            ASSERT_TRUE(m->waitIndexed(120000)) << at;
        }
        QCoreApplication::processEvents();
        const int row = view.getTextViewModel()->logicalRow(static_cast<quint64>(at));
        ASSERT_GT(row, 0) << at;
        ASSERT_EQ(view.getTextViewModel()->stringAtRow(row), QStringLiteral("0123456789 abcdef")) << at;
        view.scrollTo(view.model()->index(row, 0), QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();
        view.set_standard_selection_behaviour(XTextView::SELECTION_STANDARD);
        sendMouse(QEvent::MouseButtonPress, charPoint(row, 2), Qt::LeftButton, Qt::LeftButton);
        sendMouse(QEvent::MouseMove, charPoint(row, 5), Qt::NoButton, Qt::LeftButton);
        sendMouse(QEvent::MouseButtonRelease, charPoint(row, 5), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(view.getSelectedText(0), QStringLiteral("2345")) << at;
    }
}
