// The "Open with ..." submenu and the start of an application on a file.
#include "MenuWindow.h"

#include "gui/apps/WinEditorApps.h"
#include "gui/apps/XApp.h"
#include "gui/apps/XAppManager.h"

#include <orv/EnvTools.h>

#include <QAbstractButton>
#include <QPointer>

using orvtest::processUntil;
using troskar::WinTroskar;
using troskar::XApp;

namespace {

// Sets only what the menu shows; tests that start the application add its path and arguments
// themselves.
XApp makeApp(const QString& name, const QString& title, bool enabled)
{
    XApp app{XApp::NewApp()};
    app.setName(name);
    app.setTitle(title);
    app.setFlagEnabled(enabled);
    return app;
}

// The application list is reached through static members of XAppManager, so it outlives a single
// test. The fixture therefore points its file at a path of the test's own before each test and
// empties the list after it.
class OpenWith : public MenuWindow
{
protected:
    void SetUp() override
    {
        MenuWindow::SetUp();
        troskar::XAppManager::set_file(QFileInfo(path(QStringLiteral("trosk-apps.bin"))));
    }

    void TearDown() override
    {
        troskar::XAppManager::apps() = troskar::XAppManager::make_list({});
        MenuWindow::TearDown();
    }

    // the submenu for a file
    QStringList openWithEntries(WinTroskar* w, const QFileInfo& fi, QMenu** sub = nullptr)
    {
        auto* menu = new orv::XMenu(w);
        w->create_open_with_app(menu, fi);
        QMenu* s = findSubMenu(*menu, QStringLiteral("Open with ..."));
        EXPECT_NE(s, nullptr);
        if (sub)
            *sub = s;
        return s ? entryTexts(*s) : QStringList();
    }
};

} // namespace

TEST_F(OpenWith, EntriesFollowTheApplicationList)
{
    WinTroskar* w = openWindow();
    const QFileInfo fi(path(QStringLiteral("f.txt")));
    struct Case
    {
        const char* name;
        std::vector<XApp> apps;
        QStringList expected;
        std::vector<bool> enabled;
    };
    // Three applications give five entries, because a separator (shown as "-") and the editor
    // entry follow them. The separator counts as an enabled action, hence five flags. With an
    // empty list there is no separator, only the editor entry. A disabled application stays listed
    // but cannot be chosen.
    const std::vector<Case> cases = {
        {"empty list", {}, {"Application Editor"}, {true}},
        {"titles, a blank one listed by name, a disabled one",
         {makeApp("ED", "Editor", true), makeApp("BLANKNAME", "   ", true), makeApp("OFF", "Off", false)},
         {"Editor", "BLANKNAME", "Off", "-", "Application Editor"},
         {true, true, false, true, true}},
    };
    for (const Case& c : cases) {
        troskar::XAppManager::apps() = troskar::XAppManager::make_list(c.apps);
        QMenu* sub = nullptr;
        EXPECT_EQ(openWithEntries(w, fi, &sub), c.expected) << c.name;
        ASSERT_NE(sub, nullptr);
        std::vector<bool> enabled;
        for (QAction* a : sub->actions())
            enabled.push_back(a->isEnabled());
        EXPECT_EQ(enabled, c.enabled) << c.name;
    }
}

