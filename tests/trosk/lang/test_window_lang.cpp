// The main window and the windows it opens in German and Russian: the end lines of a search fit the
// window whatever their length and read in the chosen language, and no text the language table
// translates stays English.
#include "dir/TroskResources.h"
#include "gui/FileResultModel.h"
#include "gui/PanelResults.h"
#include "gui/SearchFlow.h"
#include "gui/WinTroskar.h"
#include "gui/config/DiaTroskarConfig.h"
#include "gui/config/WinTroskarConfig.h"
#include "gui/panPreview/asc/PanPreviewAsc.h"
#include "gui/panPreview/asc/PanelSearch.h"

#include "common/MainWindowTest.h"
#include "common/ProcessUntil.h"
#include "trosk/configdia/ModalDriver.h"

#include <gtest/gtest.h>

#include <orv/XFileFilter.h>
#include <orv/XNode.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XDateEdit.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTypedComboBox.h>
#include <orv/lumex/table/XHeaderView.h>
#include <orv/lumex/table/XTableViewClassic.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <memory>
#include <utility>
#include <vector>

using orvtest::processUntil;
using troskar::WinTroskar;

namespace {

constexpr unsigned int kPattern = WinTroskar::FLAG_PATTERN;
constexpr unsigned int kTextFiles = WinTroskar::FLAG_TEXT_FILES;
constexpr unsigned int kContent = WinTroskar::FLAG_CONTENT;

// a label's or a button's text as the user reads it: without mnemonic marks and markup
QString readable(const QString& text)
{
    QString out = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    out.remove(QLatin1Char('&'));
    return out.trimmed();
}

// the texts a window shows: its title, labels, buttons, tabs, table headers, combo boxes, pages
QStringList shownTexts(QWidget* top)
{
    QStringList out{readable(top->windowTitle())};
    for (QWidget* c : top->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(top))
            continue;
        if (auto* label = qobject_cast<QLabel*>(c)) {
            out << readable(label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
            out << readable(button->text());
        } else if (auto* tabs = qobject_cast<QTabBar*>(c)) {
            for (int i = 0; i < tabs->count(); ++i)
                out << readable(tabs->tabText(i));
        } else if (auto* header = dynamic_cast<orv::XHeaderView*>(c)) {
            for (int i = 0; i < header->sectionCountExt(); ++i)
                if (!header->isSectionHidden(i))
                    out << readable(header->sectionText(i));
        } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
            if (!combo->isEditable())
                out << readable(combo->currentText());
        } else if (auto* group = qobject_cast<QGroupBox*>(c)) {
            out << readable(group->title());
        } else if (auto* page = qobject_cast<QTextEdit*>(c)) {
            for (const QString& line : page->toPlainText().split(QLatin1Char('\n')))
                out << line.trimmed();
        }
    }
    out.removeAll(QString());
    return out;
}

