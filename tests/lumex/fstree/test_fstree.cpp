#include "common/LogCapture.h"
#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/lumex/FolderTreeModel.h>
#include <orv/lumex/XTreeViewFiles.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <cstdio>
#include <sys/stat.h>

using namespace orv;

namespace {

using orvtest::processUntil;

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Calls a check at every paint of a widget, before the widget paints.
class SeenAt : public QObject
{
public:
    SeenAt(QWidget* w, std::function<void()> check) : widget(w), check(std::move(check))
    {
        widget->installEventFilter(this);
    }
    ~SeenAt() override { widget->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            check();
        return false;
    }

private:
    QWidget* widget;
    std::function<void()> check;
};

// Counts the events the GUI thread delivers to objects of a class, or of a name.
class EventsTo : public QObject
{
public:
    EventsTo(const char* className, const char* objectName)
        : className(className), name(QString::fromLatin1(objectName))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~EventsTo() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* o, QEvent*) override
    {
        if (qstrcmp(o->metaObject()->className(), className) == 0 || o->objectName() == name)
            ++count;
        return false;
    }

    int count = 0;

private:
    const char* className;
    QString name;
};

XNode* headerOf(XNode& n)
{
    const std::vector<XNode*> list = n.children_by_Type(QStringLiteral("Header"));
    return list.empty() ? nullptr : list.front();
}

} // namespace

// A temporary folder with folders "b", "A", "Zed" (holding "inner.txt") and files "a.txt", "C.txt",
// "b.txt", shown as the tree's root once the model has loaded it.
class FsTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = QDir(tmp.path()).canonicalPath();
        QDir dir(root);
        for (const char* d : {"b", "A", "Zed"})
            ASSERT_TRUE(dir.mkdir(QString::fromLatin1(d)));
        for (const char* f : {"a.txt", "C.txt", "b.txt"})
            touch(dir.filePath(QString::fromLatin1(f)));
        touch(QDir(dir.filePath(QStringLiteral("Zed"))).filePath(QStringLiteral("inner.txt")));

        view = std::make_unique<XTreeViewFiles>();
        view->listenerDirectoryLoaded += [this](const QString& path) { loaded << path; };
        view->set_root_path(root);
        ASSERT_TRUE(waitLoaded(root));
    }

    bool waitLoaded(const QString& path)
    {
        return processUntil([this, path] { return loaded.contains(path); });
    }

    QStringList names(const QModelIndex& parent) const
    {
        QStringList out;
        const QAbstractItemModel* m = view->model();
        for (int r = 0; r < m->rowCount(parent); ++r)
            out << m->index(r, 0, parent).data().toString();
        return out;
    }

    QStringList rootNames() const { return names(view->rootIndex()); }

    QString path(const char* name) const { return QDir(root).filePath(QString::fromLatin1(name)); }

    QTemporaryDir tmp;
    QString root;
    QStringList loaded;
    std::unique_ptr<XTreeViewFiles> view;
};

TEST_F(FsTree, FoldersFirstThenNamesWithoutRegardToCase)
{
    EXPECT_FALSE(view->is_root_path());
    EXPECT_EQ(view->rootPath(), root);
    EXPECT_EQ(rootNames(), (QStringList{"A", "b", "Zed", "a.txt", "b.txt", "C.txt"}));
}

// A name with an invisible format character reads as it is in the tree ("rtl\u202Eexe.txt" would
// show as "rtltxt.exe"); the entry's file keeps the name.
TEST_F(FsTree, FormatCharactersOfNamesAreShownWrittenOut)
{
    const QString folder = QDir(root).filePath(QStringLiteral("odd\u200Bnames"));
    ASSERT_TRUE(QDir().mkpath(folder));
    touch(QDir(folder).filePath(QStringLiteral("rtl\u202Eexe.txt")));
    touch(QDir(folder).filePath(QStringLiteral("plain.txt")));
    view->set_root_path(folder);
    ASSERT_TRUE(waitLoaded(folder));
    EXPECT_EQ(rootNames(), (QStringList{QStringLiteral("plain.txt"), QStringLiteral("rtl<U+202E>exe.txt")}));
    const QModelIndex odd = view->model()->index(1, 0, view->rootIndex());
    EXPECT_EQ(view->get_model_Proxy()->fileInfo(odd).fileName(), QStringLiteral("rtl\u202Eexe.txt"));
    view->set_root_path(root);
    ASSERT_TRUE(processUntil([this] { return rootNames().contains(QStringLiteral("odd<U+200B>names")); }));
}

TEST_F(FsTree, ExclusionsApplyAfterInvalidateAndFolderOnlyHidesFiles)
{
    FileInfoSet excluded{QFileInfo(path("Zed")), QFileInfo(path("b.txt"))};
    view->set_filter(excluded);
    EXPECT_EQ(rootNames().size(), 6);
    view->invalidateModel();
    EXPECT_EQ(rootNames(), (QStringList{"A", "b", "a.txt", "C.txt"}));

    view->remove_filter();
    view->invalidateModel();
    EXPECT_EQ(rootNames().size(), 6);

    view->setDirOnly(true);
    view->invalidateModel();
    EXPECT_TRUE(view->isDirOnly());
    EXPECT_EQ(rootNames(), (QStringList{"A", "b", "Zed"}));
}

