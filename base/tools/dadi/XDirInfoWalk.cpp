// The folder walk. Folders are listed by several threads at once; the result is then
// laid out depth first, in the order the file system lists each folder, exactly as one
// thread walking alone would give it.
#include <orv/XDirInfo.h>

#include <orv/FileNames.h>
#include <orv/XPagesAhead.h>

#include <QDateTime>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>

namespace orv {

namespace {

// A folder whose time is this close to the walk may change again within the same tick.
constexpr long long kRacyNs = 2000000000LL;
constexpr unsigned int kMaxWalkThreads = 8;
// Folders opened ahead by their parent and waiting to be listed: beyond this they are opened
// by their path when their turn comes.
constexpr int kMaxOpenAhead = 256;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// Room for the names of a folder that a walking thread keeps for the next one.
constexpr size_t kNamesKept = 64 << 10;

struct Node;

const QFileInfo& emptyInfo()
{
    static const QFileInfo empty;
    return empty;
}

// One entry of a folder: a file, or a sub-folder to walk.
struct Item
{
    QFileInfo file = emptyInfo(); // shared until set: a folder's item needs none
    Node* child = nullptr;
    long long size = -1;  // -1: not read
    bool regular = false; // a regular file by its folder entry (or the link's target)
    bool settled = false; // size read by the walk
};

struct Node
{
    QByteArray path; // with a trailing "/"
    int fd = -1;     // opened by the parent's listing, relative to it; -1: open by path
    XDirStamp stamp;
    const Node* parent = nullptr;
    std::vector<Item> items;
    bool walked = true; // false: reached through a link, and refused or not yet let in
};

// A folder by its device and inode.
struct FolderId
{
    unsigned long long device;
    unsigned long long inode;
    bool operator==(const FolderId& o) const { return device == o.device && inode == o.inode; }
};

struct FolderIdHash
{
    size_t operator()(const FolderId& id) const { return std::hash<unsigned long long>()(id.inode * 31 + id.device); }
};

FolderId idOf(const XDirStamp& s)
{
    return FolderId{s.device, s.inode};
}

// The pseudo file systems a walk keeps out of: they hold no user files, and their links lead
// round and round. A walk rooted inside one of them still walks that one, but follows no link
// out of it (/proc/self/root is the whole machine again).
class PseudoFolders
{
public:
    void setUp(const QByteArray& root)
    {
        struct stat rootSt;
        struct stat slashSt;
        if (::stat(root.constData(), &rootSt) != 0 || ::stat("/", &slashSt) != 0)
            return;
        for (const char* p : {"/proc", "/sys", "/dev"}) {
            struct stat st;
            if (::stat(p, &st) != 0 || !S_ISDIR(st.st_mode))
                continue;
            const QByteArray mount(p);
            const bool ownDevice = st.st_dev != slashSt.st_dev;
            if (ownDevice)
                all.push_back(st.st_dev);
            const bool inside =
                root == mount || root.startsWith(mount + '/') || (ownDevice && rootSt.st_dev == st.st_dev);
            if (inside)
                continue;
            folders.push_back(FolderId{st.st_dev, st.st_ino});
            if (ownDevice)
                devices.push_back(st.st_dev);
        }
    }

    bool contains(const struct stat& st) const
    {
        for (const FolderId& id : folders)
            if (id.device == st.st_dev && id.inode == st.st_ino)
                return true;
        return std::find(devices.begin(), devices.end(), static_cast<unsigned long long>(st.st_dev)) != devices.end();
    }

    // Whether a link in a folder of the device leads out of the pseudo file system it is on.
    bool leaves(unsigned long long device, const struct stat& st) const
    {
        return device != static_cast<unsigned long long>(st.st_dev)
               && std::find(all.begin(), all.end(), device) != all.end();
    }

private:
    std::vector<FolderId> folders;
    std::vector<unsigned long long> devices; // kept out of
    std::vector<unsigned long long> all;     // of every pseudo file system
};

// The entries of an open folder, read with raw getdents64 calls: no stat, no flag change and
// no allocation per folder, as opendir would make.
class FolderEntries
{
public:
    explicit FolderEntries(int fd) : fd(fd) {}
    FolderEntries(const FolderEntries&) = delete;
    FolderEntries& operator=(const FolderEntries&) = delete;

