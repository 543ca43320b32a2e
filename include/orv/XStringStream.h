#ifndef ORV_XSTRINGSTREAM_H
#define ORV_XSTRINGSTREAM_H

#include <orv/base_export.h>

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QTextStream>

#include <cstdio>

namespace orv {

// Text builder: a QTextStream that writes UTF-8 and real numbers in fixed notation.
class ORV_BASE_EXPORT XStringStream : public QTextStream
{
public:
    static QTextStream::RealNumberNotation defaultNumberNotation;

    XStringStream();
    explicit XStringStream(QString& target);
    explicit XStringStream(QIODevice* device);
    XStringStream(const QByteArray& array, QIODevice::OpenMode mode);
    XStringStream(FILE* file, QIODevice::OpenMode mode);
    XStringStream(QByteArray* array, QIODevice::OpenMode mode);
    XStringStream(QString* target, QIODevice::OpenMode mode);
    ~XStringStream() override;

    XStringStream(const XStringStream&) = delete;
    XStringStream& operator=(const XStringStream&) = delete;

    // Everything written so far (the whole stream from position 0).
    QString toString() const;
    bool isOK() const;
    QString statusToString() const;
    void showStatus(unsigned int indent) const;
    void appendF(const char* text);

private:
    void iniTextBuilding();

    QIODevice* ownedBuffer = nullptr;
};

} // namespace orv

#endif