TEST_F(FsTree, DefaultExclusionsAreTheKernelFolders)
{
    const FileInfoSet defaults = XTreeViewFiles::defaultExclusions();
    EXPECT_EQ(defaults.size(), 4u);
    for (const char* p : {"/proc", "/sys", "/dev", "/run"})
        EXPECT_EQ(defaults.count(QFileInfo(QString::fromLatin1(p))), 1u) << p;
    EXPECT_EQ(view->get_model_Proxy()->filter().size(), 4u);

    // the whole file system: "/" is the one top entry and /proc does not show below it
    XTreeViewFiles whole;
    QStringList loadedWhole;
    whole.listenerDirectoryLoaded += [&loadedWhole](const QString& p) { loadedWhole << p; };
    ASSERT_TRUE(processUntil([&loadedWhole] { return loadedWhole.contains(QStringLiteral("/")); }));
    const QAbstractItemModel* m = whole.model();
    ASSERT_EQ(m->rowCount(), 1);
    const QModelIndex slash = m->index(0, 0);
    EXPECT_EQ(whole.fileFromModelIndex(slash).absoluteFilePath(), QStringLiteral("/"));
    bool sawProc = false;
    bool sawUsr = false;
    for (int r = 0; r < m->rowCount(slash); ++r) {
        const QString n = m->index(r, 0, slash).data().toString();
        sawProc = sawProc || n == QLatin1String("proc");
        sawUsr = sawUsr || n == QLatin1String("usr");
    }
    EXPECT_FALSE(sawProc);
    EXPECT_TRUE(sawUsr);
}

TEST_F(FsTree, SelectingReportsTheFileAndFolderOnlySelectsItsFolder)
{
    QFileInfo selected;
    view->listenerSelectedFile += [&selected](const QFileInfo& f) { selected = f; };

    view->selectFile(path("C.txt"), false);
    EXPECT_EQ(selected.absoluteFilePath(), path("C.txt"));
    EXPECT_EQ(view->selectedFile().absoluteFilePath(), path("C.txt"));

    view->setDirOnly(true);
    view->invalidateModel();
    view->selectFile(QDir(path("Zed")).filePath(QStringLiteral("inner.txt")), false);
    EXPECT_EQ(view->selectedFile().absoluteFilePath(), path("Zed"));
    EXPECT_FALSE(view->isExpanded(view->indexFromDir(path("Zed"))));

    // openDir expands the folder and selects nothing new
    view->openDir(path("A"));
    EXPECT_TRUE(view->isExpanded(view->indexFromDir(path("A"))));
    EXPECT_EQ(view->selectedFile().absoluteFilePath(), path("Zed"));
}

TEST_F(FsTree, BadPathsAreLoggedAndChangeNothing)
{
    LogCapture log;
    view->selectFile(path("C.txt"), false);
    view->selectFile(QString(), false);
    view->selectFile(path("missing"), false);
    view->async_scrollToPath(QString(), 0);
    EXPECT_EQ(view->selectedFile().absoluteFilePath(), path("C.txt"));
    EXPECT_FALSE(view->isValidPath(QString()));
    EXPECT_TRUE(view->isValidPath(path("A")));
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("XTreeViewFiles::openDir_sel_File, strFile <> empty")), nullptr);
    EXPECT_TRUE(log.anyContains(lines, QStringLiteral("missing>>> does not exist!")));
    EXPECT_NE(log.find(lines, QStringLiteral("XTreeViewFiles::async_scrollToPath, dir == ''")), nullptr);
}

TEST_F(FsTree, HeaderStateRoundTripThroughANode)
{
    XNode node;
    view->showHeaderDetails(true);
    EXPECT_TRUE(view->isShowHeaderDetails());
    QHeaderView* h = view->header();
    EXPECT_FALSE(h->isSectionHidden(1));
    EXPECT_TRUE(h->isSectionHidden(2));
    EXPECT_FALSE(h->isSectionHidden(3));
    h->resizeSection(0, 321);
    h->moveSection(3, 1);
    view->saveStates(&node);
    XNode* header = headerOf(node);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->hasAttribute(QStringLiteral("headerState")));

    XTreeViewFiles other;
    EXPECT_EQ(other.header()->sectionSize(0) == 321, false);
    other.restoreStates(&node);
    EXPECT_EQ(other.header()->sectionSize(0), 321);
    EXPECT_EQ(other.header()->visualIndex(3), 1);
    EXPECT_TRUE(other.header()->isSectionHidden(2));

    // a node without the child gets an empty one and leaves the header alone
    XNode empty;
    XTreeViewFiles third;
    const QByteArray before = third.header()->saveState();
    third.restoreStates(&empty);
    ASSERT_NE(headerOf(empty), nullptr);
    EXPECT_FALSE(headerOf(empty)->hasAttribute(QStringLiteral("headerState")));
    EXPECT_EQ(third.header()->saveState(), before);
}

TEST_F(FsTree, SortingByAnotherColumnLogsAndFallsBack)
{
    LogCapture log;
    view->sortByColumn(1, Qt::AscendingOrder);
    const auto lines = log.lines();
    EXPECT_NE(log.find(lines, QStringLiteral("ProxyView_FS_Model::lessThan - WHAT ? - should not be here !")), nullptr);
    EXPECT_EQ(rootNames().size(), 6);
}

TEST_F(FsTree, MouseClicksReachTheFileListeners)
{
    view->resize(400, 300);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    const QModelIndex cIndex = view->indexFromDir(path("C.txt"));
    ASSERT_TRUE(cIndex.isValid());
    const QPoint at = view->visualRect(cIndex).center();

    QFileInfo clicked, doubleClicked, context;
    view->listenerClickedFile += [&clicked](const QFileInfo& f) { clicked = f; };
    view->listenerDoubleClickedFile += [&doubleClicked](const QFileInfo& f) { doubleClicked = f; };
    view->listenerContextMenuFile += [&context](const QFileInfo& f) { context = f; };

    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(clicked.absoluteFilePath(), path("C.txt"));
    // a middle click behaves like a double click
    QTest::mouseClick(view->viewport(), Qt::MiddleButton, Qt::NoModifier, at);
    EXPECT_EQ(doubleClicked.absoluteFilePath(), path("C.txt"));
    // a right click reports the entry of the last press
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_EQ(context.absoluteFilePath(), path("C.txt"));
}