    // The next entry, null at the end (or when the folder cannot be read further).
    const struct dirent64* next()
    {
        if (pos >= filled) {
            const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
            if (got <= 0)
                return nullptr;
            filled = got;
            pos = 0;
        }
        const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + pos);
        pos += entry->d_reclen;
        return entry;
    }

private:
    int fd;
    ssize_t filled = 0;
    ssize_t pos = 0;
    alignas(struct dirent64) char buffer[32 << 10];
};

bool isDotName(const char* n)
{
    return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0));
}

QByteArray withSlash(QByteArray p)
{
    if (!p.endsWith('/'))
        p += '/';
    return p;
}

// True when the folder is the node itself or one of its ancestors (a link loop).
bool onChain(const Node* node, const XDirStamp& s)
{
    for (; node; node = node->parent)
        if (node->stamp.exists() && node->stamp.device == s.device && node->stamp.inode == s.inode)
            return true;
    return false;
}

class Walker
{
public:
    Walker(XDirInfo& info, bool hidden, bool recursive, const XFileFilter* filter, const XDirInfo::FileSink* sink,
           const XDirInfo::FileNamesSink* namesSink)
        : info(info),
          hidden(hidden),
          recursive(recursive),
          filter(filter),
          sink(namesSink && *namesSink ? nullptr : sink),
          namesSink(namesSink && *namesSink ? namesSink : nullptr),
          feedOnly((this->sink && *this->sink && !info.keepList) || this->namesSink),
          passesAll(filter && !filter->has_Pattern() && !filter->has_not_Pattern() && !filter->has_size_filter()
                    && !filter->has_time_filter() && !filter->has_TextFile_extensions()),
          byName(filter && filter->matchesByName()),
          namesFirst(filter && filter->patternsByName())
    {}

    // The paths of the hidden files passed over by a walk that keeps a list.
    std::vector<QString> hiddenPaths;
    // Files handed to the sink without a record, and the sizes the walk read of them.
    std::atomic<unsigned long long> fedFiles{0};
    std::atomic<unsigned long long> fedBytes{0};
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;
    // Folders a cancelled walk opened but never listed.
    ~Walker()
    {
        for (Node& node : nodes)
            if (node.fd >= 0)
                ::close(node.fd);
    }

    // The files go to the sink only: the walk lays out no tree.
    bool keepsNoRecord() const { return feedOnly; }

    // Walks the tree below root; false when it was cancelled.
    bool run(Node* root)
    {
        pseudo.setUp(root->path.size() > 1 ? root->path.left(root->path.size() - 1) : root->path);
        walked.insert(idOf(root->stamp));
        queue.push_back(root);
        pending = 1;
        const unsigned int wanted =
            info.walkThreads != 0 ? info.walkThreads : std::max(1u, std::thread::hardware_concurrency());
        // helpers start when folders wait for them (push): a flat tree is walked by this thread alone
        maxHelpers = (recursive ? std::min(kMaxWalkThreads, wanted) : 1) - 1;
        work();
        // every folder is listed, or the walk is cancelled while helpers still list: none starts now
        std::vector<std::thread> started;
        {
            std::lock_guard<std::mutex> lock(helpersMutex);
            helpersClosed = true;
            started.swap(helpers);
        }
        for (std::thread& t : started)
            t.join();
        return !info.atomicFlagCancel;
    }

    // A new folder node; null when the folder was walked already (it is counted as repeated).
    // A folder reached through a link waits until every folder reached without one is walked:
    // its real path is never dropped for the link's.
    Node* newNode(const QByteArray& path, const XDirStamp& stamp, const Node* parent, bool viaLink = false)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (parent && !viaLink && !walked.insert(idOf(stamp)).second) {
            info.countDirsRepeated += 1;
            return nullptr;
        }
        nodes.emplace_back();
        Node* node = &nodes.back();
        node->path = withSlash(path);
        node->stamp = stamp;
        node->parent = parent;
        if (viaLink) {
            node->walked = false;
            deferred.push_back(node);
        }
        return node;
    }