class WindowLanguage : public orvtest::MainWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(configDir.isValid());
        // a configuration root of the program's kind: the configuration dialog reads it
        auto* ov = new orv::Orvane();
        root.reset(ov);
        ov->setType(QStringLiteral("Orvane"));
        ov->setName(orv::Orvane::strConfigName);
        ov->setFile(configDir.filePath(QStringLiteral("troskar-config.xml")));
        useApplicationNode(ov->getCreateNode(QStringLiteral("troskar"), QString()));
        saved = troskar::cfg;
        troskar::cfg.flagConfirmQuit = false;
        troskar::cfg.countThreads = 2;
        troskar::cfg.textFileExtensions = {QStringLiteral("txt")};
        troskar::initResources();
        // the program's own table, as its start-up reads it
        table.reset(orv::XNode::parseFile(QStringLiteral(":/tro/lang/lang.xml")));
        ASSERT_NE(table, nullptr);
        savedTable = orv::XTools::nGUI;
        orv::XTools::nGUI = table.get();
        savedRestart = WinTroskar::restart_action();
        WinTroskar::restart_action() = [] {};
        // two text files with hits, three others the text-file filter leaves out
        write(QStringLiteral("a.txt"), "needle\n");
        write(QStringLiteral("b.txt"), "needle needle\n");
        for (const char* other : {"c.bin", "d.bin", "e.bin"})
            write(QString::fromLatin1(other), "needle\n");
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        orv::XTools::set_lang(QStringLiteral("en"));
        orv::XTools::nGUI = savedTable;
        troskar::cfg = saved;
        WinTroskar::restart_action() = savedRestart;
    }

    WinTroskar* openIn(const char* lang, const QSize& size)
    {
        EXPECT_TRUE(orv::XTools::set_lang(QString::fromLatin1(lang)));
        WinTroskar* w = openWindow(QString(), size);
        EXPECT_TRUE(selectAndWait(w, dir.path()));
        return w;
    }

    static bool search(WinTroskar* w, unsigned int flags, const QString& pattern, const QString& content)
    {
        w->filterFlags.set_flags(flags, true);
        w->comboPattern->setCurrentText(pattern);
        w->comboContent->setCurrentText(content);
        w->on_dadi();
        const bool ended = processUntil(
            [w]() {
                return !w->isDadiBusy()
                       && (w->searchFlow().state() == WinTroskar::DADI_DONE || w->stackDadi->currentIndex() == 2);
            },
            30000);
        // the end line reaches its label through the event loop
        QApplication::processEvents();
        return ended;
    }

    static bool contentSearch(WinTroskar* w)
    {
        return search(w, kContent | kTextFiles, QString(), QStringLiteral("needle"));
    }
    static bool nameSearch(WinTroskar* w) { return search(w, kPattern | kTextFiles, QStringLiteral("*"), QString()); }

    // the table's entries of the language whose text differs from the English one
    std::vector<std::pair<QString, QString>> translated(const QString& lang) const
    {
        std::vector<std::pair<QString, QString>> out;
        for (const orv::XNode* message : table->children()) {
            const orv::XNode* en = message->query(QStringLiteral("en"));
            const orv::XNode* text = message->query(lang);
            if (!en || !text || !text->hasText())
                continue;
            const QString key = readable(orv::XTools::normalizeText(en->getText()));
            if (!key.isEmpty() && key != readable(orv::XTools::normalizeText(text->getText())))
                out.emplace_back(key, text->getText());
        }
        return out;
    }

    // the shown texts that are the English text of a translated entry, or filled in from its form
    QStringList stayedEnglish(const QStringList& shown, const QString& lang) const
    {
        QStringList out;
        for (const auto& entry : translated(lang)) {
            const QString& key = entry.first;
            QRegularExpression form;
            // a form with "$" places is matched with anything in them, when enough of it is fixed
            if (key.contains(QLatin1Char('$')) && QString(key).remove(QLatin1Char('$')).trimmed().size() >= 6) {
                QStringList parts = key.split(QLatin1Char('$'));
                for (QString& part : parts)
                    part = QRegularExpression::escape(part);
                form.setPattern(QStringLiteral("^") + parts.join(QStringLiteral(".*")) + QStringLiteral("$"));
            }
            for (const QString& text : shown) {
                if (text == key || (form.pattern().size() > 0 && form.match(text).hasMatch()))
                    out << QStringLiteral("'%1' (entry '%2')").arg(text, key);
            }
        }
        out.removeDuplicates();
        return out;
    }

    QTemporaryDir configDir;
    troskar::WinTroskarConfig saved;
    std::unique_ptr<orv::XNode> table;
    orv::XNode* savedTable = nullptr;
    std::function<void()> savedRestart;
};

} // namespace

// ---------------------------------------------------------------- the end lines fit the window