TEST_F(FsTree, WholeFileSystemRootReportsSlashLaterAndNotAfterTheViewIsGone)
{
    QStringList changed;
    view->listenerRootPathChanged += [&changed](const QString& p) { changed << p; };
    view->set_root_path(QStringLiteral("/"));
    EXPECT_TRUE(view->is_root_path());
    EXPECT_FALSE(view->rootIndex().isValid());
    EXPECT_FALSE(changed.contains(QStringLiteral("/")));
    EXPECT_TRUE(processUntil([&changed] { return changed.contains(QStringLiteral("/")); }));

    // the deferred step is bound to the view: a view deleted first drops it; a view that asked just
    // after it and stays tells when the step would have come
    auto* doomed = new XTreeViewFiles();
    int calls = 0;
    doomed->listenerRootPathChanged += [&calls](const QString&) { ++calls; };
    doomed->set_root_path(QString());
    XTreeViewFiles witness;
    bool witnessed = false;
    witness.listenerRootPathChanged += [&witnessed](const QString&) { witnessed = true; };
    witness.set_root_path(QString());
    delete doomed;
    EXPECT_TRUE(processUntil([&witnessed] { return witnessed; }));
    EXPECT_EQ(calls, 0);
}

// Only the folders the tree shows are watched; a change there is listed again, a collapsed folder
// is neither watched nor kept: what changed while it was closed shows when it opens again.
TEST_F(FsTree, ShownFoldersAreWatchedAndCollapsingDropsTheWatch)
{
    view->show(); // a hidden tree lays out (and lists) nothing
    const auto* watcher = view->findChild<QFileSystemWatcher*>(QStringLiteral("orv.folderWatcher"));
    ASSERT_NE(watcher, nullptr);
    EXPECT_TRUE(watcher->directories().contains(root));

    touch(path("new.txt"));
    EXPECT_TRUE(processUntil([this] { return rootNames().contains(QStringLiteral("new.txt")); }));

    const QString zed = path("Zed");
    view->expand(view->indexFromDir(zed));
    ASSERT_TRUE(waitLoaded(zed));
    EXPECT_TRUE(watcher->directories().contains(zed));
    EXPECT_EQ(names(view->indexFromDir(zed)), QStringList{"inner.txt"});

    view->collapse(view->indexFromDir(zed));
    EXPECT_FALSE(watcher->directories().contains(zed));
    EXPECT_TRUE(watcher->directories().contains(root));
    QFileSystemModel* fs = view->get_model_FS();
    EXPECT_TRUE(fs->canFetchMore(fs->index(zed))) << "a collapsed folder stays listed";

    touch(QDir(zed).filePath(QStringLiteral("later.txt")));
    loaded.clear();
    view->expand(view->indexFromDir(zed));
    EXPECT_TRUE(processUntil([&] { return names(view->indexFromDir(zed)).contains(QStringLiteral("later.txt")); }));
    EXPECT_TRUE(watcher->directories().contains(zed));
}

// A busy folder is listed again and again: its "loaded" reports reach the listeners once at once and
// once more when the interval ends, however many arrived in between.
TEST_F(FsTree, LoadedReportsOfOneFolderAreCoalesced)
{
    const QString a = path("A");
    const QString zed = path("Zed");
    for (int i = 0; i < 20; ++i) {
        emit view->get_model_FS()->directoryLoaded(a);
        emit view->get_model_FS()->directoryLoaded(zed);
    }
    EXPECT_EQ(loaded.count(a), 1);
    EXPECT_EQ(loaded.count(zed), 1);
    EXPECT_TRUE(processUntil([this, a, zed] { return loaded.count(a) == 2 && loaded.count(zed) == 2; }));
    EXPECT_EQ(loaded.count(a), 2);
    EXPECT_EQ(loaded.count(zed), 2);
}

// A busy folder: files come and go while it is shown. The tree follows with the difference of the
// folder's names and never lists the whole folder again (a listing looks at every entry); hidden
// names stay out while hidden files are off.
TEST_F(FsTree, BusyFolderIsFollowedByItsDifferencesWithoutListingItAgain)
{
    view->show();
    view->set_hidden_files(false);
    QFileSystemModel* fs = view->get_model_FS();
    int listings = 0;
    QObject::connect(fs, &QFileSystemModel::directoryLoaded, view.get(),
                     [&](const QString& p) { listings += p == root; });
    processUntil([] { return false; }, 200);
    listings = 0;

    int step = 0;
    QTimer writer;
    writer.setInterval(20);
    QObject::connect(&writer, &QTimer::timeout, [&] {
        ++step;
        touch(QDir(root).filePath(QStringLiteral("n%1.log").arg(step)));
        if (step > 5)
            QFile::remove(QDir(root).filePath(QStringLiteral("n%1.log").arg(step - 5)));
    });
    writer.start();
    ASSERT_TRUE(processUntil([&step] { return step >= 50; }));
    writer.stop();
    touch(path(".hidden"));
    ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("made")));
    ASSERT_TRUE(QFile::remove(path("b.txt")));

    QStringList expected = QDir(root).entryList(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    expected.sort();
    const auto shown = [this] {
        QStringList n = rootNames();
        n.sort();
        return n;
    };
    EXPECT_TRUE(processUntil([&] { return shown() == expected; })) << shown().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(shown(), expected);
    EXPECT_FALSE(shown().contains(QStringLiteral(".hidden")));
    EXPECT_EQ(listings, 0) << "the busy folder was listed again in full";
}

