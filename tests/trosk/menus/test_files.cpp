// Renaming and deleting from the main window.
#include "MenuWindow.h"

#include "trosk/appsgui/ModalDriver.h"

#include <orv/lumex/Preview.h>
#include <orv/lumex/XTreeViewFiles.h>

#include <QInputDialog>
#include <QMessageBox>

using orvtest::processUntil;
using troskar::WinTroskar;

namespace {

// answers the rename dialog with a text (null: cancels it)
ModalDriver::Action answerRename(const QString* text)
{
    // The action keeps the pointer, not a copy, so the string has to live until the dialog has
    // been answered. Null cancels; a pointer to an empty string accepts the dialog with empty
    // text.
    return [text](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        // A dialog of another kind fails with its class name. The assertion leaves this lambda
        // alone, not the test that queued it.
        ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
        if (text)
            dlg->setTextValue(*text);
        // The dialog is closed from the event loop, after this action has returned. With dlg as
        // context the timer lapses if the dialog goes first, and accept is worked out now so that
        // the text pointer is not needed later.
        QTimer::singleShot(0, dlg, [dlg, accept = text != nullptr]() {
            if (accept)
                dlg->accept();
            else
                dlg->reject();
        });
    };
}

// presses a message box button and keeps its title and text
ModalDriver::Action answerBox(QMessageBox::StandardButton which, QString* title, QString* text)
{
    // Copies the two pointers, not the strings: the caller's title and text must outlive the
    // driver that runs this.
    return [=](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr) << w->metaObject()->className();
        *title = box->windowTitle();
        *text = box->text();
        // The press comes last, since title and text have to be read while the box still exists.
        ModalDriver::press(which)(w);
    };
}

} // namespace

// Needs no window: rename_target is called on the class, and an empty result stands for a refused
// name.
TEST(RenameTarget, NamesThatLeaveTheFolderOrAreNoNamesAreRefused)
{
    // Nothing here creates this path, so the expected results follow from the text of the path.
    const QFileInfo fi(QStringLiteral("/data/dir/f.txt"));
    struct Case
    {
        QString name;
        QString expected;
    };
    // A slash anywhere refuses the name, even at its end. The zero character is joined in as a
    // QChar because a C string would stop there and test plain "x". Blanks are kept, and "..." and
    // a backslash are ordinary name characters.
    const std::vector<Case> cases = {
        {"", ""},
        {".", ""},
        {"..", ""},
        {"a/b", ""},
        {"../f.txt", ""},
        {"/etc/passwd", ""},
        {"dir/", ""},
        {QStringLiteral("x") + QChar(0) + QStringLiteral("y"), ""},
        {"g.txt", "/data/dir/g.txt"},
        {" g ", "/data/dir/ g "},
        {"...", "/data/dir/..."},
        {"a\\b", "/data/dir/a\\b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinTroskar::rename_target(fi, c.name), c.expected) << "'" << c.name.toStdString() << "'";
    // a folder is renamed beside itself, not inside
    EXPECT_EQ(WinTroskar::rename_target(QFileInfo(QStringLiteral("/data/dir")), QStringLiteral("new")),
              QStringLiteral("/data/new"));
}

// Each row queues the answers to the dialogs it expects, renames f.txt and compares the folder's
// entries before and after. The rows share one window and one folder, so a row must find f.txt in
// place whatever the row before it did.
TEST_F(MenuWindow, RenameTable)
{
    WinTroskar* w = openWindow();
    struct Case
    {
        const char* name;
        bool cancel;
        QString answer;
        bool warned;
        QString existsAfter; // relative to the folder; empty: only the original
        QString reason;      // the line after "Cannot rename file"
    };
    const QString invalid = QStringLiteral("Not a valid name");
    // a rename the file system refuses is told with the reason Qt gives for the same rename
    const auto refusal = [this](const QString& name) {
        // Tries the rename for real while the table is being built. Both names it is asked about
        // exist already, so QFile refuses and f.txt stays where it is.
        QFile f(path(QStringLiteral("f.txt")));
        return f.rename(path(name)) ? QStringLiteral("<renamed>") : f.errorString();
    };
    // Cancelling and an empty answer both end without a message. The folder sub exists, so
    // "sub/moved.txt" would be a possible move for the file system; it is the name check that has
    // to stop it.
    const std::vector<Case> cases = {
        {"cancelled", true, "", false, "", ""},
        {"empty answer", false, "", false, "", ""},
        {"dot", false, ".", true, "", invalid},
        {"dot dot", false, "..", true, "", invalid},
        {"slash", false, "sub/moved.txt", true, "", invalid},
        {"parent path", false, "../escaped.txt", true, "", invalid},
        {"existing name", false, "sub", true, "", refusal(QStringLiteral("sub"))},
        {"unchanged name", false, "f.txt", true, "", refusal(QStringLiteral("f.txt"))},
        {"normal", false, "g.txt", false, "g.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString original = path(QStringLiteral("f.txt"));
        if (!QFile::exists(original))
            writeFile(original, "hello\n");
        // Taken after f.txt has been put back, otherwise the restored file would look like a
        // change made by the rename.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Declared before the driver, whose queued action writes through their addresses.
        QString title, text;
        ModalDriver driver;
        // The address points into the case table, which outlives the driver.
        driver.then(answerRename(c.cancel ? nullptr : &c.answer));
        if (c.warned)
            driver.then(answerBox(QMessageBox::Ok, &title, &text));
        // Returns after its dialogs have been answered, which is why the driver is checked without
        // waiting.
        w->rename(QFileInfo(original));
        EXPECT_TRUE(driver.done());
        if (c.warned) {
            EXPECT_EQ(title, QStringLiteral("Error"));
            EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot rename file\n") + c.reason)) << text.toStdString();
            // Keeps the check above from passing for nothing: an empty reason would match any text
            // after the first line, and "<renamed>" would mean that the trial rename went through.
            EXPECT_FALSE(c.reason.isEmpty() || c.reason == QLatin1String("<renamed>"));
        }
        QStringList after = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (c.existsAfter.isEmpty()) {
            EXPECT_EQ(after, before);
        } else {
            EXPECT_FALSE(QFile::exists(original));
            EXPECT_TRUE(QFile::exists(path(c.existsAfter)));
            // The 6 bytes of "hello\n" show that the file was moved with its content and not
            // created anew.
            EXPECT_EQ(QFile(path(c.existsAfter)).size(), 6);
            // the parent folder is shown afterwards
            EXPECT_TRUE(processUntil(
                [&]() { return w->currentFile().absoluteFilePath() == QFileInfo(dir.path()).absoluteFilePath(); },
                5000));
            // Gives a following row its f.txt back under the old name.
            QFile::rename(path(c.existsAfter), original);
        }
        // nothing left the folder
        EXPECT_FALSE(QFile::exists(QFileInfo(dir.path()).absolutePath() + QStringLiteral("/escaped.txt")));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("sub/moved.txt"))));
    }
}

