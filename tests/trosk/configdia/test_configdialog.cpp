// The configuration dialog: OK writes the widgets into the edited copy, Cancel changes nothing.
#include "ModalDriver.h"

#include "dir/TroskResources.h"
#include "gui/config/DiaTroskarConfig.h"
#include "gui/config/WinTroskarConfig.h"

#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XButtonGroupTyped.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTabWidget.h>
#include <orv/lumex/XTextEdit.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTypedComboBox.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <memory>

using troskar::DiaTroskarConfig;
using troskar::WinTroskarConfig;

namespace {

using Edit = std::function<void(DiaTroskarConfig&)>;
using Expect = std::function<void(WinTroskarConfig&)>;

// The order of this table fixes the indexes used in the tests: the dialog makes one check box per
// entry and leaves out the "-" entry. So filterChecks[4] is 64, filterChecks[5] is 32 and
// filterChecks[6] is 128. Moving or adding an entry means adapting those indexes and the list
// expected for filterFlags.
const std::vector<DiaTroskarConfig::FilterMode> kModes = {
    {2, QStringLiteral("File Name Pattern"), QStringLiteral("name")},
    {4, QStringLiteral("File Name NOT Pattern"), QStringLiteral("not name")},
    {8, QStringLiteral("File Time Stamp"), QStringLiteral("time")},
    {16, QStringLiteral("File Size"), QStringLiteral("size")},
    {64, QStringLiteral("Hidden Files ( .xy )"), QStringLiteral("hidden")},
    {0x40000000, QStringLiteral("-"), QString()},
    {32, QStringLiteral("Text Files only"), QStringLiteral("text")},
    {128, QStringLiteral("Content"), QStringLiteral("content")},
};

// Takes the list by value, so the caller's list keeps its own order.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// Every member of the record as name=value lines, sets sorted, so two records compare field by field.
QStringList fields(const WinTroskarConfig& c)
{
    // The comparison sees just what is listed in this function. A member added to the record has
    // to be added here by hand, or a difference in it passes unnoticed.
    QStringList ext;
    for (const QString& e : c.textFileExtensions)
        ext << e;
    QStringList folders;
    // Folders are compared by absolute path, so two QFileInfo objects for the same place count as
    // equal.
    for (const QFileInfo& fi : c.filter)
        folders << fi.absoluteFilePath();
    auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    return {
        QStringLiteral("flagUseFilter=") + b(c.flagUseFilter),
        QStringLiteral("flagTreeDirOnly=") + b(c.flagTreeDirOnly),
        QStringLiteral("flagTreeDateSize=") + b(c.flagTreeDateSize),
        QStringLiteral("flagTreeMouseOverInfo=") + b(c.flagTreeMouseOverInfo),
        QStringLiteral("flagDarkTheme=") + b(c.flagDarkTheme),
        QStringLiteral("flagStatusBar=") + b(c.flagStatusBar),
        QStringLiteral("flagConfirmQuit=") + b(c.flagConfirmQuit),
        QStringLiteral("flag_tro_read_only=") + b(c.flag_tro_read_only),
        QStringLiteral("li_pos=%1").arg(c.li_pos),
        QStringLiteral("textFileExtensions=") + sorted(ext).join(QLatin1Char(',')),
        QStringLiteral("filter=") + sorted(folders).join(QLatin1Char(';')),
        QStringLiteral("countThreads=%1").arg(c.countThreads),
        QStringLiteral("filterBits=%1").arg(c.filterBits),
        QStringLiteral("scope=%1").arg(c.scope),
        QStringLiteral("flagRegEx=") + b(c.flagRegEx),
        QStringLiteral("fontSizeHexView=%1").arg(c.fontSizeHexView),
        QStringLiteral("fontSize=%1").arg(c.fontSize),
        QStringLiteral("flagRuler=") + b(c.flagRuler),
        QStringLiteral("flagAutoWrap=") + b(c.flagAutoWrap),
        QStringLiteral("HotkeyCyclePreviews=%1").arg(c.HotkeyCyclePreviews, 0, 16),
        QStringLiteral("flagUseStartFolder=") + b(c.flagUseStartFolder),
        QStringLiteral("sStartFolder=") + c.sStartFolder,
        QStringLiteral("flagUseRootFolder=") + b(c.flagUseRootFolder),
        QStringLiteral("sRootFolder=") + c.sRootFolder,
        QStringLiteral("flagPropAutoLoad=") + b(c.flagPropAutoLoad),
        QStringLiteral("max_file_size_auto_calc_checksums=%1").arg(c.max_file_size_auto_calc_checksums),
    };
}

// Sends press and release as two separate events at a point just inside the label's top left
// corner. The label must exist, so a row without one has to be caught in rowLabel's result.
void pressLabel(orv::XLabel* label)
{
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
}

// the name label in the same row as w
orv::XLabel* rowLabel(QWidget* w)
{
    // Looks at direct children of the row panel only, so a label nested deeper in a composite
    // control is not taken for the row's name. Gives null when the widget has no parent or the row
    // has no XLabel.
    QWidget* row = w->parentWidget();
    return row ? row->findChild<orv::XLabel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Searches the whole dialog by object name, not by the visible text. An unknown name gives null,
// and the callers click the result directly, so the strings in the tests must match the object
// names exactly.
orv::XCheckBox* checkNamed(DiaTroskarConfig& d, const char* name)
{
    return d.findChild<orv::XCheckBox*>(QString::fromLatin1(name));
}

// Gives each test its own settings root and a folder chooser that answers without a window. Tests
// either fill a dialog and look at it, or let runOk() drive a full modal run. Kernel node and
// chooser are global, so SetUp installs them and TearDown takes them away again.
class ConfigDialog : public ::testing::Test
{
protected:
    // The settings tree has to stand before a dialog is made, because the dialog takes its font
    // scale from there and not from the record.
    void SetUp() override
    {
        root = std::make_unique<orv::Orvane>();
        root->setType(QStringLiteral("Orvane"));
        root->setName(orv::Orvane::strConfigName);
        orv::KernelGUI::kernelGui().setNodeApp(root->getCreateNode(QStringLiteral("troskar"), QString()));
        // The value PagesShowTheRecord expects in the Scaling box.
        root->set_font_scale(120);
        // Replaces the real folder window, which would block a test run. Each call logs its
        // caption, so tests can check who asked and in which order, and answers with whatever the
        // test has put into chosen at that time.
        DiaTroskarConfig::folderChooser() = [this](QWidget*, const QString& caption, const QString&) {
            captions << caption;
            return chosen;
        };
    }

    void TearDown() override
    {
        // The function holds this fixture's address and the kernel holds a node made under root.
        // Both outlive the test, so they are reset while the fixture still exists; otherwise the
        // next user would reach into freed memory.
        DiaTroskarConfig::folderChooser() = nullptr;
        orv::KernelGUI::kernelGui().setNodeApp(nullptr);
    }

    // a record far from the defaults in every member
    static WinTroskarConfig record()
    {
        // flagDarkTheme is not set here, because the dialog takes it from the running style;
        // untouched() fills in the expected value.
        WinTroskarConfig c;
        c.flagUseFilter = false;
        c.flagTreeDirOnly = true;
        c.flagTreeDateSize = true;
        c.flagTreeMouseOverInfo = false;
        c.flagStatusBar = true;
        c.flagConfirmQuit = true;
        c.flag_tro_read_only = false;
        // Also the id of the radio button that must be checked in groupLineInfo.
        c.li_pos = 2;
        // Deliberately not in alphabetical order: the dialog is expected to show them as
        // cpp,h,txt,xml.
        c.textFileExtensions = {QStringLiteral("txt"), QStringLiteral("cpp"), QStringLiteral("xml"),
                                QStringLiteral("h")};
        c.filter = {QFileInfo(QStringLiteral("/opt/one")), QFileInfo(QStringLiteral("/srv/two"))};
        // The numbers for threads, both font sizes and the checksum size must be among the items
        // of their boxes. A value that is not offered falls back to the first item, and then even
        // the row "nothing" would fail.
        c.countThreads = 6;
        // 2 | 128 = 130, so the first and the last filter check box start checked and the five
        // between them unchecked.
        c.filterBits = 2 | 128;
        c.scope = 2;
        c.flagRegEx = false;
        c.fontSizeHexView = 18;
        c.fontSize = 44;
        c.flagRuler = false;
        c.flagAutoWrap = true;
        // This is Qt's Alt modifier bit alone, so the dialog opens with cbAlt checked, and
        // unchecking it leaves 0.
        c.HotkeyCyclePreviews = 0x8000000;
        c.flagUseStartFolder = false;
        c.sStartFolder = QStringLiteral("/home/start");
        c.flagUseRootFolder = true;
        c.sRootFolder = QStringLiteral("/home/root");
        c.flagPropAutoLoad = false;
        c.max_file_size_auto_calc_checksums = 20;
        return c;
    }

    // what OK gives without any change: the record with the regex switch on and the current style
    static WinTroskarConfig untouched(const WinTroskarConfig& c)
    {
        // OK is not neutral for two members. The record has flagRegEx false and comes back with
        // true, and flagDarkTheme follows the style in use. The style is asked at each call, so a
        // test must call this right before the run it belongs to.
        WinTroskarConfig e = c;
        e.flagRegEx = true;
        e.flagDarkTheme = orv::KernelGUI::isOrvStyleDark();
        return e;
    }

    // runs the dialog on the record: edit, then OK from a timer; the edited copy
    WinTroskarConfig runOk(const WinTroskarConfig& in, const Edit& edit, unsigned int* scale = nullptr)
    {
        // modes is set before setup(), since setup() builds the filter check boxes from it. Set
        // afterwards, the check boxes would not match the table.
        DiaTroskarConfig dia(nullptr);
        dia.modes = kModes;
        dia.setup(in);
        // exec() blocks until the dialog is closed, so the step that edits and clicks OK has to be
        // handed over beforehand; it then runs inside the dialog's own event loop. The lambda
        // captures by reference, which holds because dia and edit live until exec() has returned.
        ModalDriver driver({[&](QWidget*) {
            edit(dia);
            dia.findChild<orv::XButton*>(QStringLiteral("OK"))->click();
        }});
        const int result = dia.exec();
        // Two checks for two different failures: the dialog could end in another way than OK, or
        // it could end without the step having run.
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(driver.done(), 1u);
        // The font scale is no member of the record, so it is read from the dialog itself, while
        // that still exists.
        if (scale)
            *scale = dia.get_font_scale();
        return dia.get_cfg();
    }

    // Made anew for each test, because the test framework builds a new fixture object every time.
    std::unique_ptr<orv::Orvane> root;
    // Grows with each call of the chooser; a test with several runs has to clear it between them.
    QStringList captions;
    // Starts empty, which the dialog treats like a chooser that was closed without a choice.
    QString chosen;
};

} // namespace

// Each row starts from the same record, makes one edit and compares all fields. That finds a
// widget that writes nothing as well as one that also changes a member it has no business with.
TEST_F(ConfigDialog, OkWritesEachWidgetIntoTheCopy)
{
    // edit works on the open dialog, expect on a record already prepared by untouched(). So expect
    // names just the members that the edit changes.
    struct Row
    {
        const char* what;
        Edit edit;
        Expect expect;
    };
    const Row rows[] = {
        {"nothing", [](DiaTroskarConfig&) {}, [](WinTroskarConfig&) {}},
        {"threads", [](DiaTroskarConfig& d) { d.boxThreads->select(24); },
         [](WinTroskarConfig& e) { e.countThreads = 24; }},
        {"hex font", [](DiaTroskarConfig& d) { d.boxFontSizeHex->select(31); },
         [](WinTroskarConfig& e) { e.fontSizeHexView = 31; }},
        {"text font", [](DiaTroskarConfig& d) { d.boxFontSize->select(64); },
         [](WinTroskarConfig& e) { e.fontSize = 64; }},
        {"status bar clicked", [](DiaTroskarConfig& d) { d.cbStatusBar->click(); },
         [](WinTroskarConfig& e) { e.flagStatusBar = false; }},
        {"status bar by its label", [](DiaTroskarConfig& d) { pressLabel(rowLabel(d.cbStatusBar)); },
         [](WinTroskarConfig& e) { e.flagStatusBar = false; }},
        {"dark theme", [](DiaTroskarConfig& d) { d.cbDarkTheme->click(); },
         [](WinTroskarConfig& e) { e.flagDarkTheme = !e.flagDarkTheme; }},
        {"ruler and auto wrap by label",
         [](DiaTroskarConfig& d) {
             // The record has the ruler off and auto wrap on, so the two labels must switch in
             // opposite directions. A label that could only switch on, or only off, would fail
             // here.
             pressLabel(rowLabel(d.cbRuler));
             pressLabel(rowLabel(d.cbAutoWrap));
         },
         [](WinTroskarConfig& e) {
             e.flagRuler = true;
             e.flagAutoWrap = false;
         }},
        {"read-only and confirm quit",
         [](DiaTroskarConfig& d) {
             // Again one flag goes from false to true and the other from true to false.
             d.cbReadOnly->click();
             d.cbConfirmQuit->click();
         },
         [](WinTroskarConfig& e) {
             e.flag_tro_read_only = true;
             e.flagConfirmQuit = false;
         }},
        {"property autoload and its size",
         [](DiaTroskarConfig& d) {
             // Autoload comes first: the record has it off, and the size box stays disabled until
             // it is checked.
             d.cbPropAutoLoad->click();
             d.boxChecksumSize->select(200);
         },
         [](WinTroskarConfig& e) {
             e.flagPropAutoLoad = true;
             e.max_file_size_auto_calc_checksums = 200;
         }},
        {"hot key ctrl + shift",
         [](DiaTroskarConfig& d) {
             // Alt is on in the record and must go first, or its bit would stay in the result.
             // Ctrl 0x4000000 and Shift 0x2000000 then add up to 0x6000000.
             d.cbAlt->setChecked(false);
             d.cbCtrl->setChecked(true);
             d.cbShift->setChecked(true);
         },
         [](WinTroskarConfig& e) { e.HotkeyCyclePreviews = 0x6000000; }},
        {"hot key none", [](DiaTroskarConfig& d) { d.cbAlt->setChecked(false); },
         [](WinTroskarConfig& e) { e.HotkeyCyclePreviews = 0; }},
        {"tree check boxes",
         [](DiaTroskarConfig& d) {
             // click() toggles, so the result depends on the record: on, off, on, off become off,
             // on, off, on. Changing one of these flags in record() changes the expectation below
             // too.
             checkNamed(d, "Date + Size")->click();
             checkNamed(d, "Mouse Over Info")->click();
             checkNamed(d, "Directories only")->click();
             checkNamed(d, "Use Filter")->click();
         },
         [](WinTroskarConfig& e) {
             e.flagTreeDateSize = false;
             e.flagTreeMouseOverInfo = true;
             e.flagTreeDirOnly = false;
             e.flagUseFilter = true;
         }},
        {"folders trimmed",
         [](DiaTroskarConfig& d) {
             // setChecked() sets a fixed state, whatever the record had. The paths carry blanks at
             // both ends and at the end alone, and both forms must come out trimmed.
             d.cbUseStartFolder->setChecked(true);
             d.editStartFolder->setText(QStringLiteral("  /data/start  "));
             d.cbUseRootFolder->setChecked(false);
             d.editRootFolder->setText(QStringLiteral("/data/root "));
         },
         [](WinTroskarConfig& e) {
             e.flagUseStartFolder = true;
             e.sStartFolder = QStringLiteral("/data/start");
             e.flagUseRootFolder = false;
             e.sRootFolder = QStringLiteral("/data/root");
         }},
        {"folder filter is exactly the pieces",
         [](DiaTroskarConfig& d) { d.editFilter->setPlainText(QStringLiteral("/a/x;;/b/y;")); },
         [](WinTroskarConfig& e) {
             // The text splits at ";" into /a/x, an empty piece, /b/y and another empty piece. The
             // empty ones are dropped, and the record's own two folders are gone because the text
             // replaces the set.
             e.filter = {QFileInfo(QStringLiteral("/a/x")), QFileInfo(QStringLiteral("/b/y"))};
         }},
        {"extensions replaced by the text",
         [](DiaTroskarConfig& d) { d.editExtensions->setPlainText(QStringLiteral("txt, log\nmd")); },
         [](WinTroskarConfig& e) {
             // One text with three kinds of separators: comma with blank, line break and plain
             // end. None of the record's four extensions survives.
             e.textFileExtensions = {QStringLiteral("txt"), QStringLiteral("log"), QStringLiteral("md")};
         }},
        {"line info off", [](DiaTroskarConfig& d) { d.groupLineInfo->button(0)->click(); },
         [](WinTroskarConfig& e) { e.li_pos = 0; }},
        {"favourite filter rows",
         [](DiaTroskarConfig& d) {
             // The bits start at 130. Taking away 2 leaves 128, adding 32 gives 160 and adding 64
             // by the label gives 224, which is 32 | 64 | 128.
             d.filterChecks[0]->click();              // 2 off
             d.filterChecks[5]->click();              // 32 on
             pressLabel(rowLabel(d.filterChecks[4])); // 64 on
         },
         [](WinTroskarConfig& e) { e.filterBits = 32 | 64 | 128; }},
        {"scope", [](DiaTroskarConfig& d) { d.boxScope->select(0); }, [](WinTroskarConfig& e) { e.scope = 0; }},
    };
    const WinTroskarConfig in = record();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Built anew for each row, so changes from one row do not reach the next, and the dark
        // theme row negates the style in use at that moment.
        WinTroskarConfig expected = untouched(in);
        row.expect(expected);
        // Comparing name=value lines instead of the records lets a failure show the member by
        // name.
        EXPECT_EQ(fields(runOk(in, row.edit)), fields(expected));
    }
}