// Names that are not ASCII, or not even UTF-8, are found on disk by the look at a changed folder:
// a new file adds its row and no other row goes or comes.
TEST_F(FsTree, ALookAtAChangedFolderKeepsTheRowsOfNamesOfAnyKind)
{
    view->show();
    const QByteArray dir = QFile::encodeName(root) + '/';
    const std::vector<QByteArray> made = {"caf\xc3\xa9.txt",
                                          "CAF\xc3\x89.txt",
                                          "\xe6\x97\xa5\xe6\x9c\xac.txt",
                                          "\xf0\x9f\x98\x80.txt",
                                          "bad\xff.txt",
                                          "\xc3\x9c"
                                          "ber"};
    for (const QByteArray& name : made) {
        if (name.endsWith(".txt")) {
            QFile f;
            ASSERT_TRUE(f.open(::fopen((dir + name).constData(), "w"), QIODevice::WriteOnly, QFile::AutoCloseHandle));
        } else {
            ASSERT_EQ(::mkdir((dir + name).constData(), 0700), 0);
        }
    }
    const int all = 6 + static_cast<int>(made.size());
    ASSERT_TRUE(processUntil([&] { return rootNames().size() == all; })) << rootNames().join(' ').toStdString();
    processUntil([] { return false; }, 300);
    QFileSystemModel* fs = view->get_model_FS();
    int inserted = 0;
    int removed = 0;
    QObject::connect(fs, &QFileSystemModel::rowsInserted, view.get(),
                     [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    QObject::connect(fs, &QFileSystemModel::rowsRemoved, view.get(),
                     [&](const QModelIndex&, int first, int last) { removed += last - first + 1; });

    touch(path("new.txt"));
    ASSERT_TRUE(processUntil([this] { return rootNames().contains(QStringLiteral("new.txt")); }));
    processUntil([] { return false; }, 300);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(rootNames().size(), all + 1);
}

// A selected folder in sight near the bottom stays in sight when the tree gets shorter (a row of
// the search form opening below it).
TEST_F(FsTree, SelectionInSightStaysInSightWhenTheTreeShrinks)
{
    QDir dir(root);
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(dir.mkdir(QStringLiteral("many%1").arg(i, 2, 10, QLatin1Char('0'))));
    view->resize(300, 600);
    view->show();
    ASSERT_TRUE(processUntil([this] { return rootNames().size() == 66; }));
    const QString target = path("many30");
    view->selectFile(target, false);
    ASSERT_TRUE(processUntil([this, target] { return view->selectedFile().absoluteFilePath() == target; }));
    view->scrollTo(view->selected_ModelIndex(), QAbstractItemView::PositionAtBottom);
    QCoreApplication::processEvents();
    const auto inSight = [this] {
        return view->viewport()->rect().contains(view->visualRect(view->selected_ModelIndex()));
    };
    ASSERT_TRUE(inSight());
    view->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(inSight());
}

// A folder selected by the program (the history, a path typed) takes the keyboard's current row
// with it: rows that come and go in a busy folder where the current row was left do not move the
// view there, and the selection stays in sight. In sight whenever the user could see the view: at
// every paint, and after every change of the rows and every scroll (the next paint shows it), so
// the check does not depend on when the events come.
TEST_F(FsTree, BusyFolderElsewhereDoesNotMoveTheViewFromTheSelection)
{
    QDir dir(root);
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(dir.mkdir(QStringLiteral("many%1").arg(i, 2, 10, QLatin1Char('0'))));
    const QString busy = path("A");
    for (int i = 0; i < 5; ++i)
        touch(QDir(busy).filePath(QStringLiteral("n%1.log").arg(i)));
    view->resize(300, 300);
    view->show();
    ASSERT_TRUE(processUntil([this] { return rootNames().size() == 66; }));
    // the user had clicked a file in the busy folder
    view->selectFile(QDir(busy).filePath(QStringLiteral("n0.log")), true);
    ASSERT_TRUE(processUntil([this] { return view->selectedFile().fileName() == QLatin1String("n0.log"); }));
    // (a click leaves the keyboard's current row there)
    const QModelIndex clicked = view->selected_ModelIndex();
    view->selectionModel()->setCurrentIndex(clicked, QItemSelectionModel::NoUpdate);
    ASSERT_EQ(view->currentIndex(), clicked);

    // then the program selects a folder far below
    const QString target = path("many50");
    view->selectFile(target, false);
    ASSERT_TRUE(processUntil([this, target] { return view->selectedFile().absoluteFilePath() == target; }));
    const auto inSight = [this] {
        return view->viewport()->rect().contains(view->visualRect(view->selected_ModelIndex()));
    };
    ASSERT_TRUE(processUntil(inSight));

    // from here on: the moments the user could see, and the first one with the selection out of sight
    QString left;
    const auto look = [&](const char* moment) {
        if (left.isEmpty() && !inSight())
            left = QString::fromLatin1(moment);
    };
    SeenAt seen(view->viewport(), [&] { look("at a paint"); });
    const QAbstractItemModel* model = view->model();
    std::vector<QMetaObject::Connection> links{
        QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] { look("after rows came"); }),
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, [&] { look("after rows went"); }),
        QObject::connect(model, &QAbstractItemModel::layoutChanged, [&] { look("after the rows were sorted"); }),
        QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, [&] { look("after a scroll"); })};

    // the busy folder's files come and go
    int step = 0;
    QTimer writer;
    writer.setInterval(20);
    QObject::connect(&writer, &QTimer::timeout, [&] {
        QFile::remove(QDir(busy).filePath(QStringLiteral("n%1.log").arg(step)));
        touch(QDir(busy).filePath(QStringLiteral("n%1.log").arg(step + 5)));
        ++step;
    });
    writer.start();
    processUntil(
        [&] {
            look("between events");
            return step >= 40;
        },
        30000);
    writer.stop();
    // until the tree shows the busy folder as it is now, and a paint after that
    QStringList now = QDir(busy).entryList(QDir::Files);
    now.sort();
    const auto shownNow = [&] {
        QStringList n = names(view->indexFromDir(busy));
        n.sort();
        return n;
    };
    EXPECT_TRUE(processUntil([&] { return shownNow() == now; }, 30000)) << shownNow().join(' ').toStdString();
    bool painted = false;
    SeenAt last(view->viewport(), [&painted] { painted = true; });
    view->viewport()->update();
    EXPECT_TRUE(processUntil([&painted] { return painted; }, 10000));
    for (const QMetaObject::Connection& link : links)
        QObject::disconnect(link);
    EXPECT_TRUE(left.isEmpty()) << "the view left the selection " << left.toStdString();
    EXPECT_TRUE(inSight());
    EXPECT_EQ(view->selectedFile().absoluteFilePath(), target);
}

