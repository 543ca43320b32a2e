// Binary form of a tree: devices, memory, files, compressed bytes and Base64 text.
#include <orv/XTree.h>

#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/SaveFile.h>
#include <orv/StringTools.h>
#include <orv/XDataStream.h>
#include <orv/XMemDevice.h>
#include <orv/XTypeSupporter.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <limits>

namespace orv {

namespace {

// An entry is at least its key length (8), category (1) and type-name length (1).
constexpr quint64 MIN_ENTRY_BYTES = 10;

} // namespace

// ---- streams ----------------------------------------------------------------------------------------

bool XTree::writeToDevice(QIODevice& device, const XTypeSupporter& supporter) const
{
    XDataStream stream(&device, supporter);
    if (!stream.write_UTF8_String(getTypeAsString()))
        return false;
    return writeToStream(stream);
}

// Writes the entry count as a qint32, then the key and value of each entry. No type name is
// written at this level: writeToDevice puts it in front of the root, and nested trees come here
// through XTypeSupporter::writeTree. When this returns false, the entries written so far are
// already in the stream, so the caller has to discard the output.
bool XTree::writeToStream(XDataStream& stream) const
{
    // The count is a signed 32-bit number in the stream. 2147483648 entries would become a
    // negative count in the cast below, which readFromStream refuses.
    if (m_entries.size() > quint64(std::numeric_limits<qint32>::max())) {
        logError("XTree::writeToStream, too many entries: $", (unsigned long long)m_entries.size());
        return false;
    }
    stream << qint32(m_entries.size());
    for (const auto& entry : m_entries) {
        if (!stream.write_UTF8_String(entry.first))
            return false;
        if (!stream.writeVal(entry.second)) {
            logError("XTree::writeToStream, value of key '$' not written", entry.first);
            return false;
        }
    }
    return stream.isOK();
}

// Replaces the content of the tree. It is emptied before the first byte is read, and every failure
// leaves it empty, so a caller never sees half a tree but does lose what was there before.
bool XTree::readFromDevice(QIODevice& device, const XTypeSupporter& supporter)
{
    clear();
    XDataStream stream(&device, supporter);
    const QString name = stream.readString();
    if (!stream.isOK()) {
        logError("XTree::readFromDevice, no tree in the stream");
        return false;
    }
    if (name != getTypeAsString()) {
        logError("XTree::readFromDevice, TYPE warning, we are <$> but should be <$>", getTypeAsString(), name);
        return false;
    }
    if (!readFromStream(stream))
        return false;
    // These two steps run once, for the root, after the last entry is in place. readFromStream
    // leaves them out, so code that calls it directly gets a tree on which they have not run.
    set_parent_recursive();
    URL_to_pointer();
    return true;
}

bool XTree::readFromStream(XDataStream& stream)
{
    qint32 count = 0;
    stream >> count;
    // The count is checked before the loop, so a damaged one is refused before any entry is built.
    // A count of 1000, for example, needs room for at least 10000 bytes. A count of 0 passes and
    // gives an empty tree.
    if (!stream.isOK() || count < 0 || !stream.canHold(quint64(count), MIN_ENTRY_BYTES)) {
        logError("XTree::readFromStream, entry count $ does not fit the stream", count);
        stream.failRead();
        clear();
        return false;
    }
    for (qint32 i = 0; i < count; ++i) {
        const QString key = stream.readString();
        XVal value;
        if (!stream.isOK() || !stream.readVal(value)) {
            logError("XTree::readFromStream, entry $ of $ failed, reading stops", i, count);
            clear();
            return false;
        }
        // entries arrive in key order: the end is the right place
        auto it = m_entries.emplace_hint(m_entries.end(), key, XVal());
        // A key that occurs twice gets no second entry: emplace_hint then returns the existing one
        // and this assignment replaces its value, so the last one wins.
        it->second = std::move(value);
    }
    return true;
}

// ---- memory, sizes, digests -------------------------------------------------------------------------

XByteArray XTree::wholeForm(const XTypeSupporter& supporter, bool* ok) const
{
    // The size is measured first so that the buffer can be allocated once at its exact length. The
    // digest is not needed here, hence the false.
    const XRamInfo info = XRamInfo::ramInfoFromTree(*this, supporter, false);
    XByteArray bytes;
    bool done = false;
    // resize takes an int, so the size has to stay below its maximum for the cast to be exact. A
    // measured size of 0 counts as a failure too.
    if (info.bytes > 0 && info.bytes < quint64(std::numeric_limits<int>::max())) {
        bytes.resize(int(info.bytes));
        XMemoryWrapper device(bytes, QIODevice::WriteOnly);
        // The final position must match the measured size. If ramInfoFromTree and the writer
        // disagreed, the buffer would end in bytes that were never written.
        done = writeToDevice(device, supporter) && quint64(device.pos()) == info.bytes;
    }
    if (!done) {
        logError("XTree::wholeForm, the tree cannot be written");
        bytes.clear();
    }
    if (ok)
        *ok = done;
    return bytes;
}

// Measures and writes like wholeForm, but into an XMem. An empty tree and a failed write both give
// a default XMem, so callers that test for size 0 cannot tell the two apart.
XMem XTree::createMem(const XTypeSupporter& supporter) const
{
    if (m_entries.empty()) {
        logDebug("XTree::createMem - Tree empty ?");
        return XMem();
    }
    const XRamInfo info = XRamInfo::ramInfoFromTree(*this, supporter, false);
    XMem mem(info.bytes, -1);
    XMemoryWrapper device(mem, QIODevice::WriteOnly);
    if (!writeToDevice(device, supporter) || quint64(device.pos()) != info.bytes) {
        logError("XTree::createMem, the tree cannot be written");
        return XMem();
    }
    return mem;
}

XByteArray XTree::createByteArray(const XTypeSupporter& supporter) const
{
    if (m_entries.empty())
        return XByteArray();
    return wholeForm(supporter, nullptr);
}

XRamInfo XTree::createRamInfo(const XTypeSupporter& supporter, bool withMD5) const
{
    return XRamInfo::ramInfoFromTree(*this, supporter, withMD5);
}

quint64 XTree::calc_mem_size(const XTypeSupporter& supporter) const
{
    return XRamInfo::ramInfoFromTree(*this, supporter, false).bytes;
}

MD5 XTree::calc_MD5(const XTypeSupporter& supporter) const
{
    return XRamInfo::ramInfoFromTree(*this, supporter, true).md5;
}

QString XTree::calc_MD5Sum(const XTypeSupporter& supporter) const
{
    return calc_MD5(supporter).hexdigest(true, true);
}

// Copies by writing the tree to memory and reading it back into the target, so the supporter must
// know the types of all values. A null target or the tree itself is ignored. Otherwise the target
// loses its old content, even when this tree is empty or cannot be written.
void XTree::copy(XTree* target, const XTypeSupporter& supporter) const
{
    if (target == nullptr || target == this)
        return;
    XMem mem = createMem(supporter);
    target->clear();
    if (mem.size() == 0)
        return;
    XMemoryWrapper device(mem, QIODevice::ReadOnly);
    target->readFromDevice(device, supporter);
}

XTree XTree::create_copy(const XTypeSupporter& supporter) const
{
    XTree tree;
    XMem mem = createMem(supporter);
    if (mem.size() == 0) {
        logWarning("XTree::create_copy - empty tree");
        return tree;
    }
    XMemoryWrapper device(mem, QIODevice::ReadOnly);
    tree.readFromDevice(device, supporter);
    return tree;
}

// The result is an empty tree when the memory is null or reading fails. Since a stored tree may
// also be empty, only ok tells success from failure.
XTree XTree::load(XMem& mem, const XTypeSupporter& supporter, bool* ok)
{
    XTree tree;
    bool done = false;
    if (mem.mem() != nullptr) {
        XMemoryWrapper device(mem, QIODevice::ReadOnly);
        done = tree.readFromDevice(device, supporter);
    }
    if (ok)
        *ok = done;
    return tree;
}

// ---- plain files ------------------------------------------------------------------------------------

bool XTree::saveAsFile(const QString& path, const XTypeSupporter& supporter)
{
    // This changes the tree itself, which is why saving is not const. It happens before the file
    // is opened, so it stays done even if the save fails.
    pointer_to_URL();
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        logError("XTree::saveAsFile, cannot create the folder of '$'", path);
        return false;
    }
    // QSaveFile collects the output in a temporary file and replaces the target only on commit, so
    // the old file survives a failure halfway through.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        logError("XTree::saveAsFile, cannot open '$': $", path, file.errorString());
        return false;
    }
    if (!writeToDevice(file, supporter)) {
        file.cancelWriting();
        logError("XTree::saveAsFile, writing '$' failed, the file stays as it was", path);
        return false;
    }
    QString reason;
    if (!commitSaveFile(file, &reason)) {
        logError("XTree::saveAsFile, cannot write '$', the file stays as it was: $", path, reason);
        return false;
    }
    // The tree is bound to the path only after the commit, so a failed save to a new path leaves
    // save() pointing at the previous file.
    m_filename = path;
    return true;
}

