/*
 * Tests how trees are written to and read from bytes, both when things go well and when the data
 * is damaged. The first group sends the fixture through devices, memory, files, compression and
 * Base64 and compares digests. The second feeds cut or hand-built streams to the reader, which
 * must return false and leave the target tree empty. A supporter decides which tree types can be
 * read or written, so one with an additional record type is defined here. The helper Bytes follows
 * the stream layout field by field, so a change of the format has to be made there too.
 */
#include "common/LogCapture.h"
#include "common/TreeFixture.h"

#include <orv/StringTools.h>
#include <orv/XDataStream.h>
#include <orv/XMemDevice.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace orv;

namespace {

const XTypeSupporter& basic()
{
    return XTypeSupporter::basicTypes();
}

// QBuffer wants a QByteArray that is not const, hence the copy, which lives until the read is
// over.
bool readBytes(const QByteArray& bytes, XTree& tree, const XTypeSupporter& s = XTypeSupporter::basicTypes())
{
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return tree.readFromDevice(buffer, s);
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program record with a tree class of its own and the supporter that knows it.
class AppRecord : public XTree
{
public:
    static QString staticTypeName() { return QStringLiteral("AppRecord"); }
    QString getTypeAsString() const override { return staticTypeName(); }
};

class AppSupporter : public XTypeSupporter
{
public:
    // Registering the name makes the type known. The two overrides below are needed as well, since
    // they create the actual AppRecord objects when reading.
    AppSupporter()
    {
        setName(QStringLiteral("app"));
        addTreeType(AppRecord::staticTypeName());
    }

protected:
    bool readTree(XDataStream& stream, XVal& value, const QString& type) const override
    {
        // The base class goes first and handles the types it knows. Only when it declines is the
        // name compared with the record type, and any other name ends in false, which fails the
        // read.
        if (XTypeSupporter::readTree(stream, value, type))
            return true;
        return type == AppRecord::staticTypeName() && readTreeOf<AppRecord>(stream, value);
    }
    // The same order for arrays of trees, where the element type decides. The count comes from the
    // stream, so it can be any number a damaged file contains.
    bool readTreeArray(XDataStream& stream, const QString& elementType, XVal& value, quint64 count) const override
    {
        if (XTypeSupporter::readTreeArray(stream, elementType, value, count))
            return true;
        return elementType == AppRecord::staticTypeName() && readTreeArrayOf<AppRecord>(stream, value, count);
    }
};

// Builder of hand-made streams.
struct Bytes
{
    // The data must be declared before the stream, because members are set up in this order and
    // the stream takes the address of data.
    QByteArray data;
    QDataStream s{&data, QIODevice::WriteOnly};
    // The version fixes how QDataStream encodes Qt types, so the bytes stay the same with newer Qt
    // releases.
    Bytes() { s.setVersion(QDataStream::Qt_5_6); }
    // Long form of a string: a 64-bit length in bytes, then the UTF-8 bytes without a closing
    // zero. The type name of the outermost tree and the keys use it.
    Bytes& str(const QByteArray& utf8)
    {
        s << qint64(utf8.size());
        s.writeRawData(utf8.constData(), utf8.size());
        return *this;
    }
    // Short form with a single length byte, used for the type name of an entry. It can describe at
    // most 255 bytes.
    Bytes& shortStr(const QByteArray& utf8)
    {
        s << quint8(utf8.size());
        s.writeRawData(utf8.constData(), utf8.size());
        return *this;
    }
    Bytes& i8(qint8 v)
    {
        s << v;
        return *this;
    }
    Bytes& i32(qint32 v)
    {
        s << v;
        return *this;
    }
    Bytes& i64(qint64 v)
    {
        s << v;
        return *this;
    }
    // The string format of Qt itself: a 32-bit length in bytes, then UTF-16. Element types of
    // arrays are written like this, unlike keys and other type names.
    Bytes& qstr(const QString& v)
    {
        s << v;
        return *this;
    }
    Bytes& raw(const QByteArray& v)
    {
        s.writeRawData(v.constData(), v.size());
        return *this;
    }
    // the start of a whole tree with one entry
    Bytes& head(const QByteArray& key = "k") { return str("XTree").i32(1).str(key); }
};

// A tree nested depth levels deep: {a: {a: ... {}}}.
QByteArray nestedStream(int depth)
{
    // For depth 1 this gives the name XTree, the count 1, the key "a", the tree category, the
    // short name XTree and the count 0. The last count closes the innermost tree; an outer tree
    // needs no end mark because its count was 1.
    Bytes b;
    b.str("XTree");
    for (int i = 0; i < depth; ++i)
        b.i32(1).str("a").i8(XCategory::TREE).shortStr("XTree");
    b.i32(0);
    return b.data;
}

} // namespace

// The fixture through every persistence form: the digests of all results agree.
TEST(XTreePersistence, EveryFormKeepsTheDigest)
{
    QTemporaryDir dir;
    XTree root;
    buildFixture(root);
    const MD5 digest = root.calc_MD5(basic());
    const QString sum = root.calc_MD5Sum(basic());
    // An MD5 value has 16 bytes, so 32 hex digits and 15 separators between the pairs make 47
    // characters.
    EXPECT_EQ(sum.size(), 47);

    // Each entry fills the tree it is given and reports success. They run one after another on the
    // same root, so none of them may change it.
    std::vector<std::pair<const char*, std::function<bool(XTree&)>>> forms;
    forms.emplace_back("device", [&](XTree& t) {
        QBuffer b;
        b.open(QIODevice::ReadWrite);
        if (!root.writeToDevice(b, basic()))
            return false;
        // Writing leaves the position at the end of the buffer, and without going back the read
        // would find no data.
        b.seek(0);
        return t.readFromDevice(b, basic());
    });
    forms.emplace_back("memory block", [&](XTree& t) {
        XMem mem = root.createMem(basic());
        bool ok = false;
        t = XTree::load(mem, basic(), &ok);
        return ok;
    });
    forms.emplace_back("byte array", [&](XTree& t) {
        XByteArray bytes = root.createByteArray(basic());
        XMemoryWrapper device(bytes, QIODevice::ReadOnly);
        return t.readFromDevice(device, basic());
    });
    forms.emplace_back("plain file", [&](XTree& t) {
        // The folder "sub" does not exist yet, so saveAsFile has to create it.
        const QString path = dir.filePath(QStringLiteral("sub/plain.bin"));
        return root.saveAsFile(path, basic()) && t.loadFromFile(path, basic());
    });
    forms.emplace_back("bound file", [&](XTree& t) {
        const QString path = dir.filePath(QStringLiteral("bound.bin"));
        if (!root.saveAsFile(path, basic()))
            return false;
        bool ok = false;
        // The static load remembers the path in the tree, and this is what save without a path
        // relies on.
        t = XTree::load(path, basic(), &ok);
        return ok && t.getFilename() == path && t.save(basic());
    });
    forms.emplace_back("compressed file", [&](XTree& t) {
        const QString path = dir.filePath(QStringLiteral("packed.bin"));
        return root.save_as_compressed_file(path, basic()) && t.load_from_compressed_file(path, basic());
    });
    forms.emplace_back("compressed bytes", [&](XTree& t) {
        return t.read_from_compressed_bytes(root.write_to_compressed_bytes(basic()), basic());
    });
    forms.emplace_back("base64", [&](XTree& t) {
        bool ok = false;
        t = XTree::create_tree_from_base64(root.create_string_base64(basic()), basic(), &ok);
        return ok;
    });
    forms.emplace_back("copy", [&](XTree& t) {
        // copy gives no result to test, so a failure would show in the digest comparison of the
        // loop.
        root.copy(&t, basic());
        return true;
    });
    forms.emplace_back("create_copy", [&](XTree& t) {
        t = root.create_copy(basic());
        return true;
    });
    for (auto& form : forms) {
        SCOPED_TRACE(form.first);
        XTree back;
        ASSERT_TRUE(form.second(back));
        EXPECT_EQ(back.calc_MD5(basic()), digest);
        EXPECT_EQ(back.calc_MD5Sum(basic()), sum);
        // links point into the new tree
        XLink* toElement = back.getPointer<XLink>(QStringLiteral("toElement"));
        ASSERT_NE(toElement, nullptr);
        // The target is looked up in back and not in root. A link that kept a pointer to the old
        // tree would fail here although its url is right.
        EXPECT_EQ(toElement->object(), back.pointerFromPath<XTree>(QStringLiteral("/list/1")));
        EXPECT_EQ(back.getPointer<XLink>(QStringLiteral("toRoot"))->object(), &back);
        EXPECT_EQ(back.get_XByteArray(QStringLiteral("bytes")), fixtureBytes(1000));
    }
    // the measurement agrees with the bytes
    const XByteArray bytes = root.createByteArray(basic());
    // Measuring the tree must give the same size and the same digest as really writing it and
    // hashing the bytes.
    const XRamInfo info = XRamInfo::ramInfoFromTree(root, basic(), true);
    EXPECT_EQ(info.bytes, quint64(bytes.size()));
    EXPECT_EQ(info.md5, XRamInfo::ramInfoFromRawMemory(bytes.constData(), quint64(bytes.size())).md5);
}

// A link to the root is written as "/"; links without target keep their url.
TEST(XTreePersistence, LinkUrlsInTheStream)
{
    XTree root;
    root.set(QStringLiteral("child"), XTree());
    root.setLink(QStringLiteral("up"), &root);
    const XByteArray bytes = root.createByteArray(basic());
    // The pattern is the long string form of "/": the 64-bit length 1 and then the one character.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("0000000000000001") + "/"));
    XTree back;
    ASSERT_TRUE(readBytes(bytes, back));
    EXPECT_EQ(back.getPointer<XLink>(QStringLiteral("up"))->object(), &back);

    // a link without target keeps its url, and what follows it reads on
    XTree dangling;
    // The link is built directly, because setLink refuses a path that leads nowhere.
    dangling.set(QStringLiteral("a"), XLink(QStringLiteral("/gone")));
    dangling.set(QStringLiteral("b"), qint32(9));
    XTree back2;
    ASSERT_TRUE(readBytes(dangling.createByteArray(basic()), back2));
    EXPECT_EQ(back2.getPointer<XLink>(QStringLiteral("a"))->url(), QStringLiteral("/gone"));
    EXPECT_EQ(back2.getPointer<XLink>(QStringLiteral("a"))->object(), nullptr);
    EXPECT_EQ(back2.get<qint32>(QStringLiteral("b"), 0), 9);
}

// Another tree type, a digest mismatch or a damaged file: false, an empty tree, and no bound file.
TEST(XTreePersistence, MismatchesFailAndBindNothing)
{
    QTemporaryDir dir;
    const AppSupporter app;
    XTree plain;
    buildFixture(plain);
    AppRecord record;
    // The record covers both overrides of the supporter in its life: it is a tree of its own type
    // and contains an array of such trees.
    record.setString(QStringLiteral("exe"), QStringLiteral("/usr/bin/true"));
    XTreeArray records;
    records.createArray<AppRecord>(2)[1].setString(QStringLiteral("x"), QStringLiteral("y"));
    record.set(QStringLiteral("more"), std::move(records));

    const QString recordPath = dir.filePath(QStringLiteral("apps.bin"));
    ASSERT_TRUE(record.save_as_compressed_file(recordPath, app));
    AppRecord recordBack;
    ASSERT_TRUE(recordBack.load_from_compressed_file(recordPath, app));
    EXPECT_EQ(recordBack.calc_MD5(app), record.calc_MD5(app));
    EXPECT_EQ(recordBack.get_tree_array(QStringLiteral("more")).type(), QStringLiteral("AppRecord"));

    // an XTree does not read an AppRecord file, nor the other way round
    XTree wrong;
    // The old entry shows that a failed load also clears what was there, so that a caller cannot
    // take stale content for the loaded one.
    wrong.setString(QStringLiteral("old"), QStringLiteral("content"));
    EXPECT_FALSE(wrong.load_from_compressed_file(recordPath, app));
    EXPECT_TRUE(wrong.isEmpty());
    const QString plainPath = dir.filePath(QStringLiteral("plain.bin"));
    ASSERT_TRUE(plain.saveAsFile(plainPath, basic()));
    AppRecord wrongRecord;
    EXPECT_FALSE(wrongRecord.loadFromFile(plainPath, app));
    EXPECT_TRUE(wrongRecord.isEmpty());
    // the basic supporter does not know the record type
    XTree holder;
    holder.set(QStringLiteral("rec"), AppRecord());
    // The null device spares a file, since only the result counts. The temporary lives until the
    // end of the full expression, so the reference stays valid during the call.
    EXPECT_FALSE(holder.writeToDevice(*std::make_unique<XNullDevice>(false), basic()));

    // a damaged compressed file and a damaged Base64 text
    QByteArray damaged = fileBytes(recordPath);
    // The exclusive or with 0x55 flips four bits, so the byte is different whatever it was before.
    damaged[damaged.size() - 3] = char(damaged[damaged.size() - 3] ^ 0x55);
    // recordBack still has the content of the good load, which the failed read must remove.
    EXPECT_FALSE(recordBack.read_from_compressed_bytes(XByteArray(damaged), app));
    EXPECT_TRUE(recordBack.isEmpty());
    // one decimal digit of the byte list changed
    QString numbers = base64_decode(plain.create_string_base64(basic()));
    // Only 0 to 8 are searched, so that adding one gives another digit: 8 becomes 9, but 9 would
    // become a character that is no digit. Starting at position 40 skips the beginning of the
    // list.
    const int digit = numbers.indexOf(QRegularExpression(QStringLiteral("[0-8]")), 40);
    numbers[digit] = QChar(numbers[digit].unicode() + 1);
    const QString text = base64_encode(numbers);
    // Set to true first, so the false expected below must come from the call.
    bool ok = true;
    EXPECT_TRUE(XTree::create_tree_from_base64(text, basic(), &ok).isEmpty());
    EXPECT_FALSE(ok);
    // An empty tree is a valid result as well. Only ok separates it from a failure, since both
    // give an empty tree.
    EXPECT_TRUE(XTree::create_tree_from_base64(XTree().create_string_base64(basic()), basic(), &ok).isEmpty());
    EXPECT_TRUE(ok);

    // a failed load binds no file name, so no save can overwrite the file
    QFile::remove(plainPath);
    {
        QFile f(plainPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a tree at all");
    }
    XTree loaded = XTree::load(plainPath, basic(), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(loaded.getFilename().isEmpty());
    // Without a bound path save has no target and returns false, so the foreign content of the
    // file stays.
    EXPECT_FALSE(loaded.save(basic()));
    EXPECT_EQ(fileBytes(plainPath), QByteArray("not a tree at all"));
    EXPECT_FALSE(loaded.loadFromFile(dir.filePath(QStringLiteral("missing.bin")), basic()));
}

// A value of no known kind is refused: nothing unreadable is written and the old file stays.
TEST(XTreePersistence, WriterRefusesUnknownValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.bin"));
    XTree good;
    good.set(QStringLiteral("a"), qint32(1));
    ASSERT_TRUE(good.saveAsFile(path, basic()));
    const QByteArray before = fileBytes(path);

    XTree bad;
    bad.set(QStringLiteral("a"), qint32(2));
    bad.getVal(QStringLiteral("empty")); // inserts a holder without value
    EXPECT_FALSE(bad.saveAsFile(path, basic()));
    EXPECT_EQ(fileBytes(path), before);
    // The forms without a file report the refusal by an empty result, so callers have to check the
    // size.
    EXPECT_EQ(bad.createMem(basic()).size(), 0u);
    EXPECT_TRUE(bad.create_string_base64(basic()).isEmpty());

    XTree wrongCategory;
    wrongCategory.set(QStringLiteral("n"), qint32(3));
    // The holder now claims to be a tree while it contains an int32. The writer must notice the
    // conflict, or it would treat the number as a tree object.
    wrongCategory.getVal(QStringLiteral("n")).setCategory(XCategory::TREE);
    EXPECT_FALSE(wrongCategory.saveAsFile(path, basic()));
    // Comparing the bytes shows that the existing file was not opened for writing and cut before
    // the refusal.
    EXPECT_EQ(fileBytes(path), before);

    // a folder that cannot be created fails without ending the program
    EXPECT_FALSE(good.saveAsFile(QStringLiteral("/proc/no/such/dir/x.bin"), basic()));
}

// Every prefix of a valid stream is refused and leaves the tree empty.
TEST(XTreeRobustness, TruncatedAtEveryOffset)
{
    XTree root;
    buildFixture(root);
    const XByteArray bytes = root.createByteArray(basic());
    // The fixture includes a block of 1000 bytes. The check makes sure that the loop below has
    // real work and does not pass over an empty stream.
    ASSERT_GT(bytes.size(), 1000);
    // Runs from the empty prefix to the one that lacks a single byte. The complete stream is read
    // after the loop, as proof that the data itself is good.
    for (int n = 0; n < bytes.size(); ++n) {
        XTree t;
        t.setString(QStringLiteral("old"), QStringLiteral("entry"));
        // The wrapper takes a pointer that is not const, but it is opened for reading only.
        XMemoryWrapper device(const_cast<char*>(bytes.constData()), quint64(n), QIODevice::ReadOnly);
        ASSERT_FALSE(t.readFromDevice(device, basic())) << "prefix " << n;
        ASSERT_TRUE(t.isEmpty()) << "prefix " << n;
    }
    XTree whole;
    EXPECT_TRUE(readBytes(bytes, whole));
}

// The category byte must fit the kind of the type named; damaged counts and lengths are refused.
TEST(XTreeRobustness, DamagedStreamsAreRefused)
{
    // A correct int32 value, high byte first. The rows using it are therefore refused for their
    // category or type and not for missing data.
    const QByteArray int5 = QByteArray::fromHex("00000005");
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    // Most rows are valid up to one wrong field. Counts are judged against the bytes that are
    // left, before memory is set aside: 1 << 50 elements of int64 would need 2^53 bytes, and only
    // 8 follow. Three int32 need 12 bytes where 8 are present. The element type length 0x00800000
    // claims 8388608 bytes of which 2 exist, and a QString of 3 bytes cannot be UTF-16, which
    // takes two per unit.
    const Case cases[] = {
        {"tree category, int32 type", Bytes().head().i8(XCategory::TREE).shortStr("int32").raw(int5).data},
        {"array category, int32 type", Bytes().head().i8(XCategory::ARRAY).shortStr("int32").raw(int5).data},
        {"simple category, tree type", Bytes().head().i8(XCategory::SIMPLE).shortStr("XTree").i32(0).data},
        {"link category, array type",
         Bytes().head().i8(XCategory::LINK).shortStr("XTreeArray").qstr("int8").i64(0).data},
        {"array category, link type", Bytes().head().i8(XCategory::ARRAY).shortStr("XLink").str("/").data},
        {"category 0", Bytes().head().i8(0).shortStr("int32").raw(int5).data},
        {"category 9", Bytes().head().i8(9).shortStr("int32").raw(int5).data},
        {"unknown type", Bytes().head().i8(XCategory::SIMPLE).shortStr("char").raw(int5).data},
        {"empty type", Bytes().head().i8(XCategory::SIMPLE).shortStr("").raw(int5).data},
        {"negative entry count", Bytes().str("XTree").i32(-1).data},
        {"huge entry count", Bytes().str("XTree").i32(0x7FFFFFFF).str("k").data},
        {"negative key length", Bytes().str("XTree").i32(1).i64(-5).data},
        {"huge key length", Bytes().str("XTree").i32(1).i64(0x7FFFFFFFFFFFFFFFll).data},
        {"huge type-name length", Bytes().i64(1ll << 40).data},
        {"negative array count", Bytes().head().i8(XCategory::ARRAY).shortStr("XTreeArray").qstr("int32").i64(-1).data},
        {"array count beyond the data",
         Bytes().head().i8(XCategory::ARRAY).shortStr("XTreeArray").qstr("int64").i64(1ll << 50).raw("12345678").data},
        {"short raw block",
         Bytes().head().i8(XCategory::ARRAY).shortStr("XTreeArray").qstr("int32").i64(3).raw("12345678").data},
        {"tree array count beyond the data",
         Bytes().head().i8(XCategory::ARRAY).shortStr("XTreeArray").qstr("XTree").i64(1ll << 40).i32(0).data},
        {"link array count beyond the data",
         Bytes().head().i8(XCategory::ARRAY).shortStr("XTreeArray").qstr("XLink").i64(1000).str("/").data},
        {"string array count beyond the data",
         Bytes().head().i8(XCategory::ARRAY).shortStr("XTreeArray").qstr("QString").i64(1000).qstr("a").data},
        {"element type longer than the data",
         Bytes().head().i8(XCategory::ARRAY).shortStr("XTreeArray").i32(0x00800000).raw("ab").data},
        {"unknown element type",
         Bytes().head().i8(XCategory::ARRAY).shortStr("XTreeArray").qstr("char").i64(1).raw("x").data},
        {"odd Qt string element",
         Bytes().head().i8(XCategory::ARRAY).shortStr("XTreeArray").qstr("QString").i64(1).i32(3).raw("abc").data},
        {"trailing garbage is ignored, a missing value is not", Bytes().str("XTree").i32(2).str("k").data},
        {"other tree type", Bytes().str("AppRecord").i32(0).data},
        {"too deep", nestedStream(1001)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XTree t;
        // An entry from before makes the check for emptiness meaningful, as a fresh tree would
        // pass it anyway.
        t.setString(QStringLiteral("old"), QStringLiteral("entry"));
        EXPECT_FALSE(readBytes(c.bytes, t));
        EXPECT_TRUE(t.isEmpty());
    }
    XTree deep;
    // Depth 999 is still read and 1001 is refused, so the limit on nesting lies between them. It
    // keeps the recursion of the reader bounded.
    EXPECT_TRUE(readBytes(nestedStream(999), deep));
    // The path has no leading slash and starts at deep itself; three steps down give level 3.
    EXPECT_EQ(deep.pointerFromPath<XTree>(QStringLiteral("a/a/a"))->level(), 3u);
}

// A device that claims more bytes than it holds, so that a raw block reads short.
class LyingBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;
    // With 8 real bytes this claims 1008. A request for 12 bytes then passes a comparison with the
    // size and runs short only in the actual read.
    qint64 size() const override { return QBuffer::size() + 1000; }
};

// The short raw block: the elements are zeroed and the read fails.
TEST(XTreeRobustness, ShortRawBlockZeroesElements)
{
    // The length is given explicitly, so the array has exactly these 8 bytes.
    QByteArray bytes("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    LyingBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    XDataStream stream(&buffer, basic());
    XVal v;
    // The function for int32 arrays is called directly, because the stream holds bare element data
    // without a type name or count in front.
    const XTypeFunctions* f = XFunctionMapper::instance().find(QStringLiteral("int32"));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->readArray(stream, v, 3));
    EXPECT_FALSE(stream.isOK());
    // The array is already in the holder when the read fails, so it must have defined content.
    ASSERT_TRUE(v.isArray());
    // getData gives an untyped pointer. It is taken as XObject first, and the step down to the
    // array class is then a cast between known classes.
    const auto* array = static_cast<const XTreeArray*>(static_cast<const XObject*>(v.getData()));
    // The 8 bytes would fill the first two elements, yet all three must be 0: nothing of a partial
    // block is kept.
    ASSERT_EQ(array->size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<const qint32*>(array->getArray())[i], 0);

    // a short write of a raw block is reported, not fatal
    QByteArray small(40, '\0');
    // 40 bytes of room cannot take a block of 100, so the write ends early and has to be reported
    // by the result.
    XMemoryWrapper tiny(small.data(), 40, QIODevice::WriteOnly);
    XTree big;
    big.set_XByteArray(QStringLiteral("b"), fixtureBytes(100));
    EXPECT_FALSE(big.writeToDevice(tiny, basic()));
}

// A string array that ends the stream reads back, elements and null/empty distinction included.
TEST(XTreeRobustness, StringArrayAtTheEnd)
{
    XTree t;
    XTreeArray names;
    // Element 0 is left untouched and so is a null string, while element 1 is set to an empty one.
    // QString tells the two apart, and so does its stream format.
    QString* n = names.createArray<QString>(3);
    n[1] = QStringLiteral("");
    n[2] = QStringLiteral("z\u00e4");
    t.set(QStringLiteral("z"), std::move(names));
    XByteArray bytes = t.createByteArray(basic());
    // This is the only entry, so the array ends exactly where the data ends. A size check that
    // asked for more bytes per string than are really needed would refuse it.
    XMemoryWrapper device(bytes, QIODevice::ReadOnly);
    XTree back;
    ASSERT_TRUE(back.readFromDevice(device, basic()));
    const XTreeArray& a = back.get_tree_array(QStringLiteral("z"));
    ASSERT_EQ(a.size(), 3u);
    const QString* got = static_cast<const QString*>(a.getArray());
    EXPECT_TRUE(got[0].isNull());
    EXPECT_TRUE(got[1].isEmpty() && !got[1].isNull());
    EXPECT_EQ(got[2], QStringLiteral("z\u00e4"));
}

// Type names longer than 254 bytes are cut; keys are written in full.
TEST(XTreeRobustness, LongKeysAndTypeNames)
{
    XTree t;
    const QString key(300, QLatin1Char('k'));
    t.set(key, qint32(1));
    XTree back;
    // The key goes out in the long form, so 300 characters fit and the lookup by the full key
    // succeeds.
    ASSERT_TRUE(readBytes(t.createByteArray(basic()), back));
    EXPECT_EQ(back.get<qint32>(key, 0), 1);

    QByteArray frame;
    XDataStream s(&frame, QIODevice::WriteOnly, basic());
    // Cutting the text is no error: the call returns true, and the frame has one length byte and
    // 254 bytes of text, 255 in all.
    EXPECT_TRUE(s.write_short_UTF8_String(QString(300, QLatin1Char('t'))));
    EXPECT_EQ(frame.size(), 255);
    // The cast is needed because char may be signed, and 254 would then compare as -2.
    EXPECT_EQ(quint8(frame[0]), 254);
}