// A selected file that another program deletes leaves the selection empty: single selection
// would select the next row in its place, and the preview would follow it there.
TEST_F(FsTree, DeletedSelectedFileSelectsNoNeighbour)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        touch(path(name));
    view->resize(300, 300);
    view->show();
    ASSERT_TRUE(processUntil([this] { return rootNames().contains(QStringLiteral("c.txt")); }));
    view->selectFile(path("b.txt"), true);
    ASSERT_TRUE(processUntil([this] { return view->selectedFile().fileName() == QLatin1String("b.txt"); }));
    ASSERT_EQ(view->currentIndex(), view->selected_ModelIndex());
    QStringList fired;
    view->listenerSelectedFile += [&fired](const QFileInfo& info) { fired << info.fileName(); };

    ASSERT_TRUE(QFile::remove(path("b.txt")));
    // the row goes, and the selection with it, in one step
    ASSERT_TRUE(processUntil([this] { return !rootNames().contains(QStringLiteral("b.txt")); }, 10000));
    EXPECT_TRUE(fired.isEmpty()) << fired.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(view->selected_ModelIndex().isValid()) << view->selectedFile().fileName().toStdString();
}

// A shown folder replaced by another under its name: removed and another moved in, or moved away
// and another made. The tree shows what the folder holds now (its row opened again if it went),
// however the tree saw the change: here it has seen the old folder go before the new one comes.
TEST_F(FsTree, FolderReplacedUnderItsNameShowsWhatItHoldsNow)
{
    struct Case
    {
        const char* name;
        std::function<bool(const QString& zed)> away;
    };
    const Case cases[] = {
        {"removed", [](const QString& zed) { return QDir(zed).removeRecursively(); }},
        {"moved away", [](const QString& zed) { return QDir().rename(zed, zed + QStringLiteral(".old")); }},
    };
    view->show();
    const auto* watcher = view->findChild<QFileSystemWatcher*>(QStringLiteral("orv.folderWatcher"));
    ASSERT_NE(watcher, nullptr);
    const QString zed = path("Zed");
    const QStringList made{"g1", "g2", "g3"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(zed).removeRecursively();
        QDir(zed + QStringLiteral(".old")).removeRecursively();
        ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("Zed.tmp")));
        for (const char* f : {"f1", "f2", "f3", "f4", "f5"})
            touch(QDir(root).filePath(QStringLiteral("Zed.tmp/") + QString::fromLatin1(f)));
        ASSERT_TRUE(QDir().rename(path("Zed.tmp"), zed));
        ASSERT_TRUE(processUntil([&] {
            const QModelIndex i = view->indexFromDir(zed);
            if (i.isValid() && !view->isExpanded(i))
                view->expand(i);
            return names(view->indexFromDir(zed)).size() == 5 && watcher->directories().contains(zed);
        }));

        ASSERT_TRUE(c.away(zed));
        // the tree has seen the old folder go (its watch dropped) before the new one comes
        processUntil([&] { return !watcher->directories().contains(zed); }, 5000);
        ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("Zed.new")));
        for (const QString& f : made)
            touch(QDir(root).filePath(QStringLiteral("Zed.new/") + f));
        ASSERT_TRUE(QDir().rename(path("Zed.new"), zed));

        const auto shown = [&] {
            const QModelIndex i = view->indexFromDir(zed);
            if (i.isValid() && !view->isExpanded(i))
                view->expand(i);
            QStringList n = names(view->indexFromDir(zed));
            n.sort();
            return n;
        };
        EXPECT_TRUE(processUntil([&] { return shown() == made; }, 20000)) << shown().join(' ').toStdString();
        // and it is watched: a change in it shows
        touch(QDir(zed).filePath(QStringLiteral("g4")));
        EXPECT_TRUE(processUntil([&] { return shown().contains(QStringLiteral("g4")); }, 20000))
            << shown().join(' ').toStdString();
    }
}

namespace {

// Counts the times the tree lays all its rows out.
class CountingTree : public XTreeViewFiles
{
public:
    void doItemsLayout() override
    {
        ++layouts;
        XTreeViewFiles::doItemsLayout();
    }
    int layouts = 0;
};

} // namespace

