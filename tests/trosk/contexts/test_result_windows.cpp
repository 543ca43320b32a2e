// The result windows keep the panel's reports but replace what they must: the scan window's
// double click only logs and opens nothing.
#include "basic/WinResultFull.h"
#include "basic/WinResultScan.h"

#include "gui/PanelResults.h"

#include <orv/lumex/table/XTableViewClassic.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// The files are created empty and in the order b, a, c. A second call for the same folder opens
// the same three files again and gives the same list.
std::vector<QFileInfo> sampleFiles(const QTemporaryDir& tmp)
{
    std::vector<QFileInfo> files;
    for (const char* name : {"b.txt", "a.txt", "c.txt"}) {
        QFile f(tmp.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        files.emplace_back(f.fileName());
    }
    return files;
}

} // namespace

TEST(ResultWindows, ADoubleClickInTheScanWindowOpensNothing)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const struct
    {
        const char* what;
        bool scanWindow;
        int opened;
    } cases[] = {
        {"the panel alone opens the file", false, 1},
        {"the scan window only logs", true, 0},
    };
    for (const auto& c : cases) {
        // Both panels are made afresh in each round, but setup() is called for just the one under
        // test, so no listener is left over from the case before.
        testTroskar::pdScan::WinResult window;
        troskar::PanelResults* panel = nullptr;
        troskar::PanelResults plain;
        if (c.scanWindow) {
            window.setup();
            panel = window.panel();
        } else {
            plain.setup();
            panel = &plain;
        }
        ASSERT_NE(panel, nullptr);
        int opened = 0;
        // The listener is added to those already there and counts the requests to open a file, so
        // no viewer needs to start.
        panel->listenerOpenFileInfo += [&opened](const QFileInfo&) { ++opened; };
        std::vector<QFileInfo> files = sampleFiles(tmp);
        panel->setFileResultsSimple(files);
        ASSERT_EQ(panel->resultModel().rowCount(), 3) << c.what;
        // The event is fired at the table directly, for the second row, so the window needn't be
        // shown or get a mouse click.
        panel->table()->listenerDoubleClicked.fire(panel->resultModel().index(1, 0));
        EXPECT_EQ(opened, c.opened) << c.what;
    }
}

TEST(ResultWindows, BothWindowsShowStatusAndEndBelowThePanel)
{
    testTroskar::pd::WinResult full;
    full.setup();
    testTroskar::pdScan::WinResult scan;
    scan.setup();
    // The casts give the two different window types one common type, which the braced list needs.
    for (orv::XTestWindow* w : {static_cast<orv::XTestWindow*>(&full), static_cast<orv::XTestWindow*>(&scan)}) {
        const auto buttons = w->findChildren<QAbstractButton*>();
        int ends = 0;
        // The ampersand marks the keyboard shortcut and is part of the text that Qt returns.
        for (QAbstractButton* b : buttons)
            ends += b->text() == QStringLiteral("&end") ? 1 : 0;
        EXPECT_EQ(ends, 1);
        w->show();
        EXPECT_TRUE(w->isVisible());
        // The window lives on the stack, so the buttons stay valid after the click has closed it.
        for (QAbstractButton* b : buttons) {
            if (b->text() == QStringLiteral("&end"))
                b->click();
        }
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_NE(full.status(), nullptr);
    EXPECT_NE(scan.status(), nullptr);
}
