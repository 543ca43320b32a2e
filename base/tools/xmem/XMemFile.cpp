#include <orv/XMemFile.h>

#include <orv/FileTools.h>
#include <orv/Log.h>


namespace orv {

XMemFile::XMemFile() = default;
XMemFile::XMemFile(quint64 size, int fill) : XMem(size, fill) {}
XMemFile::XMemFile(const char* text) : XMem(text) {}
XMemFile::XMemFile(const QString& text) : XMem(text) {}
XMemFile::XMemFile(const QByteArray& array) : XMem(array) {}
XMemFile::XMemFile(const std::string& text) : XMem(text) {}

XMemFile::XMemFile(const XMemFile& other) : XMem(), m_mime(other.m_mime)
{
    _assign(other);
}

XMemFile::XMemFile(XMemFile&& other) noexcept : XMem(std::move(other)), m_mime(other.m_mime) {}

XMemFile::~XMemFile() = default;

XMemFile& XMemFile::operator=(const XMemFile& other)
{
    if (this != &other) {
        _assign(other);
        m_mime = other.m_mime;
    }
    return *this;
}

XMemFile& XMemFile::operator=(XMemFile&& other) noexcept
{
    if (this != &other) {
        XMem::operator=(std::move(other));
        m_mime = other.m_mime;
    }
    return *this;
}

void XMemFile::setString(const char* text)
{
    XMem::setString(text);
    m_mime.clear();
}

void XMemFile::set_raw_data(const void* data, quint64 size)
{
    XMem::set_raw_data(data, size);
    m_mime.clear();
}

void XMemFile::clear()
{
    XMem::clear();
    m_mime.clear();
}

bool XMemFile::loadFromFile(const QString& path, quint64 maxBytes)
{
    if (maxBytes == 0) {
        m_mime = XMimeType::fromFileExtension(getFileExtension(path, true));
        m_mime.setURL(path);
    }
    return readFile(path, maxBytes, "XFileMem::loadFromFile, cannot open file '$' for reading");
}

QString XMemFile::asString() const
{
    if (size() == 0)
        return QString();
    return QString::fromUtf8(mem(), int(size()));
}

QString XMemFile::fromFile(const QString& path)
{
    XMemFile file;
    if (!file.loadFromFileAsString(path)) {
        logError("XMemFile::load, cannot load <<<$>>>, return empty QString", path);
        return QString();
    }
    return file.asString();
}

QString XMemFile::fromFile(const QFileInfo& info)
{
    return fromFile(info.absoluteFilePath());
}

} // namespace orv
