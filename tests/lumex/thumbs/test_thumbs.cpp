/*
 * Checks how picture tiles choose their loader, do their work on pool threads and keep results in
 * a cache folder. set_file() picks the object for a path, and picks the cached kind if a cache
 * file for that path, modification time and width exists; create_work() gives a task for a worker,
 * and the result reaches the tile through the GUI thread's event loop. The cache on disk is what
 * one tile passes to the next, so the tests prepare, damage or block it and then look at the
 * object chosen, the listener and the files present. Tests that reuse a cache entry must keep the
 * source's modification time fixed.
 */
#include "common/ProcessUntil.h"
#include "common/TestFiles.h"
#include "common/ConfigDirTest.h"
#include "common/LogCaptureScope.h"

#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>
#include <orv/lumex/XThumb.h>
#include <orv/lumex/XThumbObject.h>
#include <orv/lumex/XThumb_Image.h>
#include <orv/lumex/XThumb_Image_Cached.h>
#include <orv/lumex/XThumb_SVG.h>
#include <orv/lumex/XTools.h>

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>

using namespace orv;

namespace {

// The rectangle fills the whole drawing, so any point inside the drawn picture is blue.
const QByteArray kSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                        "<rect width='20' height='10' fill='blue'/></svg>";

// A configuration folder (holding the cache) and a folder of source pictures.
class Thumbs : public orvtest::ConfigDirTest
{
protected:
    void SetUp() override
    {
        // The base class sets up the configuration folder, which the cache lies in.
        ConfigDirTest::SetUp();
        ASSERT_TRUE(src.isValid());
    }

    // a solid red picture of w x h with a fixed modification time
    QString makePicture(const QString& name, int w, int h, const char* format, qint64 msecs = 1600000000000LL)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString path = src.filePath(name);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(img.save(path, format));
        // Set after saving, since writing the file changes its modification time.
        setTime(path, msecs);
        return path;
    }
    static void setTime(const QString& path, qint64 msecs)
    {
        QFile f(path);
        // The file has to be open for its time to be set. ReadWrite keeps the content, where
        // WriteOnly alone would empty it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC), QFileDevice::FileModificationTime));
    }
    // the cache file name computed independently: MD5 of "path,mtimeMs,width", upper-case hex
    static QString expectedName(const QString& path, qint64 msecs, unsigned int width)
    {
        // The plain key looks like "/some/folder/a.jpg,1600000000123,128".
        const QByteArray key = QStringLiteral("%1,%2,%3").arg(path).arg(msecs).arg(width).toUtf8();
        return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Md5).toHex().toUpper())
               + QStringLiteral(".bin");
    }
    QString cacheDir() const { return QDir(dir.path()).filePath(QStringLiteral("cache")); }
    QStringList cacheFiles() const { return QDir(cacheDir()).entryList(QDir::Files); }

    // the tile's work on a worker thread, waiting for the loaded listener in the GUI thread
    static bool workOnWorker(XThumb& thumb)
    {
        // The listener's counter lives in this frame, so the listener has to be removed before the
        // function returns, also when the wait fails.
        std::atomic<int> fired{0};
        const unsigned id = thumb.listenerLoaded.add([&fired]() { fired++; });
        QThreadPool::globalInstance()->start(thumb.create_work());
        // Waiting here has to process events: a blocked GUI thread would never receive the
        // worker's result.
        const bool ok = orvtest::processUntil([&fired]() { return fired.load() > 0; });
        // Makes sure that no task is still running when the caller goes on to destroy the tile or
        // look into the cache folder.
        QThreadPool::globalInstance()->waitForDone();
        thumb.listenerLoaded.remove(id);
        return ok;
    }

    QTemporaryDir src;
};

