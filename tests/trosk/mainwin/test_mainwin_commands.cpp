// Main-window commands that must do what they say: the help pages of the keys and menus, and a
// shown file that changes on disk.
#include "gui/WinTroskar.h"
#include "gui/config/WinTroskarConfig.h"

#include "common/MainWindowTest.h"
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/Preview.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/viewText/XTextView.h>
#include <orv/lumex/viewText/XTextViewModel.h>

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextDocumentFragment>

#include <memory>

using orvtest::processUntil;
using troskar::WinTroskar;

namespace {

class WinCommands : public orvtest::MainWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(useNewConfiguration());
        troskar::cfg.flagConfirmQuit = false;
    }

    // the main window's text preview once it shows the file
    static orv::PreviewAscii* showText(WinTroskar* w, const QString& file)
    {
        if (!selectAndWait(w, file))
            return nullptr;
        orv::PreviewAscii* text = nullptr;
        processUntil(
            [&]() {
                text = dynamic_cast<orv::PreviewAscii*>(troskar::ContextPreviews::currentPreview());
                return text && text->file_info().absoluteFilePath() == QFileInfo(file).absoluteFilePath();
            },
            10000);
        return text;
    }

    static QByteArray lines(int count)
    {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += QStringLiteral("line %1\n").arg(i, 4, 10, QLatin1Char('0')).toLatin1(); // 10 bytes
        return out;
    }
};

// the shown help pages, put back at the end
struct HelpPages
{
    HelpPages() : saved(orv::AbstractWindow::helpWindow()), lang(orv::XTools::lang)
    {
        orv::AbstractWindow::helpWindow() = [this](QWidget*, const QString& page, const QString& home) {
            opened << page;
            if (!home.isEmpty())
                opened << home;
        };
    }
    ~HelpPages()
    {
        orv::AbstractWindow::helpWindow() = saved;
        orv::XTools::lang = lang;
    }
    std::function<void(QWidget*, const QString&, const QString&)> saved;
    QString lang;
    QStringList opened;
};

// The keys bound in a shown window: the shortcuts of its actions and its hot keys, the keypad's
// Enter counted as Enter.
QSet<QString> keysBoundIn(QWidget* window)
{
    QList<QAction*> actions = window->actions();
    actions += window->findChildren<QAction*>();
    QSet<QString> keys;
    for (QAction* a : actions) {
        for (const QKeySequence& k : a->shortcuts()) {
            const int key = k[0] & ~Qt::KeypadModifier;
            keys << QKeySequence(key).toString(QKeySequence::PortableText);
        }
    }
    return keys;
}

// The keys the help page lists in its table of keys: the first cell of each row, keys split by
// ", ", their names in the page's language read as Qt's portable names.
QSet<QString> keysListedIn(const QString& page, QStringList* unread)
{
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(file.readAll());
    static const QRegularExpression table(QStringLiteral("<table[^>]*class=\"keys\"[^>]*>(.*?)</table>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression firstCell(QStringLiteral("<tr><td>(.*?)</td>"));
    static const std::pair<const char*, const char*> names[] = {
        {"Strg", "Ctrl"},   {"Umschalt", "Shift"}, {"Links", "Left"},      {"Rechts", "Right"}, {"Hoch", "Up"},
        {"Runter", "Down"}, {"Escape", "Esc"},     {"Влево", "Left"},      {"Вправо", "Right"}, {"Вверх", "Up"},
        {"Вниз", "Down"},   {"Пробел", "Space"},   {"Leertaste", "Space"},
    };
    QSet<QString> keys;
    const QRegularExpressionMatch rows = table.match(html);
    for (auto m = firstCell.globalMatch(rows.captured(1)); m.hasNext();) {
        const QString cell = QTextDocumentFragment::fromHtml(m.next().captured(1)).toPlainText();
        for (QString item : cell.split(QStringLiteral(", "))) {
            QStringList parts = item.split(QLatin1Char('+'));
            for (QString& part : parts)
                for (const auto& n : names)
                    if (part == QString::fromUtf8(n.first))
                        part = QString::fromUtf8(n.second);
            const QKeySequence k = QKeySequence::fromString(parts.join(QLatin1Char('+')), QKeySequence::PortableText);
            if (k.isEmpty() || k[0] == Qt::Key_unknown)
                *unread << item;
            else
                keys << k.toString(QKeySequence::PortableText);
        }
    }
    return keys;
}

} // namespace

// The help page's table of keys is the list of every key bound in the main window, in each language.
TEST_F(WinCommands, HelpPageListsEveryKeyBoundInTheMainWindow)
{
    WinTroskar* w = openWindow(dir.path());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w) || w->isVisible());
    const QSet<QString> bound = keysBoundIn(w);
    // the reading works: keys of the window's own table, its menus and the framework
    for (const char* known : {"Return", "Alt+B", "F2", "Ctrl+Q", "Ctrl+Alt+Q", "F1"})
        ASSERT_TRUE(bound.contains(QString::fromLatin1(known))) << known;
    for (const char* lang : {"en", "de", "ru"}) {
        SCOPED_TRACE(lang);
        QStringList unread;
        const QSet<QString> listed =
            keysListedIn(QStringLiteral(":/tro/html/index.%1.html").arg(QLatin1String(lang)), &unread);
        EXPECT_TRUE(unread.isEmpty()) << unread.join(QStringLiteral(" / ")).toStdString();
        QStringList missing = (bound - listed).values();
        QStringList unbound = (listed - bound).values();
        missing.sort();
        unbound.sort();
        EXPECT_TRUE(missing.isEmpty()) << "not on the page: " << missing.join(QStringLiteral(" ")).toStdString();
        EXPECT_TRUE(unbound.isEmpty()) << "not bound: " << unbound.join(QStringLiteral(" ")).toStdString();
    }
}

