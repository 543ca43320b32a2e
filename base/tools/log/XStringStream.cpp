/*
 * Text stream that can own its buffer, so that text can be written and then taken out as a
 * QString. Only the default constructor makes such a buffer, and the destructor frees it. The
 * first three constructors also set UTF-8 and the shared number notation, while the other four
 * leave QTextStream's defaults.
 */
#include <orv/XStringStream.h>

#include <orv/Log.h>

#include <QBuffer>

namespace orv {

QTextStream::RealNumberNotation XStringStream::defaultNumberNotation = QTextStream::FixedNotation;

XStringStream::XStringStream()
{
    auto* buffer = new QBuffer();
    buffer->open(QIODevice::ReadWrite);
    ownedBuffer = buffer;
    setDevice(buffer);
    iniTextBuilding();
}

XStringStream::XStringStream(QString& target) : QTextStream(&target, QIODevice::ReadWrite)
{
    iniTextBuilding();
}

XStringStream::XStringStream(QIODevice* device) : QTextStream(device)
{
    iniTextBuilding();
}

XStringStream::XStringStream(const QByteArray& array, QIODevice::OpenMode mode) : QTextStream(array, mode) {}

XStringStream::XStringStream(FILE* file, QIODevice::OpenMode mode) : QTextStream(file, mode) {}

XStringStream::XStringStream(QByteArray* array, QIODevice::OpenMode mode) : QTextStream(array, mode) {}

XStringStream::XStringStream(QString* target, QIODevice::OpenMode mode) : QTextStream(target, mode) {}

XStringStream::~XStringStream()
{
    // The base destructor runs after this body, so the device is detached before the buffer is
    // freed; otherwise QTextStream would be left with a dangling device.
    if (ownedBuffer) {
        flush();
        setDevice(nullptr);
        delete ownedBuffer;
    }
}

void XStringStream::iniTextBuilding()
{
    setCodec("UTF-8");
    setRealNumberNotation(defaultNumberNotation);
}

QString XStringStream::toString() const
{
    // Text still held by the stream must reach the target before it is read. Reading to the end
    // leaves the position there, so later writes append.
    auto* self = const_cast<XStringStream*>(this);
    self->flush();
    self->seek(0);
    return self->readAll();
}

bool XStringStream::isOK() const
{
    return status() == QTextStream::Ok;
}

QString XStringStream::statusToString() const
{
    switch (status()) {
    case QTextStream::Ok:
        return QStringLiteral("Ok");
    case QTextStream::ReadPastEnd:
        return QStringLiteral("ReadPastEnd");
    case QTextStream::ReadCorruptData:
        return QStringLiteral("ReadCorruptData");
    case QTextStream::WriteFailed:
        return QStringLiteral("WriteFailed");
    }
    return QStringLiteral("unknown");
}

void XStringStream::showStatus(unsigned int indent) const
{
    logDebug(indent, "XStringStream, Status:$", statusToString());
}

void XStringStream::appendF(const char* text)
{
    if (text)
        *this << text;
}

} // namespace orv
