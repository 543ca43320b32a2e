/*
 * Tests three parts of XTools: telling panels and splitters from other widgets, changing fonts
 * across a widget tree, and turning an in-memory file into a QImage. The font tests share a
 * fixture that builds a new tree for each test, in which one label has a font of its own, so that
 * a value set on it can be told from an inherited one. The image tests make their input in memory,
 * by encoding a QImage or by assembling PNG bytes by hand, and tag it with a MIME type before the
 * call.
 */
#include <gtest/gtest.h>

#include <orv/XMemFile.h>
#include <orv/XMimeType.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XSplitter.h>
#include <orv/lumex/XTools.h>

#include <QBuffer>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace orv;

TEST(XToolsPanels, ClassifiesFrameworkContainers)
{
    struct Case
    {
        const char* name;
        // A factory instead of a ready widget, so that each widget is created in its own loop pass
        // and deleted at the end of it.
        std::function<QWidget*()> make;
        bool content, panel, splitter;
    };
    // An XMainPanel counts both as content panel and as panel. A plain QSplitter is not a splitter
    // in this sense; only the XSplitter is.
    const Case cases[] = {
        {"plain widget", [] { return new QWidget; }, false, false, false},
        {"plain frame", [] { return new QFrame; }, false, false, false},
        {"Qt splitter", [] { return new QSplitter; }, false, false, false},
        {"panel", [] { return new XPanel(true); }, false, true, false},
        {"content panel", [] { return new XMainPanel(true); }, true, true, false},
        {"splitter", [] { return new XSplitter(true); }, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> w(c.make());
        EXPECT_EQ(XTools::isContentPanel(w.get()), c.content);
        EXPECT_EQ(XTools::isPanel(w.get()), c.panel);
        EXPECT_EQ(XTools::isSplitter(w.get()), c.splitter);
    }
    EXPECT_FALSE(XTools::isPanel(nullptr));
    EXPECT_FALSE(XTools::isSplitter(nullptr));
    EXPECT_FALSE(XTools::isContentPanel(nullptr));
}

TEST(XToolsPanels, WidgetInfoNamesPanelsAndSplitters)
{
    XPanel panel(true);
    panel.add(new QLabel(QStringLiteral("a")), false);
    // A panel is described by its own toString(), whose text ends with the child count; the one
    // label added above gives children:1.
    EXPECT_EQ(XTools::widgetInfo(&panel), panel.toString());
    EXPECT_TRUE(XTools::widgetInfo(&panel).endsWith(QStringLiteral("children:1")));
    XMainPanel content(true);
    // An XMainPanel is a panel too, yet its text is the bare name without a child count.
    EXPECT_EQ(XTools::widgetInfo(&content), QStringLiteral("XMainPanel"));
    XSplitter splitter(true);
    splitter.addWidget(new QLabel);
    splitter.addWidget(new QLabel);
    EXPECT_EQ(XTools::widgetInfo(&splitter), QStringLiteral("XSplitter, 2 widgets"));
    QSplitter plain;
    EXPECT_EQ(XTools::widgetInfo(&plain), QStringLiteral("widget"));
}

// A panel holding a plain container with a label and a sub-panel with a label.
class FontsInPanels : public ::testing::Test
{
protected:
    // Builds panel > box > inBox and panel > sub > inSub. Weights are set explicitly, so the
    // expected values do not depend on the application font.
    void SetUp() override
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(14);
        f.setWeight(QFont::Normal);
        panel.setFont(f);
        auto* box = panel.add(new QWidget, false);
        auto* boxLayout = new QVBoxLayout(box);
        inBox = new QLabel(QStringLiteral("in box"));
        // Adding the label to the layout makes box its parent; PlainContainerIsNotEntered gets at
        // the box through parentWidget().
        boxLayout->addWidget(inBox);
        sub = panel.add(new XPanel(true), false);
        inSub = sub->add(new QLabel(QStringLiteral("in sub")), false);
        QFont own(QStringLiteral("DejaVu Sans Mono"));
        own.setPixelSize(17);
        own.setWeight(QFont::Normal);
        // With its own family, size and weight, this label no longer inherits them from its
        // parents. A changed weight here must have been set on the label itself.
        inSub->setFont(own);
    }

    XPanel panel{true};
    QLabel* inBox = nullptr;
    XPanel* sub = nullptr;
    QLabel* inSub = nullptr;
};

TEST_F(FontsInPanels, PanelPassesTheFontToAllDescendantsOnlyWhenAsked)
{
    XTools::setFontWeightBold(&panel, false);
    EXPECT_EQ(panel.font().weight(), QFont::Bold);
    // inBox is not checked at this point: it has no weight of its own and could turn bold by plain
    // Qt inheritance, which would say nothing about the flag.
    EXPECT_EQ(inSub->font().weight(), QFont::Normal);

    XTools::setFontWeightBold(&panel, true);
    EXPECT_EQ(inBox->font().weight(), QFont::Bold);
    EXPECT_EQ(sub->font().weight(), QFont::Bold);
    EXPECT_EQ(inSub->font().weight(), QFont::Bold);
    EXPECT_EQ(inSub->font().pixelSize(), 17); // each widget keeps its own size
    EXPECT_EQ(inSub->font().family(), QStringLiteral("DejaVu Sans Mono"));
}

TEST_F(FontsInPanels, RelativeChangeReachesNestedWidgetsOnce)
{
    // Normal is 50 in Qt 5, so one step gives 60. If inBox first inherited the panel's 60 and was
    // then raised itself, it would end at 70.
    XTools::addFontWeight(&panel, 10, true);
    EXPECT_EQ(inBox->font().weight(), QFont::Normal + 10);
    EXPECT_EQ(inSub->font().weight(), QFont::Normal + 10);
}

