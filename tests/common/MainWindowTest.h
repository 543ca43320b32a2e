#ifndef ORV_TESTS_MAIN_WINDOW_TEST_H
#define ORV_TESTS_MAIN_WINDOW_TEST_H

#include "gui/WinTroskar.h"

#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XTreeViewFiles.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <QTest>

namespace orvtest {

// The part the main-window fixtures share: a temporary folder, the window node below the
// application node the fixture hands in, opening a shown window, and closing every window at the end.
// Each fixture builds its own configuration in SetUp and calls useApplicationNode.
class MainWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        orv::KernelGUI::kernelGui().setNodeApp(nullptr);
    }

    // makes app the application node and takes the window node below it
    void useApplicationNode(orv::XNode* app)
    {
        orv::KernelGUI::kernelGui().setNodeApp(app);
        nWin = orv::KernelGUI::kernelGui()
                   .getCreateNodeApplication()
                   ->getCreateNode(QStringLiteral("GUI"), QString())
                   ->getCreateNode(QStringLiteral("Window"), QString());
    }

    // a new configuration root in memory, its application node in use. The root is an Orvane, as the
    // program's is: what asks the kernel for it (the thumbnails' cache folder) finds it.
    void useNewConfiguration()
    {
        ASSERT_TRUE(dir.isValid());
        const orv::CreatorNodesOrvTest creator;
        root.reset(orv::XNode::createRoot(QStringLiteral("Orvane"), orv::Orvane::strConfigName, &creator));
        useApplicationNode(root.get());
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // writes a file below the temporary folder, making its folders
    void write(const QString& name, const QByteArray& bytes)
    {
        const QString p = path(name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(p).absolutePath()));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // a main window on the window node, set up on sel, shown, exposed and active
    troskar::WinTroskar* openWindow(const QString& sel, const QSize& size = QSize(900, 500))
    {
        auto* w = new troskar::WinTroskar();
        w->ini(nWin);
        w->setUp(sel);
        w->resize(size);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        return w;
    }

    // selects an entry in the tree and waits until the window took it
    static bool selectAndWait(troskar::WinTroskar* w, const QString& p)
    {
        w->treeView->selectFile(p, false);
        return processUntil([w, p]() { return w->currentFile().absoluteFilePath() == QFileInfo(p).absoluteFilePath(); },
                            10000);
    }

    // Ctrl+Q in w, then the event loop until it ends (exit code 7 when it does not end in 20 s);
    // the exit code
    static int quitWithCtrlQ(QWidget* w)
    {
        QTimer::singleShot(0, w, [w]() { QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier); });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, []() { QCoreApplication::exit(7); });
        guard.start(20000);
        const int code = QApplication::exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return code;
    }

    QTemporaryDir dir;
    std::unique_ptr<orv::XNode> root;
    orv::XNode* nWin = nullptr;
};

} // namespace orvtest

#endif