bool XTree::save(const XTypeSupporter& supporter)
{
    if (m_filename.isEmpty()) {
        logError("XTree::save, object is not bound to a valid filename");
        return false;
    }
    return saveAsFile(m_filename, supporter);
}

// A file that cannot be opened leaves the current content alone, while one that opens but cannot
// be read leaves the tree empty. The filename is not set here; the static load does that.
bool XTree::loadFromFile(const QString& path, const XTypeSupporter& supporter)
{
    // the reason names what stands there when it is no file ("it is a FIFO, not a file")
    QFile file(path);
    QString why;
    if (!openRegularFile(file, QIODevice::ReadOnly, &why)) {
        logError("XTree::loadFromFile, cannot open '$': $", path, why);
        return false;
    }
    return readFromDevice(file, supporter);
}

XTree XTree::load(const QString& path, const XTypeSupporter& supporter, bool* ok)
{
    XTree tree;
    const bool done = tree.loadFromFile(path, supporter);
    // only a tree that was read is bound to its file, so a later save cannot overwrite what failed to load
    if (done)
        tree.setFilename(path);
    if (ok)
        *ok = done;
    return tree;
}

// ---- compressed form --------------------------------------------------------------------------------

XByteArray XTree::write_to_compressed_bytes(const XTypeSupporter& supporter) const
{
    bool ok = false;
    const XByteArray whole = wholeForm(supporter, &ok);
    if (!ok)
        return XByteArray();
    return XByteArray::compress(whole);
}

