// XML documents from random bytes: parsed (as a foreign document), written, parsed again.
// Checks: the written text parses; the second tree equals the first; writing the second tree
// gives the same text again. An own-file parse of the same text (variables substituted, no
// document folder for includes) must not crash either.
//
// Long documents: an input that starts with the byte 0x01 is a repeat. The next two bytes (low
// first) give n, the rest (at most 64 bytes) is written 1 + 16 * n times, up to 1,000,000 times
// and 8 MB. Repeated top-level elements make a chain as deep as it is long, which every walk of
// the tree (count, copy, digest, search, checks, writer) must take without recursion.
#include "../FuzzCheck.h"
#include <orv/MD5.h>
#include <orv/XNode.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

constexpr uint8_t REPEAT_MARK = 0x01;
constexpr int MAX_UNIT = 64;
constexpr long long MAX_REPEATS = 1000000;
constexpr long long MAX_REPEATED_BYTES = 8 * 1024 * 1024;

QByteArray expandRepeat(const uint8_t* data, size_t size)
{
    const int n = data[1] | (data[2] << 8);
    const QByteArray unit(reinterpret_cast<const char*>(data + 3),
                          static_cast<int>(std::min<size_t>(size - 3, MAX_UNIT)));
    if (unit.isEmpty())
        return QByteArray();
    const long long times =
        std::min({1 + 16LL * n, MAX_REPEATS, MAX_REPEATED_BYTES / static_cast<long long>(unit.size())});
    return unit.repeated(static_cast<int>(times));
}

// Every walk of the tree gives what a plain count says.
void checkWalks(const orv::XNode& root)
{
    const unsigned int count = root.sizeRecursive(true);
    unsigned int visited = 0;
    std::unique_ptr<orv::XNode> copy(root.deepCopy());
    copy->iterateTree([&visited](orv::XNode*, unsigned int) {
        ++visited;
        return true;
    });
    CHECK(visited + 1 == count, visited, count);
    CHECK(copy->isEqualTree(root), copy->sizeRecursive(true), count);
    CHECK(copy->getMD5(true).toString() == root.getMD5(true).toString(), count, 0);
    const orv::XNode* last = copy.get();
    while (last->hasChildren())
        last = last->children().back();
    CHECK(last == copy.get() || copy->containsNodeRecursive(last), count, 0);
    CHECK(!root.containsNodeRecursive(last), count, 0);
    copy->checkDuplicateNames();
    CHECK(copy->initializeContents(), count, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const bool repeat = size > 3 && data[0] == REPEAT_MARK;
    const QByteArray bytes =
        repeat ? expandRepeat(data, size) : QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
    std::unique_ptr<orv::XNode> first(orv::XNode::parseQByteArray(bytes));
    if (first && repeat)
        checkWalks(*first);
    if (first) {
        const QString text = first->allAsString();
        std::unique_ptr<orv::XNode> second(orv::XNode::parseString(text));
        CHECK(second != nullptr, text.size(), 0);
        CHECK(second->isEqualTree(*first), second->sizeRecursive(true), first->sizeRecursive(true));
        const QString again = second->allAsString();
        CHECK(again == text, again.size(), text.size());
    }
    std::unique_ptr<orv::XNode> own(orv::XNode::parseQByteArray(bytes, nullptr, orv::XmlTrust::OwnFile));
    return 0;
}
