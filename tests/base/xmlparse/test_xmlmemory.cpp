#include <orv/XNode.h>
#include <orv/XNodeParseControl.h>

#include "common/AddressSpace.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>

#include "common/LogCaptureScope.h"

using namespace orv;

namespace {

// One root with a million small elements: about 30 MB of text.
QByteArray smallElements()
{
    QByteArray doc = "<r>";
    for (int i = 0; i < 1000000; ++i)
        doc += "<item id=\"" + QByteArray::number(i) + "\" v=\"" + QByteArray::number(i * 7) + "\"/>\n";
    doc += "</r>";
    return doc;
}

// Under an address space limit a document whose tree does not fit fails the parse: null, an
// ERROR line and the control's flag, never std::bad_alloc out of the parse (which ended the
// process). Memory and string parses fail the same way, and a small parse works afterwards.
TEST(XmlMemoryDeathTest, ParseFailsWhenTheTreeDoesNotFit)
{
    if (orvtest::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("many.xml"));
    const QByteArray doc = smallElements();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(f.write(doc), doc.size());
    }
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            LogCaptureScope log;
            const QByteArray big = doc.repeated(4);
            auto control = XNode_Parse_Control::create();
            if (!orvtest::limitAddressSpace(256ull << 20)) {
                dir.remove();
                std::_Exit(3);
            }
            const XNode* fromFile = XNode::parseFile(path, nullptr, control);
            const XNode* fromText = XNode::parseQByteArray(big);
            std::unique_ptr<XNode> small(XNode::parseString(QStringLiteral("<a><b/></a>")));
            const bool failed = !fromFile && !fromText && control->outOfMemory.load() && control->percent == 100;
            const bool told = log.has(QStringLiteral("XNode::parseFile, no memory for the"))
                              && log.has(QStringLiteral("XNode::parseQByteArray"));
            // the child made a folder of its own: nothing else removes it
            dir.remove();
            std::_Exit(failed && told && small && small->sizeRecursive(true) == 2 ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