// The choice is made in set_file(), before any work runs. The upper-case ending of "b.PNG" must
// not matter, a plain file is ready without work, and a path that does not exist gets the folder
// tile.
TEST_F(Thumbs, ObjectIsChosenByFile)
{
    const QString jpg = makePicture(QStringLiteral("a.jpg"), 40, 30, "JPG");
    const QString png = makePicture(QStringLiteral("b.PNG"), 40, 30, "PNG");
    const QString svg = orvtest::writeFile(src, QStringLiteral("c.svg"), kSvg);
    const QString txt = orvtest::writeFile(src, QStringLiteral("d.txt"), "text");
    const struct
    {
        QString path;
        const char* kind;
        XThumbObject::STATE state;
    } cases[] = {
        {jpg, "image", XThumbObject::STATE_INI},
        {png, "image", XThumbObject::STATE_INI},
        {svg, "svg", XThumbObject::STATE_INI},
        {txt, "file", XThumbObject::STATE_READY},
        {src.path(), "folder", XThumbObject::STATE_INI},
        {src.filePath(QStringLiteral("gone.jpg")), "folder", XThumbObject::STATE_INI},
    };
    for (const auto& c : cases) {
        XThumb thumb;
        thumb.set_file(c.path, 100u);
        XThumbObject* o = thumb.thumb_object();
        ASSERT_NE(o, nullptr) << c.kind;
        const QString kind = QString::fromLatin1(c.kind);
        EXPECT_EQ(o->state(), c.state) << c.kind;
        EXPECT_EQ(thumb.minimumSize(), QSize(100, 100));
        EXPECT_EQ(thumb.maximumSize(), QSize(100, 100));
        if (kind == QLatin1String("image")) {
            EXPECT_NE(dynamic_cast<XThumb_Image*>(o), nullptr) << c.path.toStdString();
            // Nothing has been loaded yet, so there is no cache file and the uncached kind is
            // expected.
            EXPECT_EQ(dynamic_cast<XThumb_Image_Cached*>(o), nullptr);
        } else if (kind == QLatin1String("svg")) {
            EXPECT_NE(dynamic_cast<XThumb_SVG*>(o), nullptr);
            // SVG files and folders share one class; the margins tell them apart, none for a file
            // and 10 on each side for a folder.
            EXPECT_EQ(o->getMargins(), QMargins());
        } else if (kind == QLatin1String("folder")) {
            EXPECT_NE(dynamic_cast<XThumb_SVG*>(o), nullptr);
            EXPECT_EQ(o->getMargins(), QMargins(10, 10, 10, 10));
        } else {
            // typeid compares the exact class. A dynamic_cast to the base would succeed for the
            // other kinds as well.
            EXPECT_EQ(typeid(*o), typeid(XThumbObject));
        }
    }
    // Choosing objects alone must not write to the cache.
    EXPECT_TRUE(cacheFiles().isEmpty());
}

TEST_F(Thumbs, PlainFileIsReadyAtOnceAndWorkDoesNothing)
{
    XThumb thumb;
    thumb.set_file(orvtest::writeFile(src, QStringLiteral("d.txt"), "text"), 64u);
    int fired = 0;
    thumb.listenerLoaded += [&fired]() { fired++; };
    // Called directly in this thread. The events processed next would deliver a notification that
    // had been queued, so a count of zero means none was sent.
    thumb.work();
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(thumb.is_ready());
    EXPECT_TRUE(cacheFiles().isEmpty());
}

