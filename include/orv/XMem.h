#ifndef ORV_XMEM_H
#define ORV_XMEM_H

#include <orv/base_export.h>
#include <orv/AbstractMemory.h>

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace orv {

struct XRamInfo;

// Owned, growable heap block.
class ORV_BASE_EXPORT XMem : public AbstractMemory
{
public:
    XMem();
    XMem(quint64 size, int fill);
    explicit XMem(const char* text);
    explicit XMem(const QString& text);
    explicit XMem(const QByteArray& array);
    explicit XMem(const std::string& text);
    XMem(const XMem& other);
    XMem(XMem&& other) noexcept;
    ~XMem() override;

    XMem& operator=(const XMem& other);
    XMem& operator=(XMem&& other) noexcept;
    XMem& operator=(const std::string& text);
    XMem& operator=(const QString& text);
    XMem& operator=(const char* text);
    XMem& operator=(const QByteArray& array);

    const char* mem() const override;
    char* mem() override;
    quint64 length() const override;
    XByteArray createByteArray() const override;
    bool setMem(const void* data, quint64 size) override;
    using AbstractMemory::setString;
    QString toString(quint64 head, quint64 tail, bool ascii, bool hex, bool md5) const override;

    virtual void setString(const char* text);
    virtual void set_raw_data(const QByteArray& array);
    virtual void set_raw_data(const void* data, quint64 size);
    virtual void append_raw_data(const QByteArray& array);
    virtual void append_raw_data(const void* data, quint64 size);
    virtual void clear();
    virtual bool loadFromFile(const QString& path, quint64 maxBytes);

    void setString(const QString& text);
    void setString(const std::string& text);
    void setQByteArray(const QByteArray& array) { set_raw_data(array); }
    void append_string(const QString& text);
    void reAlloc(quint64 size, int fill);
    bool setCharAtPos(char value, quint64 pos);
    bool charAtPos(char& out, quint64 pos);

    quint64 size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    explicit operator bool() const;
    unsigned int getCounterMemBlock() const { return m_serial; }
    quint64 capacity() const { return m_capacity; }

    QString get_string() const;
    quint64 stringLen() const;
    XMem copy();
    XRamInfo createRamInfo() const;

    void set_string_array(const std::vector<QString>& list);
    // Empty when the block does not hold exactly one complete string array (nothing left over).
    std::vector<QString> get_string_array() const;

    bool loadFromFileAsString(const QString& path);
    bool loadMem(const QString& path);
    bool saveMem(const QString& path);
    bool saveToFile(const QString& path, quint64 count);

protected:
    void _assign(const XMem& other);
    // Sizes the block for size bytes read from path; false, with an ERROR line and ENOMEM in the
    // error word, when that much memory cannot be had.
    bool resizeForLoad(quint64 size, const QString& path);
    // Reads the file (at most maxBytes of it, all for 0) into the block; true when bytes were
    // read. A file that cannot be opened logs openFailure at ERROR with the path, sets error 100
    // and leaves the block as it was.
    bool readFile(const QString& path, quint64 maxBytes, const char* openFailure);

private:
    void resizeTo(quint64 size);
    void reserveFor(quint64 size);
    bool tryReserve(quint64 size);
    void releaseAll();
    static unsigned int nextSerial();

    char* m_data = nullptr;
    quint64 m_size = 0;
    quint64 m_capacity = 0;
    unsigned int m_serial = 0;
};

} // namespace orv

#endif
