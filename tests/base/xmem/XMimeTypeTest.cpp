/*
 * Checks how a MIME type is found from a file extension or a text, written back as text, compared
 * and copied. The lookups run through tables, one in each direction, and these are not mirror
 * images of each other. Several cases fix where upper and lower case matter, since the answer
 * differs between the methods. The URL and the parameters travel with the type but follow rules of
 * their own in comparisons and in clear().
 */
#include <orv/XMimeType.h>
#include <orv/XRecord.h>

#include <gtest/gtest.h>

using orv::XMimeType;

// The lookup ignores case and skips one leading dot, so ".PNG" is found. "..png" still has a dot
// after that and falls back to application/octet-stream, as do unknown and empty extensions.
TEST(XMimeType, FromFileExtensionTable)
{
    struct Case
    {
        const char* ext;
        const char* type;
        const char* subtype;
    };
    const Case cases[] = {
        {"jpg", "image", "jpeg"},
        {".PNG", "image", "png"},
        {"Jpeg", "image", "jpeg"},
        {"ico", "image", "x-icon"},
        {"svg", "image", "svg+xml"},
        {"mgp", "video", "mpeg"},
        {"mpg", "application", "octet-stream"},
        {"qt", "video", "quicktime"},
        {"mp3", "audio", "mpeg"},
        {"jam", "audio", "x-jam"},
        {"c#", "text", "plain"},
        {"shtml", "text", "html"},
        {"csv", "text", "comma-separated-values"},
        {"", "application", "octet-stream"},
        {"..png", "application", "octet-stream"},
        {"xyz", "application", "octet-stream"},
    };
    for (const Case& c : cases) {
        const XMimeType m = XMimeType::fromFileExtension(c.ext);
        EXPECT_EQ(m.type(), QString(c.type)) << c.ext;
        EXPECT_EQ(m.subType(), QString(c.subtype)) << c.ext;
        EXPECT_FALSE(m.hasURL()) << c.ext;
    }
}

// The way back from a type to its extensions is case sensitive: "Image/PNG" finds nothing. The
// count is the length of the list, and getFileExtension() gives its first entry or an empty
// string. The default type has no extension, although many extensions lead to it.
TEST(XMimeType, ExtensionsOfATypeTable)
{
    struct Case
    {
        const char* type;
        const char* subtype;
        const char* first;
        size_t count;
    };
    const Case cases[] = {
        {"video", "mpeg", "mpeg", 3}, {"text", "plain", "txt", 6}, {"text", "html", "html", 3},
        {"text", "jam", "jam", 1},    {"audio", "x-jam", "", 0},   {"application", "octet-stream", "", 0},
        {"Image", "PNG", "", 0},      {"image", "", "", 0},
    };
    for (const Case& c : cases) {
        const XMimeType m(c.type, c.subtype);
        EXPECT_EQ(m.getFileExtensions().size(), c.count) << c.type << "/" << c.subtype;
        EXPECT_EQ(m.getFileExtension(), QString(c.first)) << c.type << "/" << c.subtype;
    }
}

TEST(XMimeType, FromFileSetsTheUrl)
{
    const XMimeType photo = XMimeType::fromFile(QString("Photo.JPG"));
    EXPECT_EQ(photo.toString(), QString("image/jpeg {Photo.JPG}"));
    const XMimeType archive = XMimeType::fromFile(QString("archive.tar.gz"));
    // An unknown extension gives the default type but still records the URL. A name without an
    // extension, such as README below, records none.
    EXPECT_TRUE(archive.isDefault());
    EXPECT_EQ(archive.url(), QString("archive.tar.gz"));
    const XMimeType readme = XMimeType::fromFile(QString("README"));
    EXPECT_TRUE(readme.isDefault());
    EXPECT_FALSE(readme.hasURL());
    EXPECT_TRUE(XMimeType::fromFile(QString()).isDefault());
    // Only the file name goes into the URL, the folder is left out.
    EXPECT_EQ(XMimeType::fromFile(QFileInfo("/some/dir/a.png")).url(), QString("a.png"));
}

TEST(XMimeType, FromStringAndToString)
{
    const XMimeType plain = XMimeType::fromString("text/plain; charset=utf-8");
    EXPECT_EQ(plain.type(), QString("text"));
    EXPECT_EQ(plain.subType(), QString("plain"));
    EXPECT_TRUE(plain.hasParameter());
    EXPECT_EQ(plain.parameter().getString("charset"), QString("utf-8"));
    const XMimeType only = XMimeType::fromString("image");
    EXPECT_EQ(only.type(), QString("image"));
    // Without a slash the whole text is the type and the subtype stays unset.
    EXPECT_FALSE(only.hasSubType());
    EXPECT_FALSE(XMimeType::fromString(QString()).hasType());

    XMimeType png("image", "png");
    png.setFileExtension("png");
    png.setURL("a.png");
    // The parameter key is part of the text form and is compared exactly as spelled here.
    EXPECT_EQ(png.toString(), QString("image/png;fileExension=\"png\" {a.png}"));
    EXPECT_EQ(XMimeType("image", "svg+xml").toString(), QString("image/svg+xml"));
}

TEST(XMimeType, PredicatesAndEquality)
{
    const XMimeType odd("Image", "PNG");
    EXPECT_TRUE(odd.isImage());
    EXPECT_TRUE(odd.isSubType_png());
    // isImage() and isSubType_png() ignore case, but isQtImage() refuses the same "Image/PNG".
    EXPECT_FALSE(odd.isQtImage());
    EXPECT_TRUE(XMimeType("image", "bmp").isQtImage());
    EXPECT_FALSE(XMimeType("image", "x-icon").isQtImage());
    EXPECT_TRUE(XMimeType("APPLICATION", "octet-stream").isDefault());
    // isDefault() ignores case in the type only, not in the subtype.
    EXPECT_FALSE(XMimeType("application", "Octet-Stream").isDefault());
    EXPECT_TRUE(XMimeType("AUDIO", "MPEG").isAudioMP3());

    XMimeType a("text", "plain");
    a.setURL("x");
    XMimeType b("text", "plain");
    b.setURL("y");
    // Equality looks past the URL, so "x" and "y" do not matter, yet it is case sensitive in the
    // subtype.
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a != XMimeType("text", "Plain"));

    a.setFileExtension("txt");
    a.clear();
    EXPECT_TRUE(a.toString().isEmpty());
    // clear() removes type and parameters but keeps the URL, and toString() is empty all the same.
    EXPECT_TRUE(a.hasURL());
    EXPECT_FALSE(a.hasParameter());

    XMimeType orvMime;
    orvMime.setOrvMime();
    EXPECT_TRUE(orvMime.isOrvMime());
    EXPECT_TRUE(orvMime.isSubType_xorv());
}

TEST(XMimeType, CopiesAreIndependent)
{
    XMimeType a("text", "plain");
    a.setFileExtension("txt");
    XMimeType b = a;
    b.parameter().setString("charset", "latin1");
    // The parameters are copied deeply: adding a charset to the copy leaves one attribute in the
    // original and two in the copy.
    EXPECT_EQ(a.parameter().countAttributes(), 1u);
    EXPECT_EQ(b.parameter().countAttributes(), 2u);
    XMimeType c = std::move(b);
    EXPECT_EQ(c.parameter().countAttributes(), 2u);
    EXPECT_EQ(c.type(), QString("text"));
    EXPECT_EQ(XMimeType::mtDefault.toString(), QString("application/octet-stream"));
}
