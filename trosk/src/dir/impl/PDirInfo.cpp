/*
 * Adds up a folder tree by walking it depth first on the calling thread. scan_dir resets the
 * totals and starts the walk, and scan calls itself for each sub-folder. The totals are atomic, so
 * another thread can read them while they grow.
 */
#include "PDirInfo.h"

#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/TimeTools.h>
#include <orv/XDirInfo.h>

#include <QDir>
#include <QFileInfo>

namespace troskar {

void PDirInfo::scan_dir(const QString& folder)
{
    running.store(true);
    path = folder;
    const unsigned long long t0 = orv::getMicroseconds();
    files.store(0);
    textFiles.store(0);
    subDirs.store(0);
    bytes.store(0);
    textBytes.store(0);

    // Holds the identities of the folders from the root down to the one being scanned. A missing
    // root leaves it empty and all totals at zero.
    std::vector<DirId> chain;
    const orv::XDirStamp root = orv::XDirStamp::of(folder);
    if (root.exists()) {
        chain.push_back(DirId{root.device, root.inode});
        scan(folder, chain);
    }
    running.store(false);
    orv::logDebug("PDirInfo::~scan_dir, di:{$}, within $ sec", toString(),
                  orv::formatMicrosecond_as_Sec(orv::getMicroseconds() - t0));
}

void PDirInfo::scan(const QString& folder, std::vector<DirId>& chain)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllDirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& fi : entries) {
        // Checked for each entry on every level, so a cancel unwinds the whole recursion and keeps
        // the partial totals.
        if (!goOn())
            return;
        if (fi.isDir()) {
            const orv::XDirStamp s = orv::XDirStamp::of(fi.absoluteFilePath());
            if (!s.exists())
                continue;
            bool loop = false;
            for (const DirId& id : chain)
                loop = loop || (id.device == s.device && id.inode == s.inode);
            if (loop)
                continue; // a link back to the folder or an ancestor
            // A separate load and store is enough because one thread writes.
            bytes.store(bytes.load() + fi.size());
            subDirs.store(subDirs.load() + 1);
            chain.push_back(DirId{s.device, s.inode});
            scan(fi.absoluteFilePath(), chain);
            // Removed again after the visit, so a folder reached through two sibling links is
            // counted twice; only ancestors are skipped.
            chain.pop_back();
            continue;
        }
        files.store(files.load() + 1);
        bytes.store(bytes.load() + fi.size());
        if (textExtensions.count(orv::getFileExtension(fi.fileName(), true)) != 0) {
            textFiles.store(textFiles.load() + 1);
            textBytes.store(textBytes.load() + fi.size());
        }
    }
}

QString PDirInfo::toString() const
{
    return orv::xprintF("dirs:$, files:$, bytes:$, text files:$, text bytes:$", orv::format1000(subDirs.load()),
                        orv::format1000(files.load()), orv::formatBytes(static_cast<double>(bytes.load())),
                        orv::format1000(textFiles.load()), orv::formatBytes(static_cast<double>(textBytes.load())));
}

} // namespace troskar
