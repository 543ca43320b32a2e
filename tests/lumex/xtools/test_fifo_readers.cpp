// Every reader of a stored file meets a FIFO in the file's place: it returns at once, reading nothing.
// Each runs in a thread of its own under a generous bound, so that a reader that blocks fails the test
// instead of hanging the run.
#include "common/ConfigDirTest.h"

#include <orv/FileTools.h>
#include <orv/XByteArray.h>
#include <orv/XNode.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/XSearchMachines.h>
#include <orv/lumex/XTools.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orv;

namespace {

class FifoReaders : public orvtest::ConfigDirTest
{
protected:
    QString place(const char* name) const { return QDir(dir.path()).absoluteFilePath(QString::fromLatin1(name)); }
};

// Runs read in a thread; false when it did not return within the bound (the FIFO is then opened for
// writing, which lets a blocked open go on, and the thread is joined).
bool returnsInTime(const QString& fifo, const std::function<bool()>& read, bool& result)
{
    std::packaged_task<bool()> task(read);
    std::future<bool> done = task.get_future();
    std::thread reader(std::move(task));
    const bool inTime = done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!inTime) {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    reader.join();
    result = done.get();
    return inTime;
}

} // namespace

TEST_F(FifoReaders, EachReturnsAtOnceAndReadsNothing)
{
    const struct
    {
        const char* reader;
        const char* file;
        // true when the reader took the FIFO for no file (read nothing from it)
        std::function<bool(const QString&)> read;
    } cases[] = {
        {"configuration", "troskar-config.xml",
         [](const QString& p) { return std::unique_ptr<XNode>(XNode::parseFile(p)) == nullptr; }},
        {"--cfg file", "named.xml",
         [](const QString& p) {
             QString why;
             std::unique_ptr<Orvane> root(LumexTesting::getCreateNodeConfigStrict(p, &why));
             return !root && !why.isEmpty();
         }},
        {"language table", "lang.xml",
         [](const QString& p) {
             delete XTools::nGUI;
             XTools::nGUI = nullptr;
             XTools::take_damaged_lang_copy();
             LumexTesting::takeStartupWarnings();
             // the program's own table is used; the FIFO is told as what it is and left, not taken for a
             // damaged copy
             const bool table = XTools::lang_ini(true) != nullptr;
             return table && XTools::take_damaged_lang_copy().first.isEmpty()
                    && LumexTesting::takeStartupWarnings()
                           .join(QLatin1Char('\n'))
                           .contains(p + QStringLiteral("' could not be read (it is a FIFO, not a file)"))
                    && QFileInfo::exists(p);
         }},
        {"web-search list", "search_machines.txt",
         [](const QString&) { return !XSearchMachines::get_search_machines(true).machines.empty(); }},
        {"application list and bookmarks", "trosk-apps.bin",
         [](const QString& p) {
             XTree tree;
             return !tree.load_from_compressed_file(p, XTypeSupporter::basicTypes());
         }},
        {"thumbnail cache", "thumb.cache",
         [](const QString& p) {
             XTree tree;
             return !tree.loadFromFile(p, XTypeSupporter::basicTypes());
         }},
        {"stored bytes", "stored.bin",
         [](const QString& p) {
             XByteArray bytes;
             return !bytes.loadFromFile(p, 0);
         }},
        {"help page", "help.html", [](const QString& p) { return readAsciiFile(p).isEmpty(); }},
        {"a file for reading", "any.txt",
         [](const QString& p) {
             QFile f(p);
             QString why;
             return !openRegularFile(f, QIODevice::ReadOnly, &why) && why.contains(QStringLiteral("FIFO"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        const QString path = place(c.file);
        QFile::remove(path);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        bool tookNoFile = false;
        EXPECT_TRUE(returnsInTime(
            path, [&] { return c.read(path); }, tookNoFile))
            << "blocked on the FIFO";
        EXPECT_TRUE(tookNoFile);
    }
    delete XTools::nGUI;
    XTools::nGUI = nullptr;
    XTools::take_damaged_lang_copy();
    LumexTesting::takeStartupWarnings();
}