TEST_F(FontsInPanels, PlainContainerIsNotEntered)
{
    auto* box = inBox->parentWidget();
    QFont own(QStringLiteral("DejaVu Sans"));
    own.setPixelSize(11);
    own.setWeight(QFont::Normal);
    own.setItalic(false);
    inBox->setFont(own); // a font of its own: nothing it inherits hides what is set on it
    QFont before = inBox->font();
    // The box is a plain QWidget and no panel, so only its own font may change; the label inside
    // keeps its slant and weight.
    XTools::setFontItalic(box, true);
    EXPECT_TRUE(box->font().italic());
    EXPECT_EQ(inBox->font().italic(), before.italic());
    EXPECT_EQ(inBox->font().weight(), before.weight());
}

namespace {

// Encodes a solid blue picture and tags it with the matching type. ext serves both as the format
// name for QImage::save and as the file extension for the MIME lookup, so it must be valid for
// both.
XMemFile memImage(const QSize& size, const char* ext)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, ext);
    XMemFile mem(bytes);
    mem.setMimeType(XMimeType::fromFileExtension(QString::fromLatin1(ext)));
    return mem;
}

// The CRC-32 that PNG puts after each chunk, computed bit by bit: start with all ones, shift
// towards the low end, complement the result.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        // char may be signed; without the cast a byte such as 0x89 would be sign-extended and
        // disturb the upper 24 bits.
        crc ^= quint8(ch);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores integers with the highest byte first: 60000 is 0xEA60 and becomes 00 00 EA 60.
void appendBE(QByteArray& out, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xFF));
}

// A PNG that declares the size in its header but carries no pixels.
QByteArray pngHeaderOnly(quint32 w, quint32 h)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray chunk("IHDR");
    appendBE(chunk, w);
    appendBE(chunk, h);
    // The length is given because the data holds zero bytes, where a plain C string would end.
    chunk.append("\x08\x02\x00\x00\x00", 5); // 8 bit RGB
    // 13 counts the data only: 4 bytes width, 4 bytes height and the 5 above. The type name IHDR
    // is left out of the length but is part of the checksum.
    appendBE(png, 13);
    png += chunk;
    appendBE(png, crc32(chunk));
    return png;
}

} // namespace

TEST(XToolsImageFromMem, ScalesByWidthAndForce)
{
    struct Case
    {
        const char* ext;
        unsigned int width;
        bool force;
        QSize expected;
    };
    // Width 0 keeps the size, even with force. A smaller width scales down in proportion, 40x20 at
    // 10 giving 10x5. A larger one counts only with force: 80 gives 80x40 with it and leaves 40x20
    // without.
    const Case cases[] = {
        {"png", 0, false, {40, 20}},  {"png", 0, true, {40, 20}},   {"png", 10, false, {10, 5}},
        {"png", 80, false, {40, 20}}, {"png", 80, true, {80, 40}},  {"png", 40, false, {40, 20}},
        {"bmp", 20, false, {20, 10}}, {"jpg", 20, false, {20, 10}}, {"jpg", 0, false, {40, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 width %2 force %3").arg(QLatin1String(c.ext)).arg(c.width).arg(c.force).toStdString());
        const QImage img = XTools::imageFromXMem(memImage({40, 20}, c.ext), c.width, c.force);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), c.expected);
    }
}

TEST(XToolsImageFromMem, RefusesWhatIsNoDecodableImage)
{
    XMemFile text(QByteArray("just text"));
    text.setMimeType(XMimeType::fromFileExtension(QStringLiteral("txt")));
    EXPECT_TRUE(XTools::imageFromXMem(text, 0, false).isNull());

    // The bytes are a valid PNG; the text type alone is enough for a refusal.
    XMemFile pngAsText = memImage({8, 8}, "png");
    pngAsText.setMimeType(XMimeType::fromFileExtension(QStringLiteral("txt")));
    EXPECT_TRUE(XTools::imageFromXMem(pngAsText, 0, false).isNull());

    // The reverse case: type and 8-byte signature are right, but no chunk follows.
    XMemFile broken(QByteArray("\x89PNG\r\n\x1a\nbroken", 14));
    broken.setMimeType(XMimeType::fromFileExtension(QStringLiteral("png")));
    EXPECT_TRUE(XTools::imageFromXMem(broken, 0, false).isNull());

    XMemFile empty;
    empty.setMimeType(XMimeType::fromFileExtension(QStringLiteral("png")));
    EXPECT_TRUE(XTools::imageFromXMem(empty, 0, false).isNull());
}

// The limit has to hold for the source and for the result. A target width of 100 does not rescue
// the huge source, and 40x20 forced to a width of 4000000 would become 4000000x2000000.
TEST(XToolsImageFromMem, HugeDeclaredSizeAllocatesNothing)
{
    // 60000 x 60000 pixels would need over 13 GB; the header alone must not lead to decoding
    XMemFile huge(pngHeaderOnly(60000, 60000));
    huge.setMimeType(XMimeType::fromFileExtension(QStringLiteral("png")));
    EXPECT_TRUE(XTools::imageFromXMem(huge, 0, false).isNull());
    EXPECT_TRUE(XTools::imageFromXMem(huge, 100, false).isNull());

    // forcing a huge width on a small image is refused too
    EXPECT_TRUE(XTools::imageFromXMem(memImage({40, 20}, "png"), 4000000, true).isNull());
}