// The rows build on each other: each entry is first kept with No and then removed with Yes, so the
// order within a pair matters.
TEST_F(MenuWindow, DeleteAsksThenRemovesFilesAndFolders)
{
    WinTroskar* w = openWindow();
    // A nested folder with a file at the bottom makes the last row need a recursive removal;
    // removing a single empty folder would not do.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub/deep/er")));
    writeFile(path(QStringLiteral("sub/deep/er/x.bin")), "x");
    struct Case
    {
        const char* name;
        QString entry;
        QMessageBox::StandardButton answer;
        QString title;
        bool gone;
    };
    const std::vector<Case> cases = {
        {"file, no", "f.txt", QMessageBox::No, "Delete File", false},
        {"file, yes", "f.txt", QMessageBox::Yes, "Delete File", true},
        {"folder, no", "sub", QMessageBox::No, "Delete Directory", false},
        {"folder with contents, yes", "sub", QMessageBox::Yes, "Delete Directory", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QFileInfo fi(path(c.entry));
        QString title, text;
        ModalDriver driver;
        driver.then(answerBox(c.answer, &title, &text));
        w->on_delete(fi);
        EXPECT_TRUE(driver.done());
        EXPECT_EQ(title, c.title);
        // Everything after the first line break must be the path and nothing else, so a text
        // "Question?\n/tmp/x/sub" yields "/tmp/x/sub".
        EXPECT_EQ(text.section(QLatin1Char('\n'), 1), fi.absoluteFilePath());
        // The static call asks the disk again, while fi may answer from what it cached before the
        // deletion.
        EXPECT_EQ(!QFileInfo::exists(fi.absoluteFilePath()), c.gone);
        if (c.gone) {
            EXPECT_TRUE(processUntil(
                [&]() { return w->currentFile().absoluteFilePath() == QFileInfo(dir.path()).absoluteFilePath(); },
                5000));
        }
    }
}

TEST_F(MenuWindow, DeletingALinkToAFolderKeepsWhatItPointsTo)
{
    WinTroskar* w = openWindow();
    // Lies outside the window's folder, so that the link is the one way to it from there.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    writeFile(outside.filePath(QStringLiteral("keep.txt")), "keep");
    const QString link = path(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(outside.path(), link));
    QString title, text;
    ModalDriver driver;
    driver.then(answerBox(QMessageBox::Yes, &title, &text));
    w->on_delete(QFileInfo(link));
    EXPECT_TRUE(driver.done());
    // Asks for the link itself: exists() follows a link and would also be false for one left
    // dangling.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    // A removal that went through the link would have taken this file along.
    EXPECT_TRUE(QFile::exists(outside.filePath(QStringLiteral("keep.txt"))));
}

TEST_F(MenuWindow, DeleteOfTheShownFileClosesItsPreviewFirst)
{
    WinTroskar* w = openWindow();
    const QString file = path(QStringLiteral("f.txt"));
    w->treeView->selectFile(file, false);
    // The selection comes first and the preview follows later, so each is waited for.
    ASSERT_TRUE(processUntil([&]() { return w->currentFile().absoluteFilePath() == file; }, 10000));
    ASSERT_TRUE(waitForPreviewOf(file));
    // Counted once the preview is shown; an earlier count could miss it, and the drop below would
    // prove nothing.
    const int openBefore = orv::Preview::open_counter();
    QString title, text;
    ModalDriver driver;
    driver.then(answerBox(QMessageBox::Yes, &title, &text));
    w->on_delete(QFileInfo(file));
    EXPECT_TRUE(driver.done());
    EXPECT_FALSE(QFile::exists(file));
    // No events are processed after the call, so the preview must have been closed within
    // on_delete itself.
    EXPECT_LT(orv::Preview::open_counter(), openBefore);
}

TEST_F(MenuWindow, RenameAndDeleteEntriesComeInOrder)
{
    WinTroskar* w = openWindow();
    orv::XMenu menu(w);
    w->create_rename_delete(&menu, QFileInfo(path(QStringLiteral("f.txt"))));
    EXPECT_EQ(entryTexts(menu), (QStringList{"Rename", "Delete"}));
}

TEST_F(MenuWindow, RenameHotKeyRenamesTheFileOfThePreview)
{
    WinTroskar* w = openWindow();
    const QString file = path(QStringLiteral("f.txt"));
    w->treeView->selectFile(file, false);
    ASSERT_TRUE(waitForPreviewOf(file));
    QString preset;
    const QString answer = QStringLiteral("renamed.txt");
    ModalDriver driver;
    // Reads the proposed name before the inner action overwrites it with the answer.
    driver.then([&preset, inner = answerRename(&answer)](QWidget* dlg) {
        if (auto* input = qobject_cast<QInputDialog*>(dlg))
            preset = input->textValue();
        inner(dlg);
    });
    QTest::keyClick(w, Qt::Key_F2);
    ASSERT_TRUE(processUntil([&driver]() { return driver.done(); }, 5000));
    EXPECT_EQ(preset, QStringLiteral("f.txt"));
    // The dialog is accepted from a timer, so the file may be renamed after the driver has
    // finished.
    EXPECT_TRUE(processUntil([&]() { return QFile::exists(path(answer)); }, 5000));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(MenuWindow, ReadOnlyRefusesRenameAndDeleteWithAMessage)
{
    // Stays on for the whole test; SetUp turns it off again for the next one.
    troskar::cfg.flag_tro_read_only = true;
    WinTroskar* w = openWindow();
    const QString file = path(QStringLiteral("f.txt"));
    w->treeView->selectFile(file, false);
    ASSERT_TRUE(waitForPreviewOf(file));
    struct Case
    {
        const char* name;
        std::function<void()> run;
        const char* title;
    };
    // F2 acts on the file selected above, the other two are given it directly. The refusal has to
    // hold on each way in.
    const Case cases[] = {
        {"F2", [w]() { QTest::keyClick(w, Qt::Key_F2); }, "Rename"},
        {"rename", [w, file]() { w->rename(QFileInfo(file)); }, "Rename"},
        {"delete", [w, file]() { w->on_delete(QFileInfo(file)); }, "Delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QString title, text;
        ModalDriver driver;
        // Expects the message at once: if the rename dialog came up instead, the cast in answerBox
        // would fail and name it.
        driver.then(answerBox(QMessageBox::Ok, &title, &text));
        c.run();
        ASSERT_TRUE(processUntil([&driver]() { return driver.done(); }, 5000));
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_TRUE(text.startsWith(QStringLiteral("Read-Only is on"))) << text.toStdString();
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
}