TEST_F(OpenWith, HostileFileNameReachesTheProgramAsOneArgument)
{
    WinTroskar* w = openWindow();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("work")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("files")));
    const QString out = path(QStringLiteral("args.out"));
    const QString script = path(QStringLiteral("args.sh"));
    // Each argument is written with a closing NUL, a byte no argument can contain, so spaces and
    // newlines inside one stay unambiguous. The output gets its final name only by the mv at the
    // end, so once that file exists it is complete.
    writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$ARGS_OUT.part\"\n"
                      "mv \"$ARGS_OUT.part\" \"$ARGS_OUT\"\n");
    QFile(script).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString oldOut = orv::getEnv(QStringLiteral("ARGS_OUT"));
    // The started script inherits this variable and learns from it where to write; the old value
    // is put back at the end.
    orv::setEnv(QStringLiteral("ARGS_OUT"), out);

    struct Case
    {
        const char* name;
        QString arguments;
        QStringList expected; // with %1 for the file's path
    };
    // Splitting must follow the blanks of the template, not those of the inserted values: the
    // second template has two blanks and must give exactly three arguments, although the path and
    // the name each contain a blank.
    const std::vector<Case> cases = {
        {"path alone", "$(G_PATH)", {"%1"}},
        {"path inside an option and name", "--file=$(G_PATH) -n $(G_FILE)", {"--file=%1", "-n", "a b;touch X"}},
    };
    // If a shell interpreted this name, the semicolon would end the command and "touch X" would
    // create a file X, which the checks at the end of the loop look for.
    const QString hostile = path(QStringLiteral("files/a b;touch X"));
    writeFile(hostile, "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A result left by the previous case would end the wait below at once.
        QFile::remove(out);
        XApp app = makeApp("ARGS", "Args", true);
        app.setPath(script);
        app.setArguments(c.arguments);
        app.setWorkingDir(path(QStringLiteral("work")));
        troskar::XAppManager::apps() = troskar::XAppManager::make_list({app});
        QMenu* sub = nullptr;
        openWithEntries(w, QFileInfo(hostile), &sub);
        ASSERT_NE(sub, nullptr);
        findEntry(*sub, QStringLiteral("Args"))->trigger();
        ASSERT_TRUE(processUntil([&]() { return QFile::exists(out); }, 20000));
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The explicit size keeps the embedded NULs. As every argument ends in one, the split
        // leaves an empty last piece: "-n", NUL, "x", NUL becomes "-n", "x" and "". That piece is
        // taken off and checked first.
        QStringList args = QString::fromUtf8(bytes.constData(), bytes.size()).split(QChar(0));
        ASSERT_EQ(args.takeLast(), QString());
        QStringList expected;
        for (const QString& e : c.expected)
            expected << QString(e).replace(QStringLiteral("%1"), QFileInfo(hostile).absoluteFilePath());
        EXPECT_EQ(args, expected) << args.join(QLatin1Char('|')).toStdString()
                                  << " != " << expected.join(QLatin1Char('|')).toStdString();
        // A stray X would land in the working directory of whichever process ran the command, so
        // the likely ones are checked, including that of the test itself.
        for (const QString& where : {QStringLiteral("work/X"), QStringLiteral("files/X"), QStringLiteral("X")})
            EXPECT_FALSE(QFile::exists(path(where))) << where.toStdString();
        EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("X"))));
    }
    orv::setEnv(QStringLiteral("ARGS_OUT"), oldOut);
}

TEST_F(OpenWith, EntryRunsOnlyWhileItsWindowLives)
{
    // QPointer turns null when the window is destroyed, which is how the test later proves the
    // deletion.
    QPointer<WinTroskar> w = openWindow();
    const QString out = path(QStringLiteral("touched"));
    XApp app = makeApp("TOUCH", "Touch", true);
    app.setPath(QStringLiteral("touch"));
    app.setArguments(out);
    troskar::XAppManager::apps() = troskar::XAppManager::make_list({app});
    auto trigger = [&]() {
        QMenu* sub = nullptr;
        openWithEntries(w, QFileInfo(path(QStringLiteral("f.txt"))), &sub);
        ASSERT_NE(sub, nullptr);
        findEntry(*sub, QStringLiteral("Touch"))->trigger();
    };
    // This first run shows that the entry really creates the file, so its absence after the second
    // one means something.
    trigger();
    ASSERT_TRUE(processUntil([&]() { return QFile::exists(out); }, 20000));
    ASSERT_TRUE(QFile::remove(out));
    // closed within the entry's delay: the start is dropped with the window
    trigger();
    w->close();
    // Carries out the pending deletion now, so that the window is gone before the event loop runs
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w.isNull());
    // The condition is never true, so this just runs the event loop for a second, giving a start
    // that was not dropped time to show up.
    processUntil([]() { return false; }, 1000);
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(OpenWith, WhileTheEditorIsOpenItsEntryAndButtonDoNothing)
{
    WinTroskar* w = openWindow();
    troskar::XAppManager::apps() = troskar::XAppManager::make_list({makeApp("ED", "Editor", true)});
    // Builds a new submenu on each call, so the second call sees the state with the editor open.
    auto editorEntry = [&]() {
        QMenu* sub = nullptr;
        openWithEntries(w, QFileInfo(path(QStringLiteral("f.txt"))), &sub);
        return sub ? findEntry(*sub, QStringLiteral("Application Editor")) : nullptr;
    };
    auto editors = []() {
        int n = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            n += dynamic_cast<troskar::WinEditorApps*>(t) != nullptr && t->isVisible() ? 1 : 0;
        return n;
    };
    QAction* entry = editorEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    // Waiting here keeps the next checks from running before the editor counts as open.
    ASSERT_TRUE(processUntil([&]() { return troskar::WinEditorApps::is_open(); }, 5000));
    EXPECT_EQ(editors(), 1);

    entry = editorEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled());
    auto* apps = w->findChild<QAbstractButton*>(QStringLiteral("buttonApps"));
    ASSERT_NE(apps, nullptr);
    apps->click();
    // Gives a second editor time to appear before the count is taken again.
    processUntil([]() { return false; }, 300);
    EXPECT_EQ(editors(), 1);
}