// Checks the way from record to widgets. setup() alone must fill the pages, so no modal run and no
// driver are needed.
TEST_F(ConfigDialog, PagesShowTheRecord)
{
    const WinTroskarConfig in = record();
    DiaTroskarConfig dia(nullptr);
    dia.modes = kModes;
    dia.setup(in);
    // The asserts stop the test here, because the lines after them use the pointer and the page
    // index.
    ASSERT_NE(dia.tabWidget, nullptr);
    ASSERT_EQ(dia.tabWidget->count(), 4);
    EXPECT_EQ(dia.tabWidget->tabText(3), QStringLiteral("Text View"));
    EXPECT_EQ(dia.boxThreads->selected(), 6u);
    // Comes from the settings root set in SetUp, not from the record.
    EXPECT_EQ(dia.boxScale->selected(), 120u);
    EXPECT_EQ(dia.editExtensions->toPlainText(), QStringLiteral("cpp,h,txt,xml"));
    EXPECT_EQ(dia.editFilter->toPlainText(), QStringLiteral("/opt/one;/srv/two"));
    // Disabled because the record has flagPropAutoLoad off.
    EXPECT_FALSE(dia.boxChecksumSize->isEnabled());
    // one check box per mode, the separator left out
    ASSERT_EQ(dia.filterChecks.size(), 7u);
    // filterFlags and filterChecks run in parallel: the same index gives a check box and its bit.
    // 32 stands after 64 here because the table order counts, not the size of the bit.
    EXPECT_EQ(dia.filterFlags, (std::vector<unsigned int>{2, 4, 8, 16, 64, 32, 128}));
    EXPECT_TRUE(dia.filterChecks[0]->isChecked());
    EXPECT_TRUE(dia.filterChecks[6]->isChecked());
    EXPECT_FALSE(dia.filterChecks[5]->isChecked());
    // The record's li_pos is used directly as button id.
    EXPECT_TRUE(dia.groupLineInfo->button(2)->isChecked());
    // the label of Property Autoload toggles the box and the size box with it
    pressLabel(rowLabel(dia.cbPropAutoLoad));
    EXPECT_TRUE(dia.cbPropAutoLoad->isChecked());
    EXPECT_TRUE(dia.boxChecksumSize->isEnabled());
}