TEST_F(Thumbs, FirstLoadWritesCacheFileNamedByMd5Rule)
{
    // The 123 ms at the end show that the name uses the full milliseconds and not whole seconds.
    const qint64 ms = 1600000000123LL;
    const QString jpg = makePicture(QStringLiteral("a.jpg"), 400, 300, "JPG", ms);
    XThumb thumb;
    thumb.set_file(jpg, 128u);
    ASSERT_TRUE(workOnWorker(thumb));
    EXPECT_TRUE(thumb.is_ready());
    EXPECT_EQ(thumb.get_real_size(), QSize(400, 300));
    ASSERT_EQ(cacheFiles(), QStringList{expectedName(jpg, ms, 128)});
    EXPECT_EQ(thumb.get_cache_file(), QDir(cacheDir()).filePath(expectedName(jpg, ms, 128)));

    XTree tree;
    // The cache file is a stored tree, read back here without the thumbnail classes so that its
    // layout is checked on its own.
    ASSERT_TRUE(tree.loadFromFile(thumb.get_cache_file(), XTypeSupporter::basicTypes()));
    // "size" is the square tile, "sizeReal" the size of the source picture.
    EXPECT_EQ(tree.get<QSize>(QStringLiteral("size"), QSize()), QSize(128, 128));
    EXPECT_EQ(tree.get<QSize>(QStringLiteral("sizeReal"), QSize()), QSize(400, 300));
    QImage tile;
    ASSERT_TRUE(tile.loadFromData(tree.get_XByteArray(QStringLiteral("jpgBytes")), "JPG"));
    EXPECT_EQ(tile.size(), QSize(128, 128));
    // the picture scaled to 128 x 96 at the top, the white background below it
    EXPECT_GT(qRed(tile.pixel(60, 40)), 200);
    // JPEG does not keep colours exactly, so the pixels are compared with limits. The height of 96
    // comes from 300 * 128 / 400.
    EXPECT_LT(qGreen(tile.pixel(60, 40)), 60);
    // Row 120 is below the picture's 96 rows; high green tells white from red.
    EXPECT_GT(qGreen(tile.pixel(60, 120)), 200);
}

TEST_F(Thumbs, SecondLoadReadsTheCacheNotTheSource)
{
    const qint64 ms = 1600000000000LL;
    const QString jpg = makePicture(QStringLiteral("a.jpg"), 400, 300, "JPG", ms);
    {
        // This tile exists only to write the cache file.
        XThumb first;
        first.set_file(jpg, 128u);
        ASSERT_TRUE(workOnWorker(first));
    }
    // the source no longer decodes, its time stays: only the cache can give the picture
    {
        QFile f(jpg);
        // WriteOnly empties the file first, so nothing of the picture is left.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture any more");
    }
    // The write changed the modification time, which is part of the cache name. Without putting it
    // back the second tile would look for another name and go to the broken source.
    setTime(jpg, ms);
    XThumb second;
    second.set_file(jpg, 128u);
    auto* cached = dynamic_cast<XThumb_Image_Cached*>(second.thumb_object());
    ASSERT_NE(cached, nullptr);
    ASSERT_TRUE(workOnWorker(second));
    EXPECT_TRUE(second.is_ready());
    // Healing means falling back to the source, so false here shows that the cache was read.
    EXPECT_FALSE(cached->was_healed());
    EXPECT_TRUE(cached->isCacheObject());
    // The size of the source now comes from the cache, as the source can no longer tell it.
    EXPECT_EQ(second.get_real_size(), QSize(400, 300));
    EXPECT_EQ(cached->image().size(), QSize(128, 128));
    EXPECT_EQ(cacheFiles().size(), 1);
}

TEST_F(Thumbs, TouchedFileOrOtherWidthGetsItsOwnCacheFile)
{
    const qint64 ms = 1600000000000LL;
    const QString jpg = makePicture(QStringLiteral("a.jpg"), 400, 300, "JPG", ms);
    XThumb thumb;
    thumb.set_file(jpg, 128u);
    ASSERT_TRUE(workOnWorker(thumb));

    // One second later is enough for a different key.
    setTime(jpg, ms + 1000);
    thumb.set_file(jpg, 128u);
    // The uncached kind shows that no file was found under the new name.
    EXPECT_EQ(dynamic_cast<XThumb_Image_Cached*>(thumb.thumb_object()), nullptr);
    ASSERT_TRUE(workOnWorker(thumb));

    thumb.set_file(jpg, 64u);
    EXPECT_EQ(dynamic_cast<XThumb_Image_Cached*>(thumb.thumb_object()), nullptr);
    ASSERT_TRUE(workOnWorker(thumb));

    // Three loads leave three files: the first time at 128, the later time at 128 and the later
    // time at 64. The outdated one is not removed.
    QStringList expected{expectedName(jpg, ms, 128), expectedName(jpg, ms + 1000, 128),
                         expectedName(jpg, ms + 1000, 64)};
    // QDir lists by name, and the order of the hashes is not known beforehand, so the expected
    // names are sorted too.
    expected.sort();
    EXPECT_EQ(cacheFiles(), expected);
}