bool XTree::read_from_compressed_bytes(const XByteArray& bytes, const XTypeSupporter& supporter)
{
    clear();
    // Bytes 0 to 15 hold the MD5 of everything from byte 16 on, and bytes 16 to 19 hold a length.
    // 20 bytes are therefore the least that can be checked, and the digest is compared before the
    // length is used.
    if (bytes.size() < 20 || MD5::md5_16(bytes.mid(16)) != bytes.left(16)) {
        logError("XTree::read_from_compressed_bytes, CHECKSUM-ERROR");
        return false;
    }
    // a tree without entries may have been stored as no bytes at all
    if (XByteArray(bytes.mid(16, 4)).readUInt32() == 0)
        return true;
    XByteArray whole = XByteArray::unCompress(bytes);
    if (whole.isEmpty()) {
        logError("XTree::read_from_compressed_bytes, the data cannot be uncompressed");
        return false;
    }
    XMemoryWrapper device(whole, QIODevice::ReadOnly);
    return readFromDevice(device, supporter);
}

bool XTree::save_as_compressed_file(const QString& path, const XTypeSupporter& supporter)
{
    const XByteArray bytes = write_to_compressed_bytes(supporter);
    if (bytes.isEmpty() || !XByteArray(bytes).saveToFile(path, 0)) {
        logError("XTree::save_as_compressed_file, problems");
        return false;
    }
    return true;
}

bool XTree::save_as_compressed_file(const QFileInfo& info, const XTypeSupporter& supporter)
{
    return save_as_compressed_file(info.absoluteFilePath(), supporter);
}

// The tree is untouched if the file cannot be loaded. Once the bytes are there,
// read_from_compressed_bytes clears it before checking them.
bool XTree::load_from_compressed_file(const QString& path, const XTypeSupporter& supporter)
{
    XByteArray bytes;
    if (!bytes.loadFromFile(path, 0)) {
        logError("XTree::load_from_compressed_file, problems");
        return false;
    }
    return read_from_compressed_bytes(bytes, supporter);
}

bool XTree::load_from_compressed_file(const QFileInfo& info, const XTypeSupporter& supporter)
{
    return load_from_compressed_file(info.absoluteFilePath(), supporter);
}

// ---- Base64 text ------------------------------------------------------------------------------------

QString XTree::create_string_base64(const XTypeSupporter& supporter) const
{
    const XByteArray bytes = write_to_compressed_bytes(supporter);
    if (bytes.isEmpty())
        return QString();
    return base64_encode(qt::asString(bytes));
}

// Reverses create_string_base64: the text is decoded to the compressed form, whose length and
// digest checks then also catch damaged text.
bool XTree::read_from_base64(const QString& text, const XTypeSupporter& supporter)
{
    clear();
    const XByteArray bytes(qt::fromString(base64_decode(text)));
    return read_from_compressed_bytes(bytes, supporter);
}

XTree XTree::create_tree_from_base64(const QString& text, const XTypeSupporter& supporter, bool* ok)
{
    XTree tree;
    const bool done = tree.read_from_base64(text, supporter);
    if (ok)
        *ok = done;
    return tree;
}

} // namespace orv
