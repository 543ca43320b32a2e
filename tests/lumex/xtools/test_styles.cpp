/*
 * Tests the XTools helpers for colours, style sheets, fonts and the environment list, and the
 * conversion of colours and variants to text and XNode entries. Most tests compare a returned
 * value or a style sheet exactly. Where a call blocks in a modal dialog, the test first queues a
 * zero timer; it fires once the dialog's event loop runs, finds the dialog through
 * activeModalWidget() and closes it. The timer must be set before the call, or nothing would end
 * the dialog and the test would hang.
 */
#include "common/ConfigDirTest.h"

#include <orv/EnvTools.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTools.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

using namespace orv;

TEST(Colors, FromStringAndNodes)
{
    EXPECT_EQ(XTools::colorFromString(QStringLiteral("#ff0000")), QColor(255, 0, 0));
    // A string of decimal digits is read as an RGB number: 16711680 is 0xFF0000, pure red.
    EXPECT_EQ(XTools::colorFromString(QString::number(0xFF0000)), QColor(255, 0, 0));
    // The top byte, here 0x12, is not taken as alpha; the colour comes out opaque.
    EXPECT_EQ(XTools::colorFromString(QString::number(0x12FF0000u)).alpha(), 255);
    EXPECT_FALSE(XTools::colorFromString(QStringLiteral("notacolor")).isValid());

    std::unique_ptr<XNode> n(XNode::createRoot(QStringLiteral("N"), QString()));
    // The key does not exist yet, so the default comes back. Once it is set, the stored value wins
    // over the same default.
    EXPECT_EQ(colorFromNode(n.get(), QStringLiteral("c"), QColor(Qt::blue)), QColor(Qt::blue));
    n->setString(QStringLiteral("c"), QStringLiteral("#00ff00"));
    EXPECT_EQ(colorFromNode(n.get(), QStringLiteral("c"), QColor(Qt::blue)), QColor(0, 255, 0));
    colorToNode(n.get(), QStringLiteral("d"), QColor(1, 2, 3));
    EXPECT_EQ(n->getString(QStringLiteral("d")), QStringLiteral("#010203"));
}

TEST(Styles, BackgroundSelectorsAndButtonSheet)
{
    QLabel label;
    QTreeView tree;
    QWidget plain;
    // In Qt a QLabel is a QFrame as well. It gets its own selector, while the tree view, also a
    // QFrame, gets the one for frames, so the label has to be recognised first.
    XTools::setBackgroundColor(&label, QStringLiteral("#ff0000"));
    XTools::setBackgroundColor(&tree, QColor(Qt::green));
    // A colour given as text goes into the sheet unchanged, which allows names such as
    // transparent; a QColor is written as #rrggbb.
    XTools::setBackgroundColor(&plain, QStringLiteral("transparent"));
    EXPECT_EQ(label.styleSheet(), QStringLiteral(".QLabel{background-color:#ff0000;}"));
    EXPECT_EQ(tree.styleSheet(), QStringLiteral(".QFrame{background-color:#00ff00;}"));
    EXPECT_EQ(plain.styleSheet(), QStringLiteral(".QWidget{background-color:transparent;}"));
    // The four colours stand, in this order, for hover, hover while checked, pressed, and checked.
    // The third, blue, is used twice, for pressed with and without checked.
    EXPECT_EQ(XTools::buttonStyleSheet(QStringLiteral("QPushButton"), Qt::red, Qt::green, Qt::blue, Qt::white),
              QStringLiteral("QPushButton {}:hover:!pressed{background-color:#ff0000}:hover:checked{background-color:"
                             "#00ff00}:pressed { background-color:#0000ff}:pressed:checked { background-color:#0000ff}"
                             ":checked {background-color:#ffffff}"));
}

TEST(Fonts, ResizeAndWeights)
{
    // The size changes in the unit the font was set in: 12 points plus 2 gives 14, and 20 pixels
    // minus 4 gives 16. The 70 pixel font is returned at its old size.
    QFont pt(QStringLiteral("DejaVu Sans"), 12);
    EXPECT_EQ(XTools::get_font_resized(pt, 2).pointSize(), 14);
    QFont px70(QStringLiteral("DejaVu Sans"));
    px70.setPixelSize(70);
    EXPECT_EQ(XTools::get_font_resized(px70, 2).pixelSize(), 70);
    QFont px20(QStringLiteral("DejaVu Sans"));
    px20.setPixelSize(20);
    EXPECT_EQ(XTools::get_font_resized(px20, -4).pixelSize(), 16);

    XPanel panel(true);
    auto* label = new QLabel(QStringLiteral("x"));
    // A font set on the label itself stops it from inheriting the panel's weight, so the two calls
    // with false and true give different results here.
    QFont own(QStringLiteral("DejaVu Sans Mono"));
    own.setPixelSize(17);
    own.setWeight(QFont::Normal);
    label->setFont(own);
    panel.add(label, false);
    XTools::setFontWeightBold(&panel, false);
    EXPECT_EQ(label->font().weight(), QFont::Normal);
    XTools::setFontWeightBold(&panel, true);
    EXPECT_EQ(label->font().weight(), QFont::Bold);
    EXPECT_EQ(XTools::fontSize(label, 5), 17);
    // Bold is 75 in Qt 5, so adding 60 would give 135; the result is cut to 99.
    XTools::addFontWeight(label, 60, false); // stays inside Qt's weight range
    EXPECT_EQ(label->font().weight(), 99);
    XTools::setFontSize(label, 30, false);
    EXPECT_EQ(label->font().pixelSize(), 30);
}