TEST_F(Thumbs, CorruptCacheFileIsReplacedFromTheSource)
{
    const QString jpg = makePicture(QStringLiteral("a.jpg"), 400, 300, "JPG");
    // Both trees can be read as trees; the damage is only in the picture entry, which is missing
    // in one and no picture in the other. The first two cases fail earlier, when the tree is read.
    XTree noBytes;
    noBytes.set(QStringLiteral("size"), QSize(128, 128));
    XTree badBytes;
    badBytes.set(QStringLiteral("size"), QSize(128, 128));
    badBytes.set_XByteArray(QStringLiteral("jpgBytes"), XByteArray(QByteArray("\xff\xd8garbage")));
    const struct
    {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"empty file", QByteArray()},
        {"random bytes", QByteArray("this is no tree at all", 22)},
        {"tree without jpgBytes", noBytes.createByteArray(XTypeSupporter::basicTypes())},
        {"jpgBytes not a JPEG", badBytes.createByteArray(XTypeSupporter::basicTypes())},
    };
    for (const auto& c : cases) {
        // Used only to learn the name of the cache file; no work is done with it.
        XThumb probe;
        probe.set_file(jpg, 128u);
        const QString cacheFile = probe.get_cache_file();
        ASSERT_FALSE(cacheFile.isEmpty());
        {
            // QFile does not create folders. Opening with WriteOnly then replaces the good file
            // that the round before left under the same name.
            QDir().mkpath(cacheDir());
            QFile f(cacheFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        XThumb thumb;
        thumb.set_file(jpg, 128u);
        // The cached kind is chosen because the file is there, whatever it holds; the damage is
        // found only when the work runs.
        auto* cached = dynamic_cast<XThumb_Image_Cached*>(thumb.thumb_object());
        ASSERT_NE(cached, nullptr) << c.what;
        ASSERT_TRUE(workOnWorker(thumb)) << c.what;
        EXPECT_TRUE(thumb.is_ready()) << c.what;
        // The damage was noticed and the picture taken from the source. The real size below
        // confirms it, as none of the four contents holds one.
        EXPECT_TRUE(cached->was_healed()) << c.what;
        EXPECT_EQ(thumb.get_real_size(), QSize(400, 300)) << c.what;

        // rewritten and readable: the next tile reads it from the cache
        XTree tree;
        ASSERT_TRUE(tree.loadFromFile(cacheFile, XTypeSupporter::basicTypes())) << c.what;
        // A further tile must load without healing, which proves that the file was repaired and
        // not merely bypassed.
        XThumb again;
        again.set_file(jpg, 128u);
        auto* next = dynamic_cast<XThumb_Image_Cached*>(again.thumb_object());
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(workOnWorker(again));
        EXPECT_TRUE(again.is_ready()) << c.what;
        EXPECT_FALSE(next->was_healed()) << c.what;
        // The repaired file took the place of the damaged one under the same name.
        EXPECT_EQ(cacheFiles().size(), 1) << c.what;
    }
}

TEST_F(Thumbs, UndecodablePictureEndsInErrorWithoutCacheFile)
{
    const QString bad = orvtest::writeFile(src, QStringLiteral("bad.png"), "no png");
    XThumb thumb;
    thumb.set_file(bad, 64u);
    // The listener fires after a failed load too, so waiting for it works here; is_error() tells
    // the outcome.
    ASSERT_TRUE(workOnWorker(thumb));
    EXPECT_TRUE(thumb.is_error());
    EXPECT_TRUE(cacheFiles().isEmpty());
}

TEST_F(Thumbs, SvgAndFolderTilesLoadAndOnlyTheFileIsCached)
{
    const QString svg = orvtest::writeFile(src, QStringLiteral("c.svg"), kSvg);
    XThumb thumb;
    thumb.set_file(svg, 64u);
    ASSERT_TRUE(workOnWorker(thumb));
    EXPECT_TRUE(thumb.is_ready());
    EXPECT_EQ(cacheFiles().size(), 1);

    XThumb folder;
    folder.set_file(src.path(), 64u);
    ASSERT_TRUE(workOnWorker(folder));
    EXPECT_TRUE(folder.is_ready());
    EXPECT_TRUE(folder.is_directory());
    // Still the one file of the SVG: the folder tile loaded without adding its own.
    EXPECT_EQ(cacheFiles().size(), 1);

    // the tile shows the SVG: a blue pixel inside it
    QImage shot(64, 64, QImage::Format_RGB32);
    // Drawn 64 wide in its 2:1 shape, the picture is 32 high, so row 20 is inside it whether it
    // sits at the top or in the middle.
    thumb.render(&shot);
    EXPECT_GT(qBlue(shot.pixel(32, 20)), 200);
    EXPECT_LT(qRed(shot.pixel(32, 20)), 60);
}

TEST_F(Thumbs, ResultOfATileThatIsGoneIsDropped)
{
    const QString jpg = makePicture(QStringLiteral("a.jpg"), 400, 300, "JPG");
    // Declared outside the block so that the task outlives its tile. It must bring along all it
    // needs for the work.
    std::function<void()> task;
    {
        XThumb thumb;
        thumb.set_file(jpg, 128u);
        thumb.listenerLoaded += []() { ADD_FAILURE() << "fired for a deleted tile"; };
        task = thumb.create_work();
    }
    QThreadPool::globalInstance()->start(task);
    QThreadPool::globalInstance()->waitForDone();
    // Delivers whatever the worker posted for the tile. A result not dropped would reach the
    // listener here and fail the test.
    QCoreApplication::processEvents();
    // the work itself was done: the cache file is there
    EXPECT_EQ(cacheFiles().size(), 1);
}

// The tiles' work runs on worker threads while the GUI thread may drop the configuration (as the
// program does when it ends) or load another: the work reads none when it runs. It uses the cache
// folder of the configuration it was made under: one tile is decoded and cached, one read from its
// cache file.
TEST_F(Thumbs, WorkRunsWithoutTheConfigurationItWasMadeUnder)
{
    const QString decoded = makePicture(QStringLiteral("a.jpg"), 400, 300, "JPG");
    const QString cachedSource = makePicture(QStringLiteral("b.jpg"), 400, 300, "JPG");
    {
        // Writes the cache file of b.jpg, so that the second task below reads from the cache while
        // the first has to decode.
        XThumb first;
        first.set_file(cachedSource, 128u);
        ASSERT_TRUE(workOnWorker(first));
    }
    XThumb fresh;
    fresh.set_file(decoded, 128u);
    XThumb cached;
    cached.set_file(cachedSource, 128u);
    auto* fromCache = dynamic_cast<XThumb_Image_Cached*>(cached.thumb_object());
    ASSERT_NE(fromCache, nullptr);
    // The tasks are made while the configuration is still there, since this is when they take up
    // the cache folder.
    const std::function<void()> tasks[] = {fresh.create_work(), cached.create_work()};

    // Dropped before the first task starts, so any look at the configuration during the work would
    // find none.
    KernelGUI::kernelGui().setNodeApp(nullptr);
    for (const std::function<void()>& task : tasks)
        QThreadPool::globalInstance()->start(task);
    QThreadPool::globalInstance()->waitForDone();
    // The results wait in the event queue; the tiles become ready only when they are delivered.
    QCoreApplication::processEvents();

    EXPECT_TRUE(fresh.is_ready());
    EXPECT_EQ(fresh.get_real_size(), QSize(400, 300));
    EXPECT_TRUE(cached.is_ready());
    EXPECT_FALSE(fromCache->was_healed());
    // One file comes from the preparation and one from the decoded picture, both in the folder of
    // the dropped configuration.
    EXPECT_EQ(cacheFiles().size(), 2);
}

// A cache folder that cannot be made (a file named "cache" where it belongs, as on a read-only or full
// data folder): the tiles are made and shown uncached, the program goes on, and the user gets one note
// and the log one WARN line for all of them, also when the style change asks for the folder again.
TEST_F(Thumbs, WithoutACacheFolderTheTilesComeUncachedWithOneNote)
{
    // A file with the folder's name makes creating the folder fail even for a user with full
    // rights, which a write-protected folder would not.
    const QString blocker = orvtest::writeFile(dir, QStringLiteral("cache"), "a file, not a folder");
    ASSERT_FALSE(blocker.isEmpty());
    const QString pictures[] = {makePicture(QStringLiteral("a.jpg"), 400, 300, "JPG"),
                                makePicture(QStringLiteral("b.png"), 200, 100, "PNG"),
                                makePicture(QStringLiteral("c.jpg"), 300, 400, "JPG")};
    const QSize sizes[] = {QSize(400, 300), QSize(200, 100), QSize(300, 400)};
    LogCaptureScope log;
    // The second round asks for the same pictures again: it would find a cached object if anything
    // had been written, and would bring a second note if the failure were not remembered.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(pictures[i].toStdString());
            XThumb thumb;
            thumb.set_file(pictures[i], 128u);
            ASSERT_NE(dynamic_cast<XThumb_Image*>(thumb.thumb_object()), nullptr);
            EXPECT_EQ(dynamic_cast<XThumb_Image_Cached*>(thumb.thumb_object()), nullptr);
            ASSERT_TRUE(workOnWorker(thumb));
            EXPECT_TRUE(thumb.is_ready());
            EXPECT_EQ(thumb.get_real_size(), sizes[i]);
            EXPECT_TRUE(thumb.get_cache_file().isEmpty());
        }
    }
    // Asks for the folder directly once more, which must add neither a note nor a log line.
    XTools::get_create_cache_dir();
    // Finds the failure notes among the top-level windows by object name, so other message boxes
    // are not counted.
    const auto notes = [] {
        QList<QMessageBox*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->objectName() == QLatin1String("failureMessage"))
                found << box;
        return found;
    };
    ASSERT_TRUE(orvtest::processUntil([&] { return !notes().isEmpty(); }, 10000));
    // The first note has appeared; these extra rounds give a second one the chance to show up
    // before counting.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    const QList<QMessageBox*> shown = notes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front()->text().startsWith(QStringLiteral("The thumbnail cache folder could not be made")))
        << shown.front()->text().toStdString();
    EXPECT_TRUE(shown.front()->text().contains(cacheDir())) << shown.front()->text().toStdString();
    // The note is still open and would be found by later tests, so it is removed here.
    delete shown.front();
    // Six tiles and the direct call asked for the folder, yet one warning is allowed.
    int warnings = 0;
    for (const auto& line : log.all())
        if (line.text.contains(QStringLiteral("XTools::get_create_cache_dir, cannot create")))
            ++warnings;
    EXPECT_EQ(warnings, 1);
    // nothing was put in the blocker's place
    EXPECT_TRUE(QFileInfo(blocker).isFile());
    EXPECT_EQ(orvtest::readFile(blocker), QByteArray("a file, not a folder"));
}

// Without set_file() there is no thumb object. The tile still has to give a readable JPEG, painted
// red, and must report the size (0, 0) although its own size was set.
TEST_F(Thumbs, TileWithoutObjectPaintsRedIntoBytes)
{
    XThumb thumb;
    thumb.set_size(QSize(32, 32));
    EXPECT_FALSE(thumb.is_ini());
    EXPECT_EQ(thumb.get_size(), QSize(0, 0));
    QImage img;
    ASSERT_TRUE(img.loadFromData(thumb.write_to_bytes(85), "JPG"));
    EXPECT_GT(qRed(img.pixel(10, 10)), 200);
    EXPECT_LT(qGreen(img.pixel(10, 10)), 60);
}

} // namespace
