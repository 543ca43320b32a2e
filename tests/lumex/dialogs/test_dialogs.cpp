/*
 * Checks what four dialogs show and how their buttons act. The text builders reportText and
 * environmentPage are compared with expected strings directly, while the widgets are searched by
 * type and text through findChildren. Where a dialog runs modally through a static show,
 * answerModal is armed before the call, because its callback is what ends the blocking call by
 * clicking a button or closing the window. Environment, clipboard and the about box's close-button
 * flag belong to the whole process, so the tests set them up before they build or read a dialog.
 */
#include <gtest/gtest.h>

#include "DialogTesting.h"

#include <orv/EnvTools.h>
#include <orv/ErrorHandling.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XListBox.h>
#include <orv/lumex/XTextEdit.h>
#include <orv/lumex/dialogs/DiaAbout.h>
#include <orv/lumex/dialogs/DiaOrvEnv.h>
#include <orv/lumex/dialogs/DiaOrvState.h>
#include <orv/lumex/dialogs/DiaXmlShowSimple.h>

#include <QClipboard>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <memory>

using namespace orv;
using dialogtest::answerModal;

namespace {

// The match is exact, so a mnemonic counts as part of the text ("&close", not "close"). With no
// match the result is null, which the DiaAbout test uses as proof that a button is absent. The
// button still belongs to its dialog.
XButton* buttonWithText(QWidget* w, const QString& text)
{
    for (XButton* b : w->findChildren<XButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// the rows of the environment table: key, value and whether the key is bold
struct EnvRow
{
    QString key;
    // Both texts are kept as they stand in the page, so an escaped value is compared in its
    // escaped form.
    QString value;
    bool bold;
};

// Rows come back in page order, which the sorting check relies on. A row that does not fit the
// pattern is skipped silently; the caller notices by comparing the count with the environment.
std::vector<EnvRow> envRows(const QString& html)
{
    std::vector<EnvRow> rows;
    // The back reference \1 demands the same weight in both cells. The dot does not match a line
    // break, so a raw one inside a cell would drop its row from the result.
    const QRegularExpression re(QStringLiteral("<tr><td style=\"font-size:12px;font-weight:(\\d+);\">(.*?)</td>"
                                               "<td style=\"font-size:12px;font-weight:\\1;\">(.*?)</td></tr>"));
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        // Capture 1 is the weight: 800 with the cells K and V gives {K, V, true}, any other number
        // gives false.
        rows.push_back(EnvRow{m.captured(2), m.captured(3), m.captured(1) == QStringLiteral("800")});
    }
    return rows;
}

} // namespace

TEST(DiaOrvState, ReportTextAndCopyButton)
{
    StartTestParameter params;
    params.program = QStringLiteral("/opt/prog");
    params.command = QStringLiteral("dirInfo");
    const QString code4 = exitOrvErrorCodeToString(4);
    // A log block with its separator line is expected only when its list has entries, and the
    // parameter block only when there are items.
    const struct
    {
        const char* name;
        std::vector<std::pair<QString, QString>> items;
        QStringList messages;
        QStringList errors;
        int code;
        QString expected;
    } cases[] = {
        {"nothing", {}, {}, {}, 0, QStringLiteral("Program:/opt/prog\nCommand:dirInfo\n")},
        {"all",
         {{"open", "/tmp/a"}, {"show", "all"}},
         {"m1", "m2"},
         {"e1"},
         4,
         QStringLiteral("Program:/opt/prog\nCommand:dirInfo\nParameter:\n  --open /tmp/a\n  --show all\n"
                        "--------------------------\nLog Messages:\nm1\nm2\n"
                        "--------------------------\nLog Error Messages - Error Code:4 - ")
             + code4 + QStringLiteral("\ne1\n")},
        {"errors only",
         {},
         {},
         {"e1", "e2"},
         4,
         QStringLiteral("Program:/opt/prog\nCommand:dirInfo\n--------------------------\n"
                        "Log Error Messages - Error Code:4 - ")
             + code4 + QStringLiteral("\ne1\ne2\n")},
    };
    for (const auto& c : cases) {
        // params is shared by the rows: program and command stay, only the items change.
        params.items = c.items;
        EXPECT_EQ(DiaOrvState::reportText(params, c.messages, c.errors, c.code), c.expected) << c.name;
        DiaOrvState dia;
        dia.setInfos(params, c.messages, c.errors, c.code);
        // Without this the text copied in the previous row would still be there if the button did
        // nothing.
        QApplication::clipboard()->clear();
        XButton* copy = buttonWithText(&dia, QStringLiteral("Copy"));
        ASSERT_NE(copy, nullptr);
        copy->click();
        EXPECT_EQ(QApplication::clipboard()->text(), c.expected) << c.name;
        const auto lists = dia.findChildren<XListBox*>();
        // One list for each non-empty log: "nothing" gives 0, "all" gives 2, "errors only" gives
        // 1.
        EXPECT_EQ(lists.size(), (c.messages.isEmpty() ? 0 : 1) + (c.errors.isEmpty() ? 0 : 1)) << c.name;
        if (!c.errors.isEmpty()) {
            // The error list is taken to be the last one, after the messages where there are any.
            EXPECT_EQ(lists.back()->maximumHeight(), 70);
            EXPECT_EQ(lists.back()->count(), c.errors.size());
            bool found = false;
            for (XLabel* l : dia.findChildren<XLabel*>())
                found = found || l->text() == QStringLiteral("Log Error Messages - Error Code:4 - ") + code4;
            EXPECT_TRUE(found) << c.name;
        }
        bool parameterRow = false;
        // The dialog joins the parameters on one line with a space after each, unlike the report
        // with its line per parameter. The qualified call reads the text through QLineEdit itself.
        for (XLineEdit* e : dia.findChildren<XLineEdit*>())
            parameterRow = parameterRow || e->QLineEdit::text() == QStringLiteral("--open /tmp/a --show all ");
        EXPECT_EQ(parameterRow, !c.items.empty()) << c.name;
    }
}

TEST(DiaOrvEnv, PageIsSortedEscapedAndMasksSecrets)
{
    // PATHX_TEST contains PATH but must not come out bold as ORVPATH does. All five variables have
    // to be set before the page is built.
    setEnv(QStringLiteral("ORVPATH"), QStringLiteral("/opt/orv"));
    setEnv(QStringLiteral("PATHX_TEST"), QStringLiteral("x"));
    setEnv(QStringLiteral("aaa_lower_test"), QStringLiteral("low"));
    setEnv(QStringLiteral("ZZZ_UPPER_TEST"), QStringLiteral("<b>bold</b> & more"));
    setEnv(QStringLiteral("MY_PASSWORD_TEST"), QStringLiteral("hunter2"));
    const QString html = DiaOrvEnv::environmentPage();
    EXPECT_TRUE(html.startsWith(
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n<html>\n<body>\n<table>")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</table></body>\n</html>\n")));
    // These two search the whole page, so neither the plain password nor live markup may turn up
    // outside the table either.
    EXPECT_FALSE(html.contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>bold")));

    const std::vector<EnvRow> rows = envRows(html);
    EXPECT_EQ(static_cast<int>(rows.size()), QProcessEnvironment::systemEnvironment().keys().size());
    std::map<QString, EnvRow> byKey;
    for (size_t i = 0; i < rows.size(); ++i) {
        byKey[rows[i].key] = rows[i];
        if (i > 0) {
            EXPECT_LT(rows[i - 1].key, rows[i].key); // each once, by code unit
        }
    }
    // at() throws for a key that is not in the table, which also fails the test.
    EXPECT_TRUE(byKey.at(QStringLiteral("ORVPATH")).bold);
    EXPECT_EQ(byKey.at(QStringLiteral("ORVPATH")).value, QStringLiteral("/opt/orv"));
    EXPECT_FALSE(byKey.at(QStringLiteral("PATHX_TEST")).bold);
    EXPECT_EQ(byKey.at(QStringLiteral("ZZZ_UPPER_TEST")).value, QStringLiteral("&lt;b&gt;bold&lt;/b&gt; &amp; more"));
    EXPECT_EQ(byKey.at(QStringLiteral("MY_PASSWORD_TEST")).value,
              maskSecretValue(QStringLiteral("MY_PASSWORD_TEST"), QStringLiteral("hunter2")));
    // By code unit 'Z' (0x5A) sorts before 'a' (0x61), so ZZZ_UPPER_TEST comes first; a sort
    // ignoring case would turn them round. If the lower-case key were missing, lower would stay -1
    // and the check would fail.
    int upper = -1;
    int lower = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].key == QStringLiteral("ZZZ_UPPER_TEST"))
            upper = static_cast<int>(i);
        if (rows[i].key == QStringLiteral("aaa_lower_test"))
            lower = static_cast<int>(i);
    }
    EXPECT_LT(upper, lower);
    for (const char* k : {"ORVPATH", "PATHX_TEST", "aaa_lower_test", "ZZZ_UPPER_TEST", "MY_PASSWORD_TEST"})
        setEnv(QString::fromLatin1(k), QString());
}