TEST_F(WindowLanguage, EndLineNeverWidensTheWindow)
{
    struct Case
    {
        const char* lang;
        bool content;
    };
    const Case cases[] = {{"en", true}, {"de", true}, {"ru", true}, {"de", false}, {"ru", false}};
    const QSize size(760, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + (c.content ? " content search" : " name search"));
        WinTroskar* w = openIn(c.lang, size);
        QApplication::processEvents();
        const int leastBefore = w->minimumSizeHint().width();
        ASSERT_LE(leastBefore, size.width());
        ASSERT_TRUE(c.content ? contentSearch(w) : nameSearch(w));
        orv::XLabel* endLine = c.content ? w->labelDadiContents_result : w->labelScanDir_result;
        const QString text = endLine->text();
        // the line is longer than the room it has: the case shows the fault
        ASSERT_GT(endLine->fontMetrics().horizontalAdvance(text), endLine->width()) << text.toStdString();

        EXPECT_LE(w->minimumSizeHint().width(), leastBefore) << text.toStdString();
        EXPECT_LE(w->minimumWidth(), leastBefore);
        EXPECT_EQ(w->width(), size.width());
        w->resize(size.width() / 2 + 200, size.height());
        w->resize(size);
        EXPECT_EQ(w->width(), size.width());
        // the line is shortened where it does not fit, each of its lines in the label's width; the tool
        // tip holds it whole
        EXPECT_NE(endLine->shownText(), text);
        for (const QString& line : endLine->shownText().split(QLatin1Char('\n')))
            EXPECT_LE(endLine->fontMetrics().horizontalAdvance(line), endLine->width()) << line.toStdString();
        // the tool tip holds the line in full: the same figures, the left-out files in more words
        const QString figures = text.left(text.lastIndexOf(QLatin1Char(',')));
        EXPECT_TRUE(endLine->toolTip().startsWith(figures)) << endLine->toolTip().toStdString();
        EXPECT_GT(endLine->toolTip().size(), text.size());
        w->close();
    }
}

// At the widths of common screens the end lines show how many files the filter left out and which of
// its parts did, in every language; the tool tip says how many each part left out.
TEST_F(WindowLanguage, EndLineShowsTheLeftOutCountAndTheFiltersInSight)
{
    for (const char* lang : {"en", "de", "ru"}) {
        for (const int width : {1024, 1280}) {
            SCOPED_TRACE(std::string(lang) + " " + std::to_string(width));
            WinTroskar* w = openIn(lang, QSize(width, 700));
            // as wide as on a screen of that width, wider than the test's own screen
            w->resize(width, 700);
            QApplication::processEvents();
            ASSERT_EQ(w->width(), width);
            for (const bool content : {true, false}) {
                ASSERT_TRUE(content ? contentSearch(w) : nameSearch(w));
                orv::XLabel* endLine = content ? w->labelDadiContents_result : w->labelScanDir_result;
                // on as many lines as it takes, read as one
                const QString shown = endLine->shownText().replace(QLatin1Char('\n'), QLatin1Char(' '));
                const std::vector<std::pair<unsigned int, unsigned long long>> parts = {
                    {troskar::SearchFlow::FLAG_TEXT_FILES, 3}};
                EXPECT_TRUE(shown.endsWith(troskar::SearchFlow::left_out_note(3, parts, true))) << shown.toStdString();
                EXPECT_TRUE(endLine->toolTip().endsWith(troskar::SearchFlow::left_out_note(3, parts)))
                    << endLine->toolTip().toStdString();
            }
            w->close();
        }
    }
}