TEST(Fonts, LoadingMissingFilesStillSetsTheApplicationFont)
{
    // The result counts the font files loaded, here none of one. Family and smoothing are applied
    // all the same, with false for the third argument giving NoAntialias.
    const int loaded =
        XTools::loadGUIFonts(QStringLiteral("DejaVu Sans"), 11, false, {QStringLiteral("/nonexistent/a.ttf")});
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(QApplication::font().styleStrategy(), QFont::NoAntialias);
}

TEST(Variants, ConvertForReal)
{
    // Each value goes to text and back, then into a node and back. The type is kept beside the
    // value because the text alone does not tell the number 42 from the string 42.
    const struct
    {
        QVariant value;
        QVariant::Type type;
    } cases[] = {{QVariant(42), QVariant::Int},
                 {QVariant(-7LL), QVariant::LongLong},
                 {QVariant(2.5), QVariant::Double},
                 {QVariant(true), QVariant::Bool},
                 {QVariant(QColor(1, 2, 3)), QVariant::Color},
                 {QVariant(QStringLiteral("text")), QVariant::String}};
    std::unique_ptr<XNode> n(XNode::createRoot(QStringLiteral("N"), QString()));
    for (const auto& c : cases) {
        const QString text = variantToString(c.value);
        EXPECT_EQ(variantFromString(text, c.type), c.value) << text.toStdString();
        variantToNode(n.get(), QStringLiteral("k"), c.value);
        // The default is a null variant that carries only the type to read. It equals none of the
        // values above, so falling back to it would fail the comparison.
        EXPECT_EQ(variantFromNode(n.get(), QStringLiteral("k"), QVariant(c.type)), c.value);
    }
    // Text that does not parse gives an invalid variant, not 0, so a caller can tell a failure
    // from a real zero.
    EXPECT_FALSE(variantFromString(QStringLiteral("abc"), QVariant::Int).isValid());
    EXPECT_FALSE(variantFromString(QStringLiteral("x"), QVariant::Invalid).isValid());
    EXPECT_EQ(variantFromNode(n.get(), QStringLiteral("missing"), QVariant(5)), QVariant(5));
}

TEST(Environment, SortedMaskedAndEscaped)
{
    setEnv(QStringLiteral("AAA_TEST_TOKEN"), QStringLiteral("hunter2"));
    setEnv(QStringLiteral("AAA_TEST_HTML"), QStringLiteral("<b>x</b>&"));
    setEnv(QStringLiteral("aaa_lower"), QStringLiteral("1"));
    const QStringList lines = XTools::environmentLines();
    QStringList sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(lines, sorted);
    // Checked before the order, because indexOf returns -1 for a missing line and that would pass
    // the comparison below. Upper case sorts before lower case, as strings are compared by
    // character code.
    EXPECT_GE(lines.indexOf(QRegularExpression(QStringLiteral("AAA_TEST_HTML=.*"))), 0);
    EXPECT_LT(lines.indexOf(QRegularExpression(QStringLiteral("AAA_TEST_HTML=.*"))),
              lines.indexOf(QRegularExpression(QStringLiteral("aaa_lower=.*"))));
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("hunter2")));
    // The expected mask is computed by maskSecretValue, so this test fixes only that the list uses
    // it, not what the mask looks like.
    EXPECT_TRUE(lines.contains(QStringLiteral("AAA_TEST_TOKEN=")
                               + maskSecretValue(QStringLiteral("AAA_TEST_TOKEN"), QStringLiteral("hunter2"))));
    const QString html = XTools::environmentHtml();
    EXPECT_FALSE(html.contains(QStringLiteral("<b>x")));
    // For this result the & has to be escaped before the angle brackets; the other way round, &lt;
    // would turn into &amp;lt;.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;&amp;")));
    EXPECT_FALSE(html.contains(QStringLiteral("hunter2")));
    // The environment belongs to the whole process, so the test values are cleared for the tests
    // that follow.
    setEnv(QStringLiteral("AAA_TEST_TOKEN"), QString());
    setEnv(QStringLiteral("AAA_TEST_HTML"), QString());
    setEnv(QStringLiteral("aaa_lower"), QString());
}

// Adds nothing to ConfigDirTest but a name, for the tests that open the environment window.
class EnvWindow : public orvtest::ConfigDirTest
{};