// Loads values that have no matching item and lets OK write them back. The result is the first
// item of each box: 9 threads become 1 and hex font size 40 becomes 10. So OK can change a member
// the user did not touch.
TEST_F(ConfigDialog, ValuesTheBoxesDoNotOfferGiveTheFirstItem)
{
    WinTroskarConfig in = record();
    in.countThreads = 9;
    in.fontSizeHexView = 40;
    in.li_pos = 7;
    // Has to happen before runOk() makes the dialog, which takes the scale from root.
    root->set_font_scale(125); // not a step of the Scaling box
    unsigned int scale = 0;
    WinTroskarConfig expected = untouched(in);
    expected.countThreads = 1;
    expected.fontSizeHexView = 10;
    expected.li_pos = 0; // no radio button checked
    const auto edit = [](DiaTroskarConfig& d) {
        // Checked inside the step, before select(170) overwrites what the fallback chose.
        EXPECT_EQ(d.boxScale->selected(), 100u);
        d.boxScale->select(170);
    };
    EXPECT_EQ(fields(runOk(in, edit, &scale)), fields(expected));
    EXPECT_EQ(scale, 170u);
}

// The text is the complete new set, not an addition: an extension missing from it must be missing
// from the result.
TEST_F(ConfigDialog, RemovedExtensionsLeaveTheSet)
{
    struct Row
    {
        const char* text;
        QStringList expected;
    };
    // The expected lists are written in alphabetical order, because the result is sorted before
    // comparing. In the third row, "h cpp,,log" splits at the blank and at both commas, and the
    // empty piece between the commas is dropped.
    const Row rows[] = {
        {"txt", {QStringLiteral("txt")}},
        {"txt,cpp", {QStringLiteral("cpp"), QStringLiteral("txt")}},
        {"h cpp,,log", {QStringLiteral("cpp"), QStringLiteral("h"), QStringLiteral("log")}},
        // no extension at all keeps the list as it was
        {"  , ", {QStringLiteral("cpp"), QStringLiteral("h"), QStringLiteral("txt"), QStringLiteral("xml")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The step keeps a reference to row, which is enough because it runs before runOk()
        // returns.
        const WinTroskarConfig out = runOk(
            record(), [&row](DiaTroskarConfig& d) { d.editExtensions->setPlainText(QString::fromLatin1(row.text)); });
        QStringList got;
        for (const QString& e : out.textFileExtensions)
            got << e;
        EXPECT_EQ(sorted(got), row.expected);
    }
}

// Edits widgets and then leaves without OK, once by the button and once by closing the window.
// Both ways must give the same result.
TEST_F(ConfigDialog, CancelChangesNothing)
{
    const WinTroskarConfig in = record();
    const QStringList before = fields(in);
    // The language belongs to the settings root and not to the record, so fields() would not show
    // a change in it.
    const QString langBefore = root->get_lang();
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "Cancel" : "closed");
        // edit_config() makes the dialog itself, so the step has no variable for it and has to
        // cast the widget it is given.
        ModalDriver driver({[byButton](QWidget* w) {
            auto* d = dynamic_cast<DiaTroskarConfig*>(w);
            ASSERT_NE(d, nullptr);
            d->boxThreads->select(32);
            d->cbStatusBar->click(); // writes the copy at once
            d->editExtensions->setPlainText(QStringLiteral("zzz"));
            if (byButton)
                d->findChild<orv::XButton*>(QStringLiteral("Cancel"))->click();
            else
                d->close();
        }});
        const WinTroskarConfig out = DiaTroskarConfig::edit_config(nullptr, in, kModes);
        EXPECT_EQ(driver.done(), 1u);
        // A cancelled run is recognised by a thread count of 0. It can come neither from the
        // record, which has 6, nor from the edit, which chose 32.
        EXPECT_EQ(out.countThreads, 0u);
        EXPECT_EQ(fields(in), before);
        EXPECT_EQ(root->get_lang(), langBefore);
    }
}