// With four parts of the filter leaving files out, the line of a content search keeps the left-out
// count and the parts' names in sight at the widths of small screens: the figures give way first.
TEST_F(WindowLanguage, NarrowEndLineKeepsTheLeftOutCountAndTheNamesOfFourFilters)
{
    write(QStringLiteral("old.txt"), "needle\n");
    write(QStringLiteral("large.txt"), QByteArray(100, 'n') + "\nneedle\n");
    write(QStringLiteral("b.txt"), "needle\n");
    QFile old(dir.filePath(QStringLiteral("old.txt")));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime(QDate(2001, 5, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
    old.close();
    using Flow = troskar::SearchFlow;
    // the pattern leaves out the three .bin files, the NOT pattern b.txt, the time old.txt, the size large.txt
    const std::vector<std::pair<unsigned int, unsigned long long>> parts = {
        {Flow::FLAG_PATTERN, 3}, {Flow::FLAG_NOT_PATTERN, 1}, {Flow::FLAG_TIME, 1}, {Flow::FLAG_SIZE, 1}};
    for (const char* lang : {"en", "de", "ru"}) {
        for (const int width : {1024, 900}) {
            SCOPED_TRACE(std::string(lang) + " " + std::to_string(width));
            WinTroskar* w = openIn(lang, QSize(width, 700));
            w->resize(width, 700);
            QApplication::processEvents();
            ASSERT_EQ(w->width(), width);
            w->comboNotPattern->setCurrentText(QStringLiteral("b*"));
            w->comboTimeArea->select(orv::XFileFilter::AFTER);
            w->dateTime1->setDate(QDate::currentDate());
            w->comboSizeArea->select(orv::XFileFilter::BEFORE);
            w->editSize1->setText(QStringLiteral("50"));
            ASSERT_TRUE(search(w, kContent | kPattern | Flow::FLAG_NOT_PATTERN | Flow::FLAG_TIME | Flow::FLAG_SIZE,
                               QStringLiteral("*.txt"), QStringLiteral("needle")));
            orv::XLabel* endLine = w->labelDadiContents_result;
            ASSERT_TRUE(endLine->toolTip().endsWith(Flow::left_out_note(6, parts))) << endLine->toolTip().toStdString();
            // on one line or two, each in the label's width
            const QString shown = endLine->shownText();
            for (const QString& line : shown.split(QLatin1Char('\n')))
                EXPECT_LE(endLine->fontMetrics().horizontalAdvance(line), endLine->width()) << line.toStdString();
            // the figures may be cut, not the left-out files: in long names, else in short ones
            const QString read = QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' '));
            const QString brief = Flow::left_out_note(6, parts, true);
            const QString terse = Flow::left_out_short(6, parts);
            EXPECT_TRUE(read.endsWith(brief.mid(2)) || read.endsWith(terse.mid(2))) << shown.toStdString();
            EXPECT_FALSE(read.contains(QChar(0x2026)) && !read.endsWith(brief)) << shown.toStdString();
            w->close();
        }
    }
}

