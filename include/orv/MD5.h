#ifndef ORV_MD5_H
#define ORV_MD5_H

#include <orv/base_export.h>

#include <QByteArray>
#include <QString>

namespace orv {

// MD5 message digest (RFC 1321), fed incrementally.
class ORV_BASE_EXPORT MD5
{
public:
    MD5();
    MD5(const unsigned char* buffer, unsigned int length);
    MD5(const void* buffer, unsigned int length);
    explicit MD5(const QString& text);
    // A finalized object holding the given 16 digest bytes.
    explicit MD5(const unsigned char* digest);

    void update(const unsigned char* input, unsigned int length);
    void update(const char* input, unsigned int length);
    void update(char c);
    void updateString(const QString& text);
    void updateString(const char* text);
    void updateFile(const char* path);

    MD5& finalize();
    const unsigned char* getDigest() const { return m_digest; }
    void setInvalid();
    bool isValid() const;
    explicit operator bool() const { return isValid(); }
    bool isFinalized() const { return m_finalized; }

    bool operator==(const MD5& other) const;
    bool operator!=(const MD5& other) const { return !(*this == other); }
    bool isSame(const MD5& other) const { return *this == other; }

    QString toString() const;
    QString hexdigest(bool upper, bool blanks) const;
    QByteArray hexDigest(bool blanks) const;
    static QString bytes16AsHex(const char* digest);

    static QString md5FromBuffer(const unsigned char* buffer, unsigned int length);
    static MD5 md5_from_Buffer(const unsigned char* buffer, unsigned int length);
    static QString md5FromString(const QString& text);
    // A missing or unreadable file gives the text of the invalid (all-zero) digest.
    static QString md5FromFile(const char* path);
    static QString md5FromFile(const QString& path);
    static QByteArray md5_16(const QByteArray& data);
    static QByteArray md5FromQByteArray(const QByteArray& data, bool unused = false);
    // Feeds the file's bytes into md5; false when the file cannot be read completely.
    static bool addMD5FromFile(const char* path, MD5& md5);

private:
    void transform(const unsigned char block[64]);

    bool m_finalized = false;
    unsigned char m_buffer[64];
    quint32 m_count[2];
    quint32 m_state[4];
    unsigned char m_digest[16];
};

} // namespace orv

#endif