private:
    void work()
    {
        for (;;) {
            Node* node = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex);
                ++idle;
                wake.wait(lock, [this] { return !queue.empty() || pending == 0 || info.atomicFlagCancel; });
                --idle;
                if (queue.empty() || info.atomicFlagCancel) {
                    wake.notify_all();
                    return;
                }
                // the newest folder first (depth first): few folders wait, opened ahead
                node = queue.back();
                queue.pop_back();
            }
            list(node);
            std::lock_guard<std::mutex> lock(mutex);
            if (--pending == 0) {
                while (pending == 0 && letInDeferred()) {}
                wake.notify_all();
            }
        }
    }

    // Queues the folders reached through links that were not walked yet, in the order of
    // their paths; under the lock, with nothing left to walk. False when none was waiting.
    bool letInDeferred()
    {
        if (deferred.empty() || info.atomicFlagCancel)
            return false;
        std::vector<Node*> round;
        round.swap(deferred);
        std::sort(round.begin(), round.end(), [](const Node* a, const Node* b) { return a->path < b->path; });
        // the first path keeps a folder; popped from the back, the first is walked first
        std::vector<Node*> letIn;
        for (Node* node : round) {
            if (!walked.insert(idOf(node->stamp)).second) {
                info.countDirsRepeated += 1;
                continue;
            }
            node->walked = true;
            info.countDirs += 1;
            info.countBytes += static_cast<unsigned long long>(node->stamp.size);
            letIn.push_back(node);
        }
        queue.insert(queue.end(), letIn.rbegin(), letIn.rend());
        pending += letIn.size();
        return true;
    }

    void push(Node* node)
    {
        bool start = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(node);
            ++pending;
            // no thread waits to take it: one more helper, while there may be more
            start = idle == 0 && startedHelpers < maxHelpers;
            startedHelpers += start ? 1 : 0;
            wake.notify_one();
        }
        if (start)
            startHelper();
    }

    void startHelper()
    {
        std::lock_guard<std::mutex> lock(helpersMutex);
        if (helpersClosed)
            return;
        try {
            helpers.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // no more threads: walk with those we have
        }
    }

    // The open folder of the node: the descriptor its parent opened, else by its path (in
    // stretches when the path is too long for the kernel); -1 when it cannot be opened.
    int openFolder(Node* node)
    {
        int fd = node->fd;
        node->fd = -1;
        if (fd >= 0)
            openAhead.fetch_sub(1, std::memory_order_relaxed);
        else
            fd = openLongPath(node->path, kFolderFlags);
        return fd;
    }

    // Opens the sub-folder name of the open folder dfd ahead, while the budget allows, and
    // reads its state from the descriptor; else only its state, by name. False when it is
    // gone or no folder.
    bool openChild(int dfd, const char* name, int& fd, struct stat& st)
    {
        fd = -1;
        if (openAhead.fetch_add(1, std::memory_order_relaxed) < kMaxOpenAhead) {
            fd = ::openat(dfd, name, kFolderFlags);
            if (fd >= 0 && ::fstat(fd, &st) == 0)
                return true;
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
        openAhead.fetch_sub(1, std::memory_order_relaxed);
        // an unreadable folder is still counted: its state by name
        return ::fstatat(dfd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }

    void list(Node* node)
    {
        const int dfd = openFolder(node);
        if (dfd < 0) {
            // unreadable or gone: counted, but empty
            if (errno != ENOENT && errno != ENOTDIR)
                info.countDirsUnread += 1;
            return;
        }
        FolderEntries entries(dfd);
        QByteArray path = node->path; // reused for each entry: one buffer per folder
        const int base = path.size();
        path.reserve(base + 256);
        std::vector<QString> fedPaths;
        std::vector<QString> hiddenHere;
        // one buffer per walking thread, kept from folder to folder: the sink copies what it keeps
        static thread_local std::string fedNames;
        fedNames.clear();
        while (const struct dirent64* d = entries.next()) {
            if (info.atomicFlagCancel)
                break;
            const char* name = d->d_name;
            if (isDotName(name))
                continue;
            if (name[0] == '.' && !hidden) {
                passHidden(dfd, d, path, base, hiddenHere);
                continue;
            }
            bool isDir = d->d_type == DT_DIR;
            bool isFile = d->d_type == DT_REG;
            struct stat st;
            bool haveStat = false;
            bool viaLink = d->d_type == DT_LNK;
            if (d->d_type == DT_UNKNOWN) {
                // relative to the open folder: no lookup of the full path
                if (::fstatat(dfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue; // gone
                viaLink = S_ISLNK(st.st_mode);
                haveStat = !viaLink;
            }
            if (viaLink) {
                if (::fstatat(dfd, name, &st, 0) != 0)
                    continue; // dangling link, or gone
                haveStat = true;
            }
            if (haveStat) {
                isDir = S_ISDIR(st.st_mode);
                isFile = S_ISREG(st.st_mode);
            }
            if (!isDir && !isFile)
                continue; // FIFOs, sockets, devices: never opened
            if (isDir && recursive) {
                int fd = -1;
                if (!openChild(dfd, name, fd, st))
                    continue;
                path.truncate(base);
                path.append(name);
                // a walk that keeps no record stores no stamps: no text of the path
                const XDirStamp stamp = XDirStamp::ofStat(feedOnly ? QString() : QFile::decodeName(path), &st);
                Node* child = nullptr;
                if (stamp.exists() && !onChain(node, stamp) && !pseudo.contains(st)
                    && !(viaLink && pseudo.leaves(node->stamp.device, st)))
                    child = newNode(path, stamp, node, viaLink);
                if (!child || viaLink) {
                    // a folder that waits holds no descriptor meanwhile
                    if (fd >= 0) {
                        ::close(fd);
                        openAhead.fetch_sub(1, std::memory_order_relaxed);
                    }
                }
                if (!child)
                    continue;
                if (viaLink) {
                    if (!feedOnly) {
                        Item item;
                        item.child = child;
                        node->items.push_back(item);
                    }
                    continue;
                }
                child->fd = fd;
                // the nodes stay until the walk ends: this thread's heap is backed ahead of them
                static thread_local XPagesAhead heapAhead;
                heapAhead.follow(child->path.constData());
                if (!feedOnly) {
                    // a walk that keeps no record lays nothing out: the live counts stand
                    Item item;
                    item.child = child;
                    node->items.push_back(item);
                }
                info.countDirs += 1;
                info.countBytes += static_cast<unsigned long long>(stamp.size);
                push(child);
                continue;
            }
            path.truncate(base);
            path.append(name);
            if (feedOnly) {
                // no record: the file goes straight to the sink when it passes; counted live
                fedFiles.fetch_add(1, std::memory_order_relaxed);
                info.countFiles += 1;
                if (haveStat) {
                    fedBytes.fetch_add(static_cast<unsigned long long>(st.st_size), std::memory_order_relaxed);
                    info.countBytes += static_cast<unsigned long long>(st.st_size);
                }
                const unsigned int refused = isFile ? refusingParts(name, path) : 0;
                if (refused != 0)
                    info.countPassedOver(refused, false);
                if (isFile && refused == 0) {
                    if (namesSink)
                        fedNames.append(name, std::strlen(name) + 1);
                    else
                        fedPaths.push_back(QFile::decodeName(path));
                }
                continue;
            }
            Item item;
            // one text made from the whole path: an allocation less than joining two
            item.file = QFileInfo(QFile::decodeName(path));
            item.regular = isFile;
            // past the kernel's path limit a file information cannot look at it: now, relative
            if (!sink && !haveStat && base + static_cast<int>(std::strlen(name)) >= PATH_MAX)
                haveStat = ::fstatat(dfd, name, &st, 0) == 0;
            if (haveStat) {
                item.size = static_cast<long long>(st.st_size);
                item.settled = true;
            }
            node->items.push_back(std::move(item));
        }
        ::close(dfd);
        if (!hiddenHere.empty()) {
            std::lock_guard<std::mutex> lock(hiddenMutex);
            hiddenPaths.insert(hiddenPaths.end(), std::make_move_iterator(hiddenHere.begin()),
                               std::make_move_iterator(hiddenHere.end()));
        }
        if (feedOnly) {
            if (info.atomicFlagCancel)
                return;
            if (!fedNames.empty())
                (*namesSink)(node->path, fedNames);
            else if (!fedPaths.empty())
                (*sink)(std::move(fedPaths));
            node->path = QByteArray(); // its sub-folders have theirs: the room serves later nodes
            if (fedNames.capacity() > kNamesKept)
                std::string().swap(fedNames); // a huge folder's room is not kept
            return;
        }
        // a search may start on the files before they are looked at one by one
        feed(*node);
        if (sink)
            countUnread(*node);
        else
            settleFiles(*node);
    }

    // An entry whose name begins with a dot, passed over without hidden files (a link as what it
    // leads to): a folder is counted as not entered; a file is counted as left out by a walk that
    // feeds, and its path kept by one that keeps a list.
    void passHidden(int dfd, const struct dirent64* d, QByteArray& path, int base, std::vector<QString>& kept)
    {
        const char* name = d->d_name;
        bool isFile = d->d_type == DT_REG;
        bool isDir = d->d_type == DT_DIR;
        if (d->d_type == DT_UNKNOWN || d->d_type == DT_LNK) {
            struct stat st;
            const bool known = ::fstatat(dfd, name, &st, 0) == 0;
            isFile = known && S_ISREG(st.st_mode);
            isDir = known && S_ISDIR(st.st_mode);
        }
        if (isDir && recursive)
            info.countHiddenDirs += 1;
        if (!isFile)
            return;
        info.countHiddenPassed += 1;
        path.truncate(base);
        path.append(name);
        if (!feedOnly) {
            kept.push_back(QFile::decodeName(path));
            return;
        }
        info.countPassedOver(refusingParts(name, path), true);
    }

    // The parts of the filter that refuse the file name in the folder (its path given), looked
    // at no more than the filter needs: the name first when it tells text files and patterns, the
    // file's time and size only when the name passes. 0: it passes. A file the name's parts refuse
    // is not looked at further: its first refusing part (countPassedOver) is among them.
    unsigned int refusingParts(const char* name, const QByteArray& path) const
    {
        if (passesAll)
            return 0;
        if (namesFirst) {
            const QByteArray bytes = QByteArray::fromRawData(name, static_cast<int>(std::strlen(name)));
            const unsigned int named = filter->nameRefusingParts(QFile::decodeName(bytes));
            if (named != 0 || byName)
                return named;
        }
        return filter->refusingParts(QFileInfo(QFile::decodeName(path)));
    }

    // Keeps the files that are still what their folder entry said, with one stat each.
    void settleFiles(Node& node)
    {
        std::vector<Item>& items = node.items;
        auto gone = [this](Item& item) {
            if (item.child)
                return false;
            if (item.settled) {
                info.countFiles += 1;
                info.countBytes += static_cast<unsigned long long>(item.size);
                return false;
            }
            if (item.regular ? !item.file.isFile() : !item.file.isDir())
                return true; // removed or replaced meanwhile (one stat, no access check)
            item.size = item.file.size();
            info.countFiles += 1;
            info.countBytes += static_cast<unsigned long long>(item.size);
            return false;
        };
        items.erase(std::remove_if(items.begin(), items.end(), gone), items.end());
    }

    // Counts the files as listed; sizes only where the walk read them anyway.
    void countUnread(const Node& node)
    {
        for (const Item& item : node.items) {
            if (item.child)
                continue;
            info.countFiles += 1;
            if (item.size > 0)
                info.countBytes += static_cast<unsigned long long>(item.size);
        }
    }

    // Hands the folder's files that pass the filter to the sink.
    void feed(const Node& node)
    {
        if (!sink || !*sink || info.atomicFlagCancel)
            return;
        std::vector<QString> paths;
        for (const Item& item : node.items)
            if (item.regular && filter->match(item.file))
                paths.push_back(item.file.filePath());
        if (!paths.empty())
            (*sink)(std::move(paths));
    }

    XDirInfo& info;
    const bool hidden;
    const bool recursive;
    const XFileFilter* filter;
    const XDirInfo::FileSink* sink;
    const XDirInfo::FileNamesSink* namesSink;
    const bool feedOnly;   // files go to the sink only, no record of them is kept
    const bool passesAll;  // the filter takes every file: no file information is needed
    const bool byName;     // the filter looks at the file's name alone
    const bool namesFirst; // the filter tells text files and patterns from the file's name
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Node*> queue;
    std::deque<Node> nodes;
    size_t pending = 0;
    unsigned int idle = 0; // threads waiting for a folder
    unsigned int maxHelpers = 0;
    unsigned int startedHelpers = 0;
    std::mutex helpersMutex;
    std::mutex hiddenMutex;
    std::vector<std::thread> helpers;
    bool helpersClosed = false;
    std::atomic<int> openAhead{0};
    PseudoFolders pseudo;
    std::unordered_set<FolderId, FolderIdHash> walked; // under mutex
    std::vector<Node*> deferred;                       // reached through links; under mutex
};

// Lays the walked tree out depth first. A folder reached through a link that is not a loop is
// listed under each of its paths, as find -L lists it: the real path is never dropped for a link's.
struct Layout
{
    std::vector<QFileInfo>& files;
    std::vector<XDirStamp>* stamps;
    unsigned int dirs = 0;
    unsigned long long bytes = 0;

    void add(Node* root)
    {
        std::vector<std::pair<Node*, size_t>> stack;
        enter(root, false);
        stack.push_back({root, 0});
        while (!stack.empty()) {
            auto& top = stack.back();
            if (top.second >= top.first->items.size()) {
                stack.pop_back();
                continue;
            }
            Item& item = top.first->items[top.second++];
            if (item.child && !item.child->walked)
                continue; // a link to a folder walked under another path
            if (item.child) {
                enter(item.child, true);
                stack.push_back({item.child, 0});
                continue;
            }
            if (item.size > 0)
                bytes += static_cast<unsigned long long>(item.size);
            files.push_back(std::move(item.file));
        }
    }

    void enter(Node* node, bool counted)
    {
        const XDirStamp& s = node->stamp;
        if (stamps)
            stamps->push_back(s);
        if (counted) {
            ++dirs;
            bytes += static_cast<unsigned long long>(s.size);
        }
    }
};

} // namespace

void XDirInfo::recursiveDirLoop(const QDir& dir, bool recursive)
{
    walk(dir.absolutePath(), recursive, nullptr, nullptr);
}

void XDirInfo::walk(const QString& folder, bool recursive, std::vector<XDirStamp>* stamps, bool* trusted)
{
    const long long racyLimit = QDateTime::currentMSecsSinceEpoch() * 1000000LL - kRacyNs;
    Walker walker(*this, flagHiddenFiles, recursive, feedFilter, feedSink, feedNamesSink);
    Node* root = walker.newNode(QFile::encodeName(folder), XDirStamp::of(folder), nullptr);
    const unsigned int dirsBefore = countDirs;
    const unsigned long long bytesBefore = countBytes;
    walker.run(root);

    // Settle the live counters to the layout (a cancelled walk may have counted more).
    std::vector<XDirStamp> laidOut;
    arFile.reserve(arFile.size() + countFiles);
    Layout layout{arFile, stamps || trusted ? &laidOut : nullptr, 0, 0};
    layout.add(root);
    countFiles = static_cast<unsigned int>(arFile.size() + walker.fedFiles.load());
    arHidden.insert(arHidden.end(), std::make_move_iterator(walker.hiddenPaths.begin()),
                    std::make_move_iterator(walker.hiddenPaths.end()));
    if (walker.keepsNoRecord()) {
        // the folders and the fed files were counted as walked
    } else {
        countDirs = dirsBefore + layout.dirs;
        countBytes = bytesBefore + layout.bytes + walker.fedBytes.load();
    }
    // a walk that could not read a folder, or met one twice, is made again next time
    if (trusted && (countDirsUnread != 0 || countDirsRepeated != 0))
        *trusted = false;
    if (trusted)
        for (const XDirStamp& s : laidOut)
            if (s.exists() && s.mtimeNs >= racyLimit)
                *trusted = false;
    if (stamps)
        stamps->insert(stamps->end(), laidOut.begin(), laidOut.end());
}

} // namespace orv