// At the width of a small screen the red reason why an expression cannot be searched is read whole
// under the field: every line shown in the label's width, no more lines than its height holds, the
// reason whole in the tool tip.
TEST_F(WindowLanguage, ExpressionErrorStaysOnTheLinesBesideTheField)
{
    for (const char* lang : {"en", "de", "ru"}) {
        SCOPED_TRACE(lang);
        WinTroskar* w = openIn(lang, QSize(1024, 700));
        w->resize(1024, 700);
        QApplication::processEvents();
        ASSERT_EQ(w->width(), 1024);
        for (const char* expression : {"GPL-2.0+", "license warranty"}) {
            SCOPED_TRACE(expression);
            w->filterFlags.set_flags(kContent, true);
            w->comboContent->setCurrentText(QString::fromUtf8(expression));
            w->on_dadi();
            QApplication::processEvents();
            orv::XLabel* label = w->findChild<orv::XLabel*>(QStringLiteral("labelContentProblem"));
            ASSERT_NE(label, nullptr);
            ASSERT_FALSE(label->text().isEmpty());
            EXPECT_EQ(label->toolTip(), label->text());
            const QFontMetrics fm = label->fontMetrics();
            const QStringList lines = label->shownText().split(QLatin1Char('\n'));
            EXPECT_LE(lines.size() * fm.lineSpacing(), label->height()) << label->shownText().toStdString();
            for (const QString& line : lines)
                EXPECT_LE(fm.horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
            // as much of the reason as the lines hold, its start first
            EXPECT_TRUE(label->text().startsWith(lines.front())) << lines.front().toStdString();
        }
        w->close();
    }
}

// ---------------------------------------------------------------- the end lines read in Russian

TEST_F(WindowLanguage, RussianEndLinesAreCyrillic)
{
    WinTroskar* w = openIn("ru", QSize(1000, 600));
    ASSERT_TRUE(nameSearch(w));
    EXPECT_EQ(w->labelScanDir_result->toolTip().toStdString(),
              "файлов: всего:5, подходящих файлов:2, 3 файла пропущено фильтром: Только текстовые файлы");
    EXPECT_EQ(w->labelScanDir_result->text().toStdString(),
              "файлов: всего:5, подходящих файлов:2, пропущено 3: Только текстовые файлы");

    ASSERT_TRUE(contentSearch(w));
    const QString line = w->labelDadiContents_result->toolTip();
    static const QRegularExpression expected(
        QString::fromUtf8("^всего файлов:2 => [^,]+, файлов с совпадениями:2, всего совпадений:3 - \\S+ с, "
                          "3 файла пропущено фильтром: Только текстовые файлы$"));
    EXPECT_TRUE(expected.match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(
        w->labelDadiContents_result->text().endsWith(QString::fromUtf8(" с, пропущено 3: Только текстовые файлы")))
        << w->labelDadiContents_result->text().toStdString();
}

// ---------------------------------------------------------------- no text stays English

TEST_F(WindowLanguage, WindowsShowNoTextThatStaysEnglish)
{
    // English texts of windows the table has had no entry for
    const QStringList knownEnglish = {QStringLiteral("Search Results"), QStringLiteral("Restart"),
                                      QStringLiteral("Text"), QStringLiteral("Image"), QStringLiteral("Stats")};
    for (const char* lang : {"de", "ru"}) {
        SCOPED_TRACE(lang);
        WinTroskar* w = openIn(lang, QSize(1200, 700));
        QStringList shown = shownTexts(w);
        ASSERT_TRUE(contentSearch(w));
        shown << shownTexts(w);
        // the result page with the table of the content search
        w->stacked->setCurrentWidget(w->panelResults);
        QApplication::processEvents();
        shown << shownTexts(w);
        ASSERT_TRUE(nameSearch(w));
        shown << shownTexts(w);
        EXPECT_TRUE(w->panelResults->summary()->isVisibleTo(w));

        // the detail window of a file
        WinTroskar::open_stand_alone_preview(QFileInfo(path(QStringLiteral("a.txt"))));
        QWidget* details = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != w && top->inherits("QMainWindow"))
                details = top;
        ASSERT_NE(details, nullptr);
        shown << shownTexts(details);
        details->close();

        // the configuration dialog and the restart question after it
        ModalDriver driver({[&shown](QWidget* m) {
                                shown << shownTexts(m);
                                // a new scale takes effect at the next start: the question comes
                                auto* d = dynamic_cast<troskar::DiaTroskarConfig*>(m);
                                ASSERT_NE(d, nullptr);
                                d->boxScale->select(d->get_font_scale() == 150 ? 160 : 150);
                                m->findChild<orv::XButton*>(QStringLiteral("OK"))->click();
                            },
                            [&shown](QWidget* m) {
                                shown << shownTexts(m);
                                auto* box = qobject_cast<QMessageBox*>(m);
                                ASSERT_NE(box, nullptr);
                                box->button(QMessageBox::No)->click();
                            }});
        w->on_config();
        EXPECT_EQ(driver.done(), 2u);

        shown.removeDuplicates();
        const QStringList english = stayedEnglish(shown, QString::fromLatin1(lang));
        EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral("\n")).toStdString();
        for (const QString& text : knownEnglish) {
            // "Text" is the same in German
            const bool same = text == QLatin1String("Text") && QLatin1String(lang) == QLatin1String("de");
            EXPECT_TRUE(same || !shown.contains(text)) << text.toStdString();
        }
        w->close();
    }
}

