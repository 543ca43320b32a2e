// XML documents from random bytes: parsed (as a foreign document), written, parsed again.
// Checks: the written text parses; the second tree equals the first; writing the second tree
// gives the same text again. An own-file parse of the same text (variables substituted, no
// document folder for includes) must not crash either.
#include "../FuzzCheck.h"
#include <orv/XNode.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    std::unique_ptr<orv::XNode> first(orv::XNode::parseQByteArray(bytes));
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