// A large folder opened above the selection: its rows come in a few batches from the model's
// thread. Each batch is sorted in at once (not one insertion per place it lands at) and laid out
// once, however many places its names land at; every row arrives, sorted; the selection below it
// stays in sight at every paint.
TEST(FsTreeLarge, FolderListedInBatchesIsLaidOutOncePerBatchAndKeepsTheSelectionInSight)
{
    constexpr int kFiles = 3000;
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = QDir(tmp.path()).canonicalPath();
    QDir dir(root);
    for (const char* d : {"big", "zz"})
        ASSERT_TRUE(dir.mkdir(QString::fromLatin1(d)));
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(dir.mkdir(QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0'))));
    const QString big = dir.filePath(QStringLiteral("big"));
    for (int i = 0; i < kFiles; ++i)
        touch(QDir(big).filePath(QStringLiteral("f%1.txt").arg(i, 5, 10, QLatin1Char('0'))));

    CountingTree view;
    QStringList loaded;
    view.listenerDirectoryLoaded += [&loaded](const QString& path) { loaded << path; };
    view.set_root_path(root);
    view.resize(300, 400);
    view.show();
    ASSERT_TRUE(processUntil([&] { return loaded.contains(root); }));
    const QString target = dir.filePath(QStringLiteral("zz"));
    view.selectFile(target, false);
    ASSERT_TRUE(processUntil([&] { return view.selectedFile().absoluteFilePath() == target; }));
    const auto inSight = [&view] {
        return view.viewport()->rect().contains(view.visualRect(view.selected_ModelIndex()));
    };
    ASSERT_TRUE(processUntil(inSight));

    QString left;
    SeenAt seen(view.viewport(), [&] {
        if (left.isEmpty() && !inSight())
            left = QStringLiteral("at a paint");
    });
    const QModelIndex sourceBig = view.get_model_FS()->index(big);
    int batches = 0;
    int inserts = 0;
    const auto countBatch = QObject::connect(view.get_model_FS(), &QAbstractItemModel::rowsInserted,
                                             [&](const QModelIndex& parent) { batches += parent == sourceBig; });
    const auto countInsert =
        QObject::connect(view.model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex& parent) {
            inserts += view.get_model_Proxy()->mapToSource(parent) == sourceBig;
        });
    view.layouts = 0;
    view.expand(view.indexFromDir(big));
    const auto rows = [&] { return view.model()->rowCount(view.indexFromDir(big)); };
    EXPECT_TRUE(processUntil([&] { return rows() == kFiles && loaded.contains(big); }, 60000)) << rows();
    processUntil([] { return false; }, 200);
    QObject::disconnect(countBatch);
    QObject::disconnect(countInsert);

    EXPECT_TRUE(left.isEmpty()) << "the view left the selection " << left.toStdString();
    EXPECT_TRUE(inSight());
    ASSERT_GE(batches, 1);
    EXPECT_LE(inserts, batches) << "rows of one batch inserted at " << inserts << " places";
    EXPECT_LE(view.layouts, 3 * batches + 6) << batches << " batches";
    const QModelIndex parent = view.indexFromDir(big);
    QStringList shown;
    for (int r = 0; r < rows(); ++r)
        shown << view.model()->index(r, 0, parent).data().toString();
    QStringList sorted = shown;
    sorted.sort();
    EXPECT_EQ(shown, sorted);
    EXPECT_EQ(shown.front(), QStringLiteral("f00000.txt"));
    EXPECT_EQ(shown.size(), kFiles);

    // Then files go and come: a tenth of them, scattered over the folder, and more new ones than
    // a handful. The tree follows with rows taken out in one removal and added in pieces, work in
    // step with the change: the folder is not listed again, nor its rows removed one at a time.
    int listings = 0;
    QObject::connect(view.get_model_FS(), &QFileSystemModel::directoryLoaded, &view,
                     [&](const QString& p) { listings += p == big; });
    int removals = 0;
    QObject::connect(view.model(), &QAbstractItemModel::rowsRemoved, &view,
                     [&](const QModelIndex& p) { removals += view.get_model_Proxy()->mapToSource(p) == sourceBig; });
    for (int i = 0; i < kFiles; i += 10)
        ASSERT_TRUE(QFile::remove(QDir(big).filePath(QStringLiteral("f%1.txt").arg(i, 5, 10, QLatin1Char('0')))));
    for (int i = 0; i < 400; ++i)
        touch(QDir(big).filePath(QStringLiteral("n%1.txt").arg(i, 3, 10, QLatin1Char('0'))));
    const QStringList onDisk = QDir(big).entryList(QDir::Files, QDir::Name);
    const auto shownNow = [&] {
        QStringList out;
        const QModelIndex at = view.indexFromDir(big);
        for (int r = 0; r < view.model()->rowCount(at); ++r)
            out << view.model()->index(r, 0, at).data().toString();
        return out;
    };
    EXPECT_TRUE(processUntil([&] { return shownNow() == onDisk; }, 60000)) << shownNow().size() << " rows";
    EXPECT_EQ(shownNow(), onDisk);
    EXPECT_EQ(listings, 0) << "the folder was listed again in full";
    EXPECT_LE(removals, 4) << "rows removed one at a time";
    EXPECT_TRUE(inSight());
}

namespace {

// The tree's file system model, counting the rows asked for and the data read.
class CountingFsModel : public FolderTreeModel
{
public:
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        ++calls;
        return FolderTreeModel::index(row, column, parent);
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        ++calls;
        return FolderTreeModel::data(index, role);
    }
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override
    {
        ++childrenAsked;
        return FolderTreeModel::hasChildren(parent);
    }
    mutable long long calls = 0;
    mutable long long childrenAsked = 0;
};

// The tree's model and proxy as the tree sets them up, listing folder; the folders the model
// reports loaded are added to loaded.
QModelIndex listThroughProxy(CountingFsModel& fs, ProxyView_FS_Model& proxy, const QString& folder, QStringList& loaded)
{
    fs.setOption(QFileSystemModel::DontWatchForChanges, true);
    fs.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    proxy.setSourceModel(&fs);
    proxy.sort(0, Qt::DescendingOrder);
    QObject::connect(&fs, &QFileSystemModel::directoryLoaded, [&loaded](const QString& path) { loaded << path; });
    return fs.setRootPath(folder);
}

} // namespace