// The restart question's buttons come from Qt's own translations, installed with the language.
TEST_F(WindowLanguage, RestartQuestionButtonsFollowTheLanguage)
{
    struct Case
    {
        const char* lang;
        const char* yes;
        const char* no;
    };
    const Case cases[] = {{"de", "&Ja", "&Nein"}, {"ru", "&Да", "&Нет"}};
    const QString dir = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    for (const Case& c : cases) {
        if (!QFile::exists(QStringLiteral("%1/qtbase_%2.qm").arg(dir, QString::fromLatin1(c.lang))))
            GTEST_SKIP() << "Qt's translations are not installed in " << dir.toStdString()
                         << " (Debian: qttranslations5-l10n)";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        WinTroskar* w = openIn(c.lang, QSize(900, 500));
        QString yes, no, title;
        ModalDriver driver({[](QWidget* m) {
                                auto* d = dynamic_cast<troskar::DiaTroskarConfig*>(m);
                                ASSERT_NE(d, nullptr);
                                d->boxScale->select(d->get_font_scale() == 150 ? 160 : 150);
                                m->findChild<orv::XButton*>(QStringLiteral("OK"))->click();
                            },
                            [&](QWidget* m) {
                                auto* box = qobject_cast<QMessageBox*>(m);
                                ASSERT_NE(box, nullptr);
                                title = box->windowTitle();
                                yes = box->button(QMessageBox::Yes)->text();
                                no = box->button(QMessageBox::No)->text();
                                box->button(QMessageBox::No)->click();
                            }});
        w->on_config();
        EXPECT_EQ(driver.done(), 2u);
        EXPECT_EQ(title.toStdString(), orv::xt(QStringLiteral("Restart")).toStdString());
        EXPECT_NE(title.toStdString(), "Restart");
        EXPECT_EQ(yes.toStdString(), c.yes);
        EXPECT_EQ(no.toStdString(), c.no);
        w->close();
    }
    // back in English, Qt's own texts are English again
    orv::XTools::set_lang(QStringLiteral("en"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes").toStdString(), "&Yes");
}

// A size the row cannot read is refused as a content expression is: no search starts, the reason
// shows in red beside the fields in the window's language, whole and inside the window at 1024x700,
// until the text changes; a size it reads is searched.
TEST_F(WindowLanguage, UnreadableSizeIsRefusedBesideItsFields)
{
    struct Case
    {
        const char* lang;
        const char* unreadable;
        const char* tooLarge;
    };
    const Case cases[] = {
        {"en", "Not a size; e.g. 12, 1.5 kB, 10 MiB", "Size too large: below 16 EiB"},
        {"de", "Keine Größe; z. B. 12, 1,5 kB, 10 MiB", "Größe zu groß: unter 16 EiB"},
        {"ru", "Не размер; напр. 12, 1,5 kB, 10 MiB", "Размер слишком велик: до 16 EiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        const QSize size(1024, 700);
        WinTroskar* w = openIn(c.lang, size);
        w->filterFlags.set_flags(kPattern | WinTroskar::FLAG_SIZE, true);
        w->comboPattern->setCurrentText(QStringLiteral("*"));
        w->comboSizeArea->select(orv::XFileFilter::AFTER);
        orv::XLabel* hint = w->labelSizeProblem;
        ASSERT_NE(hint, nullptr);
        // the window is opened within the offscreen screen's 800 pixels: given the size here
        w->resize(size);
        QApplication::processEvents();
        const int width = w->width();
        ASSERT_EQ(width, size.width());
        const int patternWidth = w->comboPattern->width();
        const std::pair<const char*, const char*> refusals[] = {
            {"10 xb", c.unreadable}, {"99999pb", c.tooLarge}, {"1e30", c.tooLarge}, {"12 B B", c.unreadable}};
        for (const auto& refusal : refusals) {
            SCOPED_TRACE(refusal.first);
            w->editSize1->setText(QString::fromUtf8(refusal.first));
            w->on_dadi();
            QApplication::processEvents();
            EXPECT_FALSE(w->isDadiBusy());
            EXPECT_EQ(w->stackDadi->currentIndex(), 0) << "no search started";
            ASSERT_TRUE(hint->isVisible());
            EXPECT_EQ(hint->text().toStdString(), refusal.second);
            EXPECT_TRUE(hint->styleSheet().contains(QStringLiteral("#d02020")));
            // whole and inside the window
            EXPECT_EQ(w->width(), width);
            EXPECT_LE(w->minimumSizeHint().width(), width);
            const QRect shown(hint->mapTo(w, QPoint(0, 0)), hint->size());
            EXPECT_LE(shown.right(), w->width()) << "the hint leaves the window";
            EXPECT_LE(hint->heightForWidth(hint->width()), hint->height()) << "the hint is cut";
            EXPECT_LE(hint->heightForWidth(hint->width()), 2 * hint->fontMetrics().lineSpacing() + 2)
                << "more than two lines";
            EXPECT_GE(w->comboPattern->width(), patternWidth / 2) << "the pattern field gives its room to the hint";
            EXPECT_GE(w->editSize1->width(), 40);
            EXPECT_TRUE(w->buttonDadi->isVisible());
            EXPECT_LE(QRect(w->buttonDadi->mapTo(w, QPoint(0, 0)), w->buttonDadi->size()).right(), w->width());
        }
        // a new text takes the hint away; a size that is read is searched
        w->editSize1->setText(QStringLiteral("1 KiB"));
        EXPECT_FALSE(hint->isVisible());
        ASSERT_TRUE(search(w, kPattern | WinTroskar::FLAG_SIZE, QStringLiteral("*"), QString()));
        EXPECT_EQ(w->stackDadi->currentIndex(), 2);
        EXPECT_FALSE(hint->isVisible());
        w->close();
    }
}

// The result table's columns are wide enough for their titles and the sort arrow beside them.
TEST_F(WindowLanguage, ResultHeaderTitlesFitTheirColumns)
{
    for (const char* lang : {"en", "de", "ru"}) {
        SCOPED_TRACE(lang);
        WinTroskar* w = openIn(lang, QSize(1200, 700));
        ASSERT_TRUE(contentSearch(w));
        orv::XHeaderView* header = w->panelResults->table()->header();
        const QFontMetrics fm(header->font());
        for (int column : {troskar::FileResultModel::COLUMN_NAME, troskar::FileResultModel::COLUMN_SIZE,
                           troskar::FileResultModel::COLUMN_DATE, troskar::FileResultModel::COLUMN_HITS}) {
            const QString title = header->sectionText(column);
            // the title starts 5 pixels in, the sort arrow takes the last 26
            EXPECT_GE(header->sectionSize(column), 5 + fm.horizontalAdvance(title) + 26) << title.toStdString();
        }
        w->close();
    }
}

// The detail window's search bar at 1024 pixels in Russian: a refusal beside the field is cut where it
// ends in sight (the tool tip holds it whole), the field keeps its room and the bar ends inside the window.
TEST_F(WindowLanguage, DetailBarWithARefusalFitsTheWindow)
{
    for (const char* lang : {"en", "de", "ru"}) {
        SCOPED_TRACE(lang);
        WinTroskar* w = openIn(lang, QSize(900, 500));
        WinTroskar::open_stand_alone_preview(QFileInfo(path(QStringLiteral("a.txt"))));
        QWidget* details = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != w && top->inherits("QMainWindow"))
                details = top;
        ASSERT_NE(details, nullptr);
        const QSize size(1024, 600);
        details->resize(size);
        QApplication::processEvents();
        troskar::PanPreviewAsc* text = nullptr;
        for (QWidget* c : details->findChildren<QWidget*>())
            if (auto* asc = dynamic_cast<troskar::PanPreviewAsc*>(c))
                text = asc;
        ASSERT_NE(text, nullptr);
        troskar::PanelSearch* bar = text->get_panel_search(0);
        ASSERT_NE(bar, nullptr);
        const int fieldBefore = bar->patternCombo->width();
        bar->patternCombo->setCurrentText(QStringLiteral("license warranty"));
        text->on_search(bar);
        QApplication::processEvents();
        orv::XLabel* refusal = bar->problemLabel;
        ASSERT_NE(refusal, nullptr);
        ASSERT_TRUE(refusal->isVisible());
        // the reason is longer than the room it has: the case shows the fault
        ASSERT_GT(refusal->fontMetrics().horizontalAdvance(refusal->text()), refusal->width());

        EXPECT_LE(details->minimumSizeHint().width(), size.width());
        EXPECT_EQ(details->width(), size.width());
        const QRect button(bar->searchButton->mapTo(details, QPoint(0, 0)), bar->searchButton->size());
        EXPECT_LE(button.right(), details->width()) << "the search button leaves the window";
        EXPECT_GE(bar->patternCombo->width(), fieldBefore / 2) << "the field gives its room to the reason";
        EXPECT_TRUE(refusal->shownText().endsWith(QChar(0x2026))) << refusal->shownText().toStdString();
        EXPECT_LE(refusal->fontMetrics().horizontalAdvance(refusal->shownText()), refusal->width());
        EXPECT_EQ(refusal->toolTip().toStdString(), refusal->text().toStdString());
        details->close();
        w->close();
    }
}
