// Typed-tree binary streams from random bytes, read as a whole tree (plain and compressed form).
// Checks: a refused stream leaves the tree empty; an accepted one writes back, and what it writes
// reads again to the same bytes. The input is an exactly sized heap copy, so the address
// sanitizer sees any read past it.
#include "../FuzzCheck.h"
#include <orv/XDataStream.h>
#include <orv/XMemDevice.h>
#include <orv/XStringStream.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

void checkRoundTrip(orv::XTree& tree, const orv::XTypeSupporter& supporter)
{
    // the text forms must not fail on what was read
    orv::XStringStream text;
    tree.toStream(text, supporter, 0, QString(), false, -1);
    (void)tree.toStringExtended(supporter);

    orv::XByteArray first;
    first.resize(int(orv::XRamInfo::ramInfoFromTree(tree, supporter, false).bytes));
    {
        orv::XMemoryWrapper out(first, QIODevice::WriteOnly);
        CHECK(tree.writeToDevice(out, supporter), first.size(), 0);
        CHECK(out.pos() == first.size(), out.pos(), first.size());
    }
    orv::XTree again;
    {
        orv::XMemoryWrapper in(first, QIODevice::ReadOnly);
        CHECK(again.readFromDevice(in, supporter), first.size(), 0);
    }
    orv::XByteArray second;
    second.resize(int(orv::XRamInfo::ramInfoFromTree(again, supporter, false).bytes));
    {
        orv::XMemoryWrapper out(second, QIODevice::WriteOnly);
        CHECK(again.writeToDevice(out, supporter), second.size(), 0);
    }
    CHECK(first == second, first.size(), second.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const orv::XTypeSupporter& supporter = orv::XTypeSupporter::basicTypes();
    std::unique_ptr<char[]> copy(new char[size ? size : 1]);
    std::memcpy(copy.get(), data, size);

    orv::XTree tree;
    bool ok = false;
    {
        orv::XMemoryWrapper in(copy.get(), quint64(size), QIODevice::ReadOnly);
        ok = tree.readFromDevice(in, supporter);
    }
    if (!ok)
        CHECK(tree.isEmpty(), (long long)tree.countEntries(), 0);
    else
        checkRoundTrip(tree, supporter);

    // the same bytes as a compressed form: refused unless the digest fits
    orv::XTree compressed;
    const orv::XByteArray bytes(copy.get(), int(size));
    if (!compressed.read_from_compressed_bytes(bytes, supporter))
        CHECK(compressed.isEmpty(), (long long)compressed.countEntries(), 0);
    return 0;
}