TEST_F(WinCommands, EveryHelpPageOfAKeyOrMenuExistsInTheChosenLanguage)
{
    HelpPages pages;
    WinTroskar* w = openWindow(dir.path());
    for (const char* code : {"en", "de", "ru", "xx"}) {
        SCOPED_TRACE(code);
        orv::XTools::lang = QString::fromLatin1(code);
        pages.opened.clear();
        QTest::keyClick(w, Qt::Key_F3);
        w->helpProgram();
        w->aboutProgram();
        ASSERT_EQ(pages.opened.size(), 4) << pages.opened.join(QLatin1Char(' ')).toStdString();
        for (const QString& page : pages.opened)
            EXPECT_TRUE(QFileInfo::exists(page)) << page.toStdString();
        // a language without pages gets the English ones
        const QString shown = QLatin1String(qstrcmp(code, "xx") == 0 ? "en" : code);
        EXPECT_EQ(pages.opened[0], QStringLiteral(":/tro/html/FirstMessage.%1.html").arg(shown));
        EXPECT_EQ(pages.opened[1], QStringLiteral(":/tro/html/index.%1.html").arg(shown));
    }
}

TEST_F(WinCommands, ShownFileThatChangesOnDiskIsReloadedAndCopyAllNeverEmptiesTheClipboard)
{
    write(QStringLiteral("f.txt"), lines(200));
    WinTroskar* w = openWindow(dir.path());
    orv::PreviewAscii* text = showText(w, path(QStringLiteral("f.txt")));
    ASSERT_NE(text, nullptr);
    orv::viewText::XTextView& view = text->get_XTextView();
    ASSERT_TRUE(processUntil([&view]() { return view.count_real_lines() == 200; }, 5000));
    QClipboard* clipboard = QGuiApplication::clipboard();

    // cut by another program: the view follows
    QFile f(path(QStringLiteral("f.txt")));
    ASSERT_TRUE(f.resize(1500));
    EXPECT_TRUE(processUntil([&view]() { return view.count_real_lines() == 150; }, 10000));
    EXPECT_EQ(view.getText(1u << 20).toLatin1(), lines(150));

    // cut again and copied at once: the bytes that remain are copied
    ASSERT_TRUE(f.resize(1000));
    EXPECT_TRUE(view.copyAll());
    EXPECT_EQ(clipboard->text().toLatin1(), lines(100));
    EXPECT_EQ(view.count_real_lines(), 100);

    // gone: nothing is copied, the clipboard keeps its text, the view says it cannot open the file
    clipboard->setText(QStringLiteral("kept"));
    ASSERT_TRUE(f.remove());
    EXPECT_FALSE(view.copyAll());
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));
    auto* notice = text->widget_preview()->findChild<QLabel*>(QStringLiteral("previewNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(processUntil([notice]() { return notice->isVisible(); }, 10000));
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("cannot open"))) << notice->text().toStdString();
    EXPECT_EQ(view.getTextViewModel()->rowCount(), 0);
}
