// The text preview's "Copy → Content Search" fills the content field of the main window with an
// expression that finds exactly the selected text.
#include "MenuWindow.h"

#include "dir/XContainerPreviews.h"

#include <orv/dadi/XContentFilter.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XPanel.h>

using orvtest::processUntil;
using troskar::WinTroskar;

namespace {

void copyToSearch(WinTroskar* w, const QString& selected)
{
    QMenu menu(w); // the delayed action belongs to the menu's parent, as in the preview
    w->containerPreview->addTextMenuEntries(menu, selected);
    for (QAction* a : menu.actions()) {
        if (a->text() == QStringLiteral("Copy \u2192 Content Search"))
            a->trigger();
    }
}

// The marks of expression over text as "start-end", in byte offsets.
std::string marksOf(const QString& expression, bool regularExpression, const QByteArray& text)
{
    orv::dadi::XContentFilter f;
    f.scope = orv::dadi::XContentFilter::Paragraph;
    if (!f.createSymbols(expression, regularExpression))
        return "refused: " + f.parse_message().toStdString();
    QStringList marks;
    for (const orv::dadi::XRam& m : f.dadi_in_memory(0, text.constData(), text.size(), false).arMarkRam)
        marks << QStringLiteral("%1-%2").arg(m.start).arg(m.end);
    return marks.join(QLatin1Char(' ')).toStdString();
}

} // namespace

TEST_F(MenuWindow, CopyToContentSearchFillsTheFieldAndShowsItsRow)
{
    WinTroskar* w = openWindow();
    w->filterFlags.set_flags(WinTroskar::FLAG_PATTERN, true);
    ASSERT_FALSE(w->panelContent->isVisible());
    copyToSearch(w, QStringLiteral("disk full"));
    EXPECT_TRUE(processUntil([w]() { return w->comboContent->currentText() == QLatin1String("\"disk full\""); }, 5000));
    EXPECT_TRUE(w->filterFlags.isFlag(WinTroskar::FLAG_CONTENT));
    EXPECT_TRUE(w->filterFlags.isFlag(WinTroskar::FLAG_PATTERN)) << "the other rows stay";
    EXPECT_TRUE(w->panelContent->isVisible());

    // the same selection again, after the field was edited
    w->comboContent->setEditText(QStringLiteral("other"));
    copyToSearch(w, QStringLiteral("disk full"));
    EXPECT_TRUE(processUntil([w]() { return w->comboContent->currentText() == QLatin1String("\"disk full\""); }, 5000));
}

TEST_F(MenuWindow, CopyToContentSearchFindsExactlyTheSelectionOrSaysWhyNot)
{
    WinTroskar* w = openWindow();
    struct Case
    {
        const char* selected;
        bool regularExpression;
        const char* field;    // the expression put in, null for a pattern or when refused
        const char* nearMiss; // a line the expression must not find
        const char* refused;  // part of the reason shown instead, null when searchable
    };
    const Case cases[] = {
        {"disk full", false, "\"disk full\"", "disk  full, disk, full", nullptr},
        {"a|b (c)", false, "\"a|b (c)\"", "a|b c, a | b (c), a", nullptr},
        {" x{i} & ~y ", false, "\" x{i} & ~y \"", "X{I} & ~y, x & ~y", nullptr},
        {"say \"hi\"", false, nullptr, "", "double quote"},
        // a regular expression can hold the quote
        {"say \"hi\" (1+1)", true, nullptr, "say hi (1+1), say \"hi\" 11", nullptr},
        {"a.b*", true, nullptr, "axb, a.bbb", nullptr},
        // no search finds text over a line end
        {"disk\nfull", false, nullptr, "", "line end"},
        {"disk\nfull", true, nullptr, "", "line end"},
    };
    for (const Case& c : cases) {
        const QString selected = QString::fromUtf8(c.selected);
        SCOPED_TRACE(c.selected);
        w->regEx = c.regularExpression;
        w->filterFlags.set_flags(WinTroskar::FLAG_PATTERN, true);
        w->comboContent->setEditText(QString()); // a change: the last reason goes
        w->comboContent->setEditText(QStringLiteral("before"));
        ASSERT_TRUE(w->labelContentProblem->text().isEmpty());
        copyToSearch(w, selected);
        if (c.refused) {
            // the field keeps its text; the reason stands beside it, in the row now shown
            ASSERT_TRUE(processUntil([w]() { return !w->labelContentProblem->text().isEmpty(); }, 5000));
            EXPECT_EQ(w->comboContent->currentText(), QStringLiteral("before"));
            EXPECT_TRUE(w->labelContentProblem->text().contains(QString::fromUtf8(c.refused)))
                << w->labelContentProblem->text().toStdString();
            EXPECT_TRUE(w->filterFlags.isFlag(WinTroskar::FLAG_CONTENT));
            EXPECT_TRUE(w->labelContentProblem->isVisible());
            continue;
        }
        ASSERT_TRUE(processUntil([w]() { return w->comboContent->currentText() != QLatin1String("before"); }, 5000));
        const QString field = w->comboContent->currentText();
        if (c.field) {
            EXPECT_EQ(field.toStdString(), std::string(c.field));
        }
        EXPECT_TRUE(w->filterFlags.isFlag(WinTroskar::FLAG_CONTENT));
        EXPECT_TRUE(w->labelContentProblem->text().isEmpty());
        // the expression as the search reads it finds the selection and nothing like it
        const QByteArray head = QByteArray(c.nearMiss) + "\n<";
        const QByteArray text = head + selected.toUtf8() + ">\n" + c.nearMiss + "\n";
        const long long start = head.size();
        EXPECT_EQ(marksOf(field.trimmed(), c.regularExpression, text),
                  QStringLiteral("%1-%2").arg(start).arg(start + selected.toUtf8().size()).toStdString());
    }
    w->regEx = false;
}