// A large folder filling the proxy: every row arrives, sorted, each batch of the model is told in
// one insert and at most one change of the layout, and the proxy asks the model about each row a
// few times, not about the whole folder per batch or per comparison.
TEST(FsTreeLarge, ProxyAsksTheModelAboutEachRowAFewTimesWhileAFolderFills)
{
    constexpr int kFiles = 6000;
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString big = QDir(tmp.path()).canonicalPath();
    for (int i = 0; i < kFiles; ++i)
        touch(QDir(big).filePath(QStringLiteral("F%1.txt").arg((i * 7919) % kFiles, 5, 10, QLatin1Char('0'))));

    CountingFsModel fs;
    ProxyView_FS_Model proxy;
    QStringList loaded;
    const QModelIndex sourceBig = listThroughProxy(fs, proxy, big, loaded);
    const QModelIndex parent = proxy.mapFromSource(sourceBig);
    ASSERT_TRUE(parent.isValid());
    int batches = 0;
    int inserts = 0;
    int layouts = 0;
    QObject::connect(&fs, &QAbstractItemModel::rowsInserted, [&](const QModelIndex& p) { batches += p == sourceBig; });
    QObject::connect(&proxy, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
    QObject::connect(&proxy, &QAbstractItemModel::layoutChanged, [&] { ++layouts; });
    proxy.rowCount(parent);
    fs.calls = 0;
    const auto rows = [&] { return proxy.rowCount(proxy.mapFromSource(sourceBig)); };
    EXPECT_TRUE(processUntil([&] { return rows() == kFiles && loaded.contains(big); }, 60000)) << rows();
    processUntil([] { return false; }, 200);

    EXPECT_LE(fs.calls, 6LL * kFiles) << batches << " batches";
    ASSERT_GE(batches, 1);
    // a batch is shown in pieces of at most ROWS_PER_TURN rows
    const int pieces = batches + kFiles / ProxyView_FS_Model::ROWS_PER_TURN;
    EXPECT_LE(inserts, pieces);
    EXPECT_LE(layouts, pieces);
    const QModelIndex shownBig = proxy.mapFromSource(sourceBig);
    for (int r = 0; r < rows(); ++r)
        ASSERT_EQ(proxy.index(r, 0, shownBig).data().toString(),
                  QStringLiteral("F%1.txt").arg(r, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(rows(), kFiles);
}

// A view lays out every row of a large folder: whether a row has children is asked of the model
// for its folders only (a file's kind is known from its row's key).
TEST(FsTreeLarge, LayoutAsksTheModelAboutChildrenOfFoldersOnly)
{
    constexpr int kFiles = 2000;
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString big = QDir(tmp.path()).canonicalPath();
    for (const char* d : {"d1", "d2", "d3"})
        ASSERT_TRUE(QDir(big).mkdir(QString::fromLatin1(d)));
    for (int i = 0; i < kFiles; ++i)
        touch(QDir(big).filePath(QStringLiteral("f%1").arg(i, 5, 10, QLatin1Char('0'))));

    CountingFsModel fs;
    ProxyView_FS_Model proxy;
    QStringList loaded;
    const QModelIndex sourceBig = listThroughProxy(fs, proxy, big, loaded);
    QTreeView view;
    view.setModel(&proxy);
    view.setRootIndex(proxy.mapFromSource(sourceBig));
    view.resize(300, 400);
    const auto rows = [&] { return proxy.rowCount(proxy.mapFromSource(sourceBig)); };
    ASSERT_TRUE(processUntil([&] { return rows() == kFiles + 3 && loaded.contains(big); }, 60000)) << rows();

    fs.childrenAsked = 0;
    view.doItemsLayout();
    EXPECT_LE(fs.childrenAsked, 3 + 2);
    const QModelIndex root = view.rootIndex();
    EXPECT_TRUE(proxy.hasChildren(proxy.index(0, 0, root))) << proxy.index(0, 0, root).data().toString().toStdString();
    EXPECT_FALSE(proxy.hasChildren(proxy.index(3, 0, root))) << proxy.index(3, 0, root).data().toString().toStdString();
}

// A folder of many entries, listed by the tree's model: its lister thread sends them in a batch or
// two; the model takes them in pieces of at most ENTRIES_PER_TURN rows, one piece per event-loop
// turn (a 0 ms timer runs between two pieces), every row arrives, and the folder is reported
// loaded after its last row. Listed again, entries gone from the folder go from the model and new
// ones come. A model destroyed while pieces wait takes none of them with it.
TEST(FsTreeLarge, ListerBatchesComeInPiecesWithTheEventLoopTurningBetween)
{
    constexpr int kFiles = 10000;
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString parentPath = QDir(tmp.path()).canonicalPath();
    ASSERT_TRUE(QDir(parentPath).mkdir(QStringLiteral("big")));
    const QString big = parentPath + QStringLiteral("/big");
    const auto name = [](int i) { return QStringLiteral("e%1").arg(i, 5, 10, QLatin1Char('0')); };
    for (int i = 0; i < kFiles; ++i)
        touch(QDir(big).filePath(name(i)));

    auto fs = std::make_unique<FolderTreeModel>();
    EXPECT_TRUE(fs->takesEntriesInPieces());
    fs->setOption(QFileSystemModel::DontWatchForChanges, true);
    fs->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    int ticks = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start();
    struct Insert
    {
        int rows;
        int ticks;
    };
    std::vector<Insert> inserts;
    std::vector<int> rowsAtLoaded;
    int insertsAfterLoaded = 0;
    const QModelIndex sourceBig = fs->setRootPath(big);
    QObject::connect(fs.get(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex& p, int first, int last) {
        if (p != sourceBig)
            return;
        inserts.push_back({last - first + 1, ticks});
        insertsAfterLoaded += rowsAtLoaded.empty() ? 0 : 1;
    });
    QObject::connect(fs.get(), &QFileSystemModel::directoryLoaded, [&](const QString& path) {
        if (path == big)
            rowsAtLoaded.push_back(fs->rowCount(sourceBig));
    });
    EXPECT_TRUE(processUntil([&] { return !rowsAtLoaded.empty(); }, 60000));
    processUntil([] { return false; }, 100);

    ASSERT_FALSE(inserts.empty());
    int total = 0;
    int largest = 0;
    for (const Insert& i : inserts) {
        total += i.rows;
        largest = std::max(largest, i.rows);
    }
    EXPECT_EQ(total, kFiles);
    EXPECT_EQ(fs->rowCount(sourceBig), kFiles);
    ASSERT_EQ(rowsAtLoaded.size(), 1u);
    EXPECT_EQ(rowsAtLoaded.front(), kFiles) << "the folder reported loaded before its last row";
    EXPECT_EQ(insertsAfterLoaded, 0);
    ASSERT_LE(largest, FolderTreeModel::ENTRIES_PER_TURN) << inserts.size() << " inserts";
    for (size_t k = 1; k < inserts.size(); ++k)
        EXPECT_GT(inserts[k].ticks, inserts[k - 1].ticks)
            << "no event-loop turn between insert " << k - 1 << " and " << k;

    // listed again (the root moved away and back) after two entries went and one came
    for (int i : {7, kFiles - 1})
        ASSERT_TRUE(QFile::remove(QDir(big).filePath(name(i))));
    touch(QDir(big).filePath(QStringLiteral("new")));
    fs->setRootPath(parentPath);
    fs->setRootPath(big);
    EXPECT_TRUE(processUntil([&] { return rowsAtLoaded.size() == 2; }, 60000));
    QStringList names;
    for (int r = 0; r < fs->rowCount(sourceBig); ++r)
        names << fs->fileName(fs->index(r, 0, sourceBig));
    EXPECT_EQ(names.size(), kFiles - 1);
    EXPECT_FALSE(names.contains(name(7)));
    EXPECT_FALSE(names.contains(name(kFiles - 1)));
    EXPECT_TRUE(names.contains(QStringLiteral("new")));
    EXPECT_TRUE(names.contains(name(8)));

    // again, the model destroyed while pieces of a batch wait
    EventsTo toQueue("orv::FolderListerQueue", "orv.folderListerTurn");
    fs = std::make_unique<FolderTreeModel>();
    fs->setOption(QFileSystemModel::DontWatchForChanges, true);
    const QModelIndex again = fs->setRootPath(big);
    const auto partly = [&] {
        const int rows = fs->rowCount(again);
        return rows >= FolderTreeModel::ENTRIES_PER_TURN && rows < kFiles - 1;
    };
    // one pass of the event loop at a time: a pass hands over a piece or two, not the whole batch
    const QDeadlineTimer until(60000);
    while (!partly() && !until.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    ASSERT_TRUE(partly()) << fs->rowCount(again);
    EXPECT_GT(toQueue.count, 0) << "nothing seen of the queue while it worked";
    fs.reset();
    const int atReset = toQueue.count;
    // a turn of the event loop: a queue still there would take its next turn in it
    bool turned = false;
    QTimer::singleShot(0, [&turned] { turned = true; });
    EXPECT_TRUE(processUntil([&turned] { return turned; }));
    EXPECT_EQ(toQueue.count, atReset) << "the queue outlived its model";
}

// Entries removed in one batch: every persistent index of an entry that stays (the view's current
// and expanded rows, the proxy's folders) follows it to its new row, the removed ones' go invalid.
TEST(FsTreeLarge, PersistentIndexesFollowTheirEntriesThroughABatchRemoval)
{
    constexpr int kFiles = 20;
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = QDir(tmp.path()).canonicalPath();
    for (int i = 0; i < kFiles; ++i)
        touch(QDir(folder).filePath(QStringLiteral("e%1").arg(i, 2, 10, QLatin1Char('0'))));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("sub")));

    FolderTreeModel fs;
    fs.setOption(QFileSystemModel::DontWatchForChanges, true);
    fs.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    const QModelIndex root = fs.setRootPath(folder);
    ASSERT_TRUE(processUntil([&] { return fs.rowCount(root) == kFiles + 1; }, 60000)) << fs.rowCount(root);
    const int count = fs.rowCount(root);
    std::vector<QPersistentModelIndex> kept;
    std::vector<QString> keptNames;
    std::vector<QPersistentModelIndex> gone;
    QVector<QPair<int, QString>> going;
    // a run, single rows, and the row before the last: the rows after each run move up
    for (int r = 0; r < count; ++r) {
        const QModelIndex at = fs.index(r, 0, root);
        if (r == 1 || r == 2 || r == 5 || r == count - 2) {
            going.append({r, fs.fileName(at)});
            gone.emplace_back(at);
        } else {
            kept.emplace_back(at);
            keptNames.push_back(fs.fileName(at));
        }
    }
    for (const auto& g : going)
        ASSERT_TRUE(g.second == QLatin1String("sub") ? QDir(folder).rmdir(g.second)
                                                     : QFile::remove(QDir(folder).filePath(g.second)));

    ASSERT_EQ(fs.removeEntries(folder, going), going.size());
    ASSERT_EQ(fs.rowCount(root), count - going.size());
    for (size_t k = 0; k < kept.size(); ++k) {
        ASSERT_TRUE(kept[k].isValid()) << keptNames[k].toStdString();
        EXPECT_EQ(fs.fileName(kept[k]), keptNames[k]);
        EXPECT_EQ(fs.fileName(fs.index(kept[k].row(), 0, root)), keptNames[k]) << kept[k].row();
    }
    for (const QPersistentModelIndex& g : gone)
        EXPECT_FALSE(g.isValid()) << g.row();
}

// Hidden entries of a listed folder go when the switch is turned off and come back when it is
// turned on again.
TEST(FsTreeHidden, HiddenEntriesGoAndComeBackWithTheSwitch)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = QDir(tmp.path()).canonicalPath();
    for (const char* name : {".dot", "seen.txt"})
        touch(QDir(root).filePath(QString::fromLatin1(name)));
    XTreeViewFiles view;
    QStringList loaded;
    view.listenerDirectoryLoaded += [&loaded](const QString& path) { loaded << path; };
    view.set_root_path(root);
    ASSERT_TRUE(processUntil([&] { return loaded.contains(root); }));
    const auto names = [&view] {
        QStringList out;
        for (int r = 0; r < view.model()->rowCount(view.rootIndex()); ++r)
            out << view.model()->index(r, 0, view.rootIndex()).data().toString();
        return out;
    };
    ASSERT_TRUE(processUntil([&] {
        return names() == QStringList({".dot", "seen.txt"});
    })) << names().join(' ').toStdString();
    view.set_hidden_files(false);
    EXPECT_TRUE(processUntil([&] { return names() == QStringList({"seen.txt"}); }, 5000))
        << names().join(' ').toStdString();
    view.set_hidden_files(true);
    EXPECT_TRUE(processUntil(
        [&] {
            return names() == QStringList({".dot", "seen.txt"});
        },
        5000))
        << names().join(' ').toStdString();
}
