#ifndef ORV_TESTS_COMMON_EXACTBLOCK_H
#define ORV_TESTS_COMMON_EXACTBLOCK_H

#include <orv/AbstractMemory.h>
#include <orv/XByteArray.h>

#include <cstring>
#include <memory>
#include <string>

namespace orvtest {

// A memory block of exactly the given bytes on the heap: the address sanitizer reports a read
// of the byte after the block (a QByteArray would hide it behind its terminator).
class ExactBlock : public orv::AbstractMemory
{
public:
    ExactBlock(const void* data, size_t size) : m_size(size), m_data(size ? new char[size] : nullptr)
    {
        if (size)
            std::memcpy(m_data.get(), data, size);
    }
    explicit ExactBlock(const std::string& bytes) : ExactBlock(bytes.data(), bytes.size()) {}

    const char* mem() const override { return m_data.get(); }
    char* mem() override { return m_data.get(); }
    quint64 length() const override { return m_size; }
    orv::XByteArray createByteArray() const override { return orv::XByteArray(m_data.get(), static_cast<int>(m_size)); }

private:
    size_t m_size;
    std::unique_ptr<char[]> m_data;
};

} // namespace orvtest

#endif