// Counterpart to the cancel test through the same static call: the edited thread count arrives,
// and the root folder, which no step touches, comes through unchanged.
TEST_F(ConfigDialog, EditConfigGivesTheEditedCopyOnOk)
{
    ModalDriver driver({[](QWidget* w) {
        auto* d = dynamic_cast<DiaTroskarConfig*>(w);
        ASSERT_NE(d, nullptr);
        d->boxThreads->select(3);
        d->findChild<orv::XButton*>(QStringLiteral("OK"))->click();
    }});
    const WinTroskarConfig out = DiaTroskarConfig::edit_config(nullptr, record(), kModes);
    EXPECT_EQ(driver.done(), 1u);
    EXPECT_EQ(out.countThreads, 3u);
    EXPECT_EQ(out.sRootFolder, QStringLiteral("/home/root"));
}

TEST_F(ConfigDialog, FolderFilterButtons)
{
    // expectedText serves twice, for the text field and for the sorted folders of the result. It
    // therefore has to list the folders in sorted order.
    struct Row
    {
        const char* what;
        QString chosen;
        bool clearFirst;
        QString expectedText;
    };
    // A folder joins the list once and just if it is a real choice. /var/new extends the two
    // folders to three, while /srv/two, "/" and an empty answer leave the text as it was.
    const Row rows[] = {
        {"a new folder joins", QStringLiteral("/var/new"), false, QStringLiteral("/opt/one;/srv/two;/var/new")},
        {"a known folder changes nothing", QStringLiteral("/srv/two"), false, QStringLiteral("/opt/one;/srv/two")},
        {"the root counts as no choice", QStringLiteral("/"), false, QStringLiteral("/opt/one;/srv/two")},
        {"no choice", QString(), false, QStringLiteral("/opt/one;/srv/two")},
        {"clear, then add", QStringLiteral("/var/new"), true, QStringLiteral("/var/new")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Set before the run, because the chooser reads it when "&add" is clicked.
        chosen = row.chosen;
        // Without this, the second row would find two captions where one is expected.
        captions.clear();
        const WinTroskarConfig out = runOk(record(), [&row](DiaTroskarConfig& d) {
            // Finds a button by its text as set, including the "&" of the shortcut. The search
            // stays within panelTree, so a button with the same text on another page is not hit.
            auto button = [&d](const char* text) {
                for (auto* b : d.panelTree->findChildren<orv::XButton*>()) {
                    if (b->text() == QLatin1String(text))
                        return b;
                }
                // The cast gives both returns the same type; a bare nullptr would not let the
                // compiler deduce one for the lambda.
                return static_cast<orv::XButton*>(nullptr);
            };
            if (row.clearFirst) {
                button("&clear")->click();
                // Clearing must reach both the text and the edited copy at once, before OK.
                EXPECT_TRUE(d.editFilter->toPlainText().isEmpty());
                EXPECT_TRUE(d.cfg.filter.empty());
            }
            button("&add")->click();
            EXPECT_EQ(d.editFilter->toPlainText(), row.expectedText);
        });
        // Exactly one question per row: "&clear" asks nothing, and "&add" asks even when the
        // answer is then not used.
        EXPECT_EQ(captions, QStringList{QStringLiteral("Select a Directory")});
        QStringList got;
        for (const QFileInfo& fi : out.filter)
            got << fi.absoluteFilePath();
        EXPECT_EQ(sorted(got).join(QLatin1Char(';')), row.expectedText);
    }
}

TEST_F(ConfigDialog, SelectButtonsFillTheFolderLines)
{
    chosen = QStringLiteral("/picked");
    const WinTroskarConfig out = runOk(record(), [](DiaTroskarConfig& d) {
        // Two buttons carry this text, one for each folder line. They are clicked in the order
        // they are found, which gives the order of the captions checked below.
        for (auto* b : d.panelTree->findChildren<orv::XButton*>()) {
            if (b->text() == QLatin1String("select"))
                b->click();
        }
    });
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Start Folder for Troskar"), QStringLiteral("Root Folder for Troskar")}));
    // Both lines get the same answer because chosen stays the same. The start folder is kept
    // although the record has its check box off, so path and switch are stored independently.
    EXPECT_EQ(out.sStartFolder, QStringLiteral("/picked"));
    EXPECT_EQ(out.sRootFolder, QStringLiteral("/picked"));
}

// The controls of the pages General and Text View stand in one column in every language: a long name
// (German) widens the name column, it neither pushes its own control out of it nor is cut.
TEST_F(ConfigDialog, ControlsStandInOneColumnInEveryLanguage)
{
    // Paths beginning with ":/" are found only among registered Qt resources, so this comes before
    // parsing.
    troskar::initResources();
    std::unique_ptr<orv::XNode> table(orv::XNode::parseFile(QStringLiteral(":/tro/lang/lang.xml")));
    ASSERT_NE(table, nullptr);
    // Language table and language are global, so they are remembered here and put back at the end.
    orv::XNode* savedTable = orv::XTools::nGUI;
    const QString savedLang = orv::XTools::lang;
    // A plain pointer to the table owned above; it must be replaced again before table is
    // destroyed at the end of the test.
    orv::XTools::nGUI = table.get();
    for (const char* lang : {"en", "de", "ru"}) {
        SCOPED_TRACE(lang);
        // Set before the dialog is made, so that each round builds its labels in the new language.
        orv::XTools::lang = QString::fromLatin1(lang);
        DiaTroskarConfig dia(nullptr);
        dia.modes = kModes;
        dia.setup(record());
        dia.resize(900, 600);
        dia.show();
        // Widths and positions mean nothing until the window is shown and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dia));
        for (orv::XPanel* page : {dia.panelGeneral, dia.panelTextView}) {
            // A page has to be in front, with its pending layout events handled, before it is
            // measured.
            dia.tabWidget->activate_panel(page);
            QApplication::processEvents();
            std::vector<int> columns;
            QStringList names;
            // Each row is a direct child of the page whose layout holds the name first and the
            // control second. Everything else, such as a row without a name text, is skipped.
            for (QWidget* rowPanel : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                QLayout* layout = rowPanel->layout();
                if (!layout || layout->count() < 2)
                    continue;
                auto* name = qobject_cast<QLabel*>(layout->itemAt(0)->widget());
                QWidget* control = layout->itemAt(1)->widget();
                if (!name || !control || name->text().isEmpty())
                    continue;
                // A label narrower than its size hint would cut its text.
                EXPECT_GE(name->width(), name->sizeHint().width()) << name->text().toStdString();
                // Each control sits in its own row panel, so its x is converted to page
                // coordinates to make the rows comparable.
                columns.push_back(control->mapTo(page, QPoint()).x());
                names << name->text();
            }
            // Guards against a test that passes because no row was recognised, and keeps
            // min_element from being read on an empty range.
            ASSERT_GE(columns.size(), 5u);
            // Smallest and largest x are equal only if all are: 180, 180 and 240 would give 180
            // against 240 and fail, with the row names printed.
            EXPECT_EQ(*std::min_element(columns.begin(), columns.end()),
                      *std::max_element(columns.begin(), columns.end()))
                << names.join(QStringLiteral(" | ")).toStdString();
        }
        dia.close();
    }
    orv::XTools::nGUI = savedTable;
    orv::XTools::lang = savedLang;
}
