#ifndef TROSKAR_PDIRINFO_H
#define TROSKAR_PDIRINFO_H

#include <orv/XFileFilter.h>

#include <QString>

#include <atomic>
#include <unordered_set>
#include <vector>

namespace troskar {

// Recursive totals of a folder tree: sub-folders, files, bytes, text files and text bytes.
// Links to folders are followed, except a link back to the folder itself or one of its
// ancestors (a link loop), which is skipped. Only the scanning thread writes the counters.
class PDirInfo
{
public:
    std::atomic<bool> running{false};
    QString path;
    std::atomic<unsigned int> files{0};
    std::atomic<unsigned int> textFiles{0};
    std::atomic<unsigned int> subDirs{0};
    std::atomic<long long> bytes{0};
    std::atomic<long long> textBytes{0};
    // lower-case extensions without the dot
    std::unordered_set<QString, orv::QHashString> textExtensions;

    // scans the tree below path on the calling thread until done or cancelled
    void scan_dir(const QString& path);
    // stops the scan at its next entry, also one that has not reached scan_dir yet
    void cancel()
    {
        cancelRequested.store(true);
        running.store(false);
    }
    // before a new scan is started
    void resetCancel() { cancelRequested.store(false); }

    QString toString() const;

private:
    std::atomic<bool> cancelRequested{false};
    bool goOn() const { return running.load() && !cancelRequested.load(); }

    struct DirId
    {
        unsigned long long device;
        unsigned long long inode;
    };
    void scan(const QString& folder, std::vector<DirId>& chain);
};

} // namespace troskar

#endif