TEST(DiaOrvEnv, ShowRunsModallyWithTheTable)
{
    bool seen = false;
    answerModal([&seen](QWidget* w) {
        auto* dia = dynamic_cast<DiaOrvEnv*>(w);
        seen = dia && dia->windowTitle() == QStringLiteral("Orvane / Environment")
               && dia->getBrowser()->toPlainText().contains(QStringLiteral("PATH"));
        // Closing the window is the fallback when there is no OK button, so that show returns in
        // either case.
        XButton* ok = buttonWithText(w, QStringLiteral("OK"));
        if (ok)
            ok->click();
        else
            w->close();
    });
    DiaOrvEnv::show(nullptr);
    EXPECT_TRUE(seen);
}

TEST(DiaAbout, TextLineAndButtonFollowTheirSwitches)
{
    // The flag is shared by all DiaAbout objects and has to be set before one is built.
    DiaAbout::atomicFlagCloseButton.store(false);
    {
        DiaAbout plain(nullptr, QString());
        EXPECT_EQ(plain.getOk(), nullptr);
        EXPECT_TRUE(plain.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(plain.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(plain.windowFlags() & Qt::WindowContextHelpButtonHint);
        EXPECT_TRUE(buttonWithText(&plain, QStringLiteral("OK")) == nullptr);
        // with a parent still a window of its own, not a child drawn inside the parent
        QWidget parent;
        // Declared after its parent and so destroyed before it; the other way round the parent
        // would delete an object on the stack.
        DiaAbout child(&parent, QStringLiteral("x"));
        EXPECT_TRUE(child.isWindow());
    }
    DiaAbout::atomicFlagCloseButton.store(true);
    bool hadOk = false;
    bool hadText = false;
    QString page;
    answerModal([&](QWidget* w) {
        auto* dia = dynamic_cast<DiaAbout*>(w);
        hadOk = dia && dia->getOk() && dia->getOk()->isDefault();
        // The texts are collected here because the dialog is no longer at hand once show has
        // returned.
        for (XBrowser* b : w->findChildren<XBrowser*>())
            page += b->toPlainText();
        for (XLabel* l : w->findChildren<XLabel*>())
            hadText = hadText || l->text() == QStringLiteral("version 1.2");
        if (dia && dia->getOk())
            dia->getOk()->click();
        else
            w->close();
    });
    DiaAbout::show(nullptr, QStringLiteral(":/res/html/about.html"), QStringLiteral("About"),
                   QStringLiteral("version 1.2"));
    EXPECT_TRUE(hadOk);
    EXPECT_TRUE(hadText);
    // the page names the Qt the program runs with, not the variable
    EXPECT_TRUE(page.contains(QStringLiteral("Built with Qt %1.").arg(QLatin1String(qVersion()))))
        << page.toStdString();
    // No $(...) variable may be left unreplaced in the page.
    EXPECT_FALSE(page.contains(QStringLiteral("$("))) << page.toStdString();
    DiaAbout::atomicFlagCloseButton.store(false);
}

TEST(DiaXmlShowSimple, ShowsTheNodeAsXml)
{
    std::unique_ptr<XNode> root(XNode::createRoot(QStringLiteral("Root"), QStringLiteral("r")));
    XNode* child = root->createNode(QStringLiteral("Child"), QStringLiteral("c"));
    // The '<' shows whether the XML is set as plain text; read as markup it would not come back
    // unchanged.
    child->setString(QStringLiteral("key"), QStringLiteral("a<b"));
    DiaXmlShowSimple dia;
    dia.setShowNode(root.get());
    EXPECT_EQ(dia.getTextEdit()->toPlainText(), root->allAsString(0));
    EXPECT_TRUE(dia.getTextEdit()->toPlainText().contains(QStringLiteral("Child")));
    // Shown without a modal loop, so the click below closes it directly and the dialog on the
    // stack can still be asked whether it is visible.
    dia.show();
    buttonWithText(&dia, QStringLiteral("&close"))->click();
    EXPECT_FALSE(dia.isVisible());
}
