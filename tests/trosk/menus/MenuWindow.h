#ifndef TROSK_TEST_MENUWINDOW_H
#define TROSK_TEST_MENUWINDOW_H

#include "dir/WebSearchMenu.h"
#include "dir/ContextPreviews.h"
#include "gui/WinTroskar.h"
#include "gui/apps/Bookmarks.h"
#include "gui/config/WinTroskarConfig.h"

#include "common/ConfigDirTest.h"
#include "common/MainWindowTest.h"
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Preview.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XMenu.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A main window on a configuration root of its own, over a temporary folder with a file and a
// folder; the bookmark store lives in the folder too.
class MenuWindow : public orvtest::MainWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // the configuration folder (web searches) is the temporary folder
        root = orvtest::defaultConfig(path(QStringLiteral("troskar-config.xml")));
        orv::XNode* app = root->query(QCoreApplication::applicationName());
        ASSERT_NE(app, nullptr);
        useApplicationNode(app);
        troskar::useProgramSearchMachines();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
        writeFile(path(QStringLiteral("f.txt")), "hello\n");
        troskar::cfg.flagConfirmQuit = false;
        troskar::cfg.flag_tro_read_only = false;
        troskar::Bookmarks::set_file(QFileInfo(path(QStringLiteral("trosk-bookmarks.bin"))));
        troskar::Bookmarks::get_tree().clear();
    }

    static void writeFile(const QString& p, const QByteArray& bytes)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << p.toStdString();
        f.write(bytes);
        f.close();
    }

    troskar::WinTroskar* openWindow() { return MainWindowTest::openWindow(dir.path()); }

    // waits until the current preview shows file
    static bool waitForPreviewOf(const QString& file)
    {
        return orvtest::processUntil(
            [&file]() {
                orv::Preview* p = troskar::ContextPreviews::currentPreview();
                return p && p->file_info().absoluteFilePath() == file;
            },
            10000);
    }

    std::unique_ptr<orv::Orvane> root;
};

// The entries of a menu: texts, "-" for a separator, "title>" for a submenu.
inline QStringList entryTexts(const QMenu& menu)
{
    QStringList out;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator())
            out << QStringLiteral("-");
        else if (a->menu())
            out << a->text() + QLatin1Char('>');
        else
            out << a->text();
    }
    return out;
}

inline QAction* findEntry(const QMenu& menu, const QString& text)
{
    for (QAction* a : menu.actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

inline QMenu* findSubMenu(const QMenu& menu, const QString& title)
{
    QAction* a = findEntry(menu, title);
    return a ? a->menu() : nullptr;
}

#endif