// The window keeps the bounds the user left it at; it is closed from a timer.
TEST_F(EnvWindow, ShowsTheListAndKeepsItsBounds)
{
    int rows = 0;
    QTimer::singleShot(0, [&rows]() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // ASSERT_NE leaves only the lambda, not the test, so the checks after showEnv still run.
        ASSERT_NE(dialog, nullptr);
        // The list is found by its object name, so renaming that object breaks this lookup and the
        // one in the last test.
        rows = dialog->findChild<QListWidget*>(QStringLiteral("environmentList"))->count();
        dialog->setGeometry(70, 80, 500, 300);
        dialog->accept();
    });
    XTools::showEnv(nullptr, QStringLiteral("Env"), QString());
    EXPECT_EQ(rows, XTools::environmentLines().size());
    QRect second;
    QTimer::singleShot(0, [&second]() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The second opening sets no bounds itself, so what it reads before closing can only come
        // from the first one.
        second = dialog->geometry();
        dialog->reject();
    });
    XTools::showEnv(nullptr, QStringLiteral("Env"), QString());
    EXPECT_EQ(second, QRect(70, 80, 500, 300));
}

TEST(AboutBox, WithoutEnvironmentButtonReturnsAtOnce)
{
    QWidget parent;
    // With false at the end the box is not modal: the call returns while the box is still visible,
    // and no timer is needed. The parent is what lets findChild get at the box.
    XTools::showAboutOrv(&parent, QStringLiteral("About"), QStringLiteral("text"),
                         QStringLiteral(":/res/icons/ov_64x64.png"), false);
    auto* box = parent.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->iconPixmap().isNull());
}

TEST(AboutBox, OkOpensNoFurtherWindow)
{
    bool closed = false;
    QTimer::singleShot(0, [&closed]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Buttons are told apart by their visible text. If no button read OK, nothing would close
        // the box.
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == QStringLiteral("OK"))
                b->click();
        }
        // Shows that the timer ran while the box was open; the check after it shows that OK led to
        // no environment window.
        closed = true;
    });
    XTools::showAboutOrv(nullptr, QStringLiteral("About"), QStringLiteral("text"), QString(), true);
    EXPECT_TRUE(closed);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(Styles, ButtonAndComboSheets)
{
    QPushButton button;
    XTools::setXButton_Style(&button, Qt::red, Qt::green, Qt::blue, Qt::white);
    EXPECT_EQ(button.styleSheet(),
              QStringLiteral("QPushButton {}:hover:!pressed{background-color:#ff0000}:hover:checked{background-color:"
                             "#00ff00}:pressed { background-color:#0000ff}:pressed:checked { background-color:#0000ff}"
                             ":checked {background-color:#ffffff}"));
    QComboBox combo;
    XTools::setXComboBox_Style(&combo, Qt::red, Qt::green, Qt::blue, Qt::white);
    EXPECT_TRUE(combo.styleSheet().startsWith(QStringLiteral("QComboBox {}:hover:!pressed{background-color:#ff0000}")));

    combo.setEditable(true);
    XTools::flash_combobox_editable(&combo, 600);
    // Read right after the call, before any event loop has run, so this is the sheet the call
    // itself has set.
    EXPECT_EQ(combo.lineEdit()->styleSheet(), QStringLiteral(".QLineEdit{background-color:#ff0000;}"));
    QComboBox fixed;
    XTools::flash_combobox_editable(&fixed, 600); // not editable: nothing happens
    EXPECT_TRUE(fixed.styleSheet().isEmpty());
}

TEST(Colors, ColourDialogAcceptedOrCancelled)
{
    // out starts with a colour that is neither the initial red nor the chosen one, so the first
    // check proves that accepting writes to it.
    QColor out(Qt::black);
    QTimer::singleShot(0, []() {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    EXPECT_TRUE(XTools::getTheColor(QColor(Qt::red), out, nullptr));
    EXPECT_EQ(out, QColor(10, 20, 30));
    QTimer::singleShot(0, []() {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    EXPECT_FALSE(XTools::getTheColor(QColor(Qt::red), out, nullptr));
    // Cancelling leaves out untouched: it still holds the colour accepted above, not the red
    // passed as the initial colour.
    EXPECT_EQ(out, QColor(10, 20, 30));
}

TEST_F(EnvWindow, AboutBoxButtonOpensTheEnvironment)
{
    QString title;
    QTimer::singleShot(0, [&title]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Queued before the click, because the click leads to a second modal window. This inner
        // timer then fires in that window's event loop and closes it; queued after the click, it
        // could come too late.
        QTimer::singleShot(0, [&title]() {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(dialog->findChild<QListWidget*>(QStringLiteral("environmentList")), nullptr);
            title = dialog->windowTitle();
            dialog->accept();
        });
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == QStringLiteral("Show env"))
                b->click();
        }
    });
    XTools::showAboutOrv(nullptr, QStringLiteral("About"), QStringLiteral("text"), QString(), true);
    EXPECT_EQ(title, QStringLiteral("Orvane Environment"));
}
