/*
 * Tests the in-memory side of the tree library: value holders, objects with parents and paths,
 * trees, arrays, links, and the supporter that turns values into text. Most tree tests start from
 * buildFixture, which fills a tree with known keys such as nested, list, bytes and three links,
 * and then look entries up by key or path. Two rules run through them: a stored object knows its
 * parent, which moves have to correct, and a failed lookup gives null or a default and leaves the
 * tree as it was. Counted::destroyed is a counter shared by the ownership tests, so each of these
 * sets it to zero first.
 */
#include "common/LogCapture.h"
#include "common/TreeFixture.h"

#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// A program record: a tree class of its own name, stored in arrays like XTree.
class AppRecord : public XTree
{
public:
    // The static name can be asked without an object, while the virtual one answers for a tree
    // held through a base pointer. Both must give the same text, because the array test below
    // compares the element type with it.
    static QString staticTypeName() { return QStringLiteral("AppRecord"); }
    QString getTypeAsString() const override { return staticTypeName(); }
};

} // namespace

TEST(XVal, NewHolderIsEmptySimple)
{
    XVal v;
    EXPECT_EQ(v.getCategory(), XCategory::SIMPLE);
    EXPECT_TRUE(v.getType().isEmpty());
    EXPECT_EQ(v.toString(), QStringLiteral("pVal == nullptr"));
    // 0 and 5 have no category name, and both fall back to the same text instead of failing.
    EXPECT_EQ(XVal::categoryToString(0), QStringLiteral("UNKNOWN-CATEGORY"));
    EXPECT_EQ(XVal::categoryToString(5), QStringLiteral("UNKNOWN-CATEGORY"));
    EXPECT_EQ(XVal::categoryToString(XCategory::LINK), QStringLiteral("LINK"));
}

// Store twice, move, self-move and destroy: every object is destroyed exactly once.
TEST(XVal, OwnershipDestroysEachValueOnce)
{
    Counted::destroyed = 0;
    {
        XVal a;
        a.setValMove(Counted{1}, false);
        // The count is kept in a variable so that the next check measures only the second store:
        // one temporary and the replaced first value make 2.
        const int afterFirst = Counted::destroyed; // the moved-from temporary
        a.setValMove(Counted{2}, false);
        EXPECT_EQ(Counted::destroyed, afterFirst + 2); // the temporary and the first value
        EXPECT_EQ(a.getType(), QStringLiteral("Counted"));

        XVal b(std::move(a));
        EXPECT_FALSE(a.hasData());
        const int beforeSelfMove = Counted::destroyed;
        // The alias makes it a real self-move without the compiler warning about it. An assignment
        // that freed its old value first would lose the 2 here.
        XVal& alias = b;
        b = std::move(alias);
        EXPECT_EQ(Counted::destroyed, beforeSelfMove);
        ASSERT_TRUE(b.hasData());
        EXPECT_EQ(static_cast<const Counted*>(b.getData())->v, 2);

        XVal c;
        c.setValMove(Counted{3}, false);
        const int beforeAssign = Counted::destroyed;
        c = std::move(b);
        // The holder must destroy the old value on assignment. If it swapped with the source
        // instead, the 3 would live on in b and this count would not rise.
        EXPECT_EQ(Counted::destroyed, beforeAssign + 1); // the 3 held by c
        EXPECT_EQ(static_cast<const Counted*>(c.getData())->v, 2);
    }
    // 3 temporaries and 3 stored values in all
    EXPECT_EQ(Counted::destroyed, 6);
}

TEST(XVal, DestructorKillsOnce)
{
    Counted::destroyed = 0;
    // The flag goes with new[]: four elements sit behind the one pointer and all four have to be
    // destroyed.
    XDestructor* d = XDestructor::create(new Counted[4], true);
    d->kill();
    d->kill();
    // Two kills still give 4, since the second finds nothing left to do. The count is read before
    // the destructor object itself is deleted.
    EXPECT_EQ(Counted::destroyed, 4);
    delete d;
}

TEST(XVal, UnsupportedSimpleTypeText)
{
    XVal v;
    // Counted can be stored without being known to the supporter. Only its text form is missing,
    // and the text says so instead of failing.
    v.setValMove(Counted{5}, false);
    EXPECT_EQ(v.toString(), QStringLiteral("Counted, XTypeSupporter@Standard<Counted> not supported!"));
}

TEST(XObject, PathsLevelsAndRoots)
{
    XTree root;
    buildFixture(root);
    // The root has an empty path, although "/" is what leads to it in a lookup.
    EXPECT_EQ(root.path(), QString());
    EXPECT_EQ(root.level(), 0u);
    EXPECT_TRUE(root.isRoot());
    EXPECT_EQ(root.rootObject(), &root);

    XTree* deep = root.pointerFromPath<XTree>(QStringLiteral("/nested/deep"));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->path(), QStringLiteral("/nested/deep"));
    EXPECT_EQ(deep->level(), 2u);
    // Inside an array the path step is the element index, so "/list/2" is the third element.
    XTree* element = root.pointerFromPath<XTree>(QStringLiteral("/list/2"));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->path(), QStringLiteral("/list/2"));
    // The value is asked for as qint64, the type it was stored with. The default -1 would show a
    // missing key or another type.
    EXPECT_EQ(element->get<qint64>(QStringLiteral("i"), -1), 2000);
    EXPECT_TRUE(element->hasSameRoot(deep));
    XTree other;
    // A tree without a parent is its own root, so two separate trees never share one.
    EXPECT_FALSE(other.hasSameRoot(deep));
}

TEST(XTree, PathResolution)
{
    XTree root;
    buildFixture(root);
    XTree* nested = root.getTree(QStringLiteral("nested"));
    ASSERT_NE(nested, nullptr);
    struct Case
    {
        XTree* from;
        const char* path;
        XTree* expected;
    };
    XTree* deep = nested->getTree(QStringLiteral("deep"));
    // Steps are taken from the start tree, unless a leading slash moves the start to the root.
    // "../../nested" from deep goes to nested, to the root and down to nested again. Doubled and
    // trailing slashes add no step, but a wholly empty path gives null. The fixture list has 3
    // elements, so index 3 is the first one out of range, and the twenty nines are beyond even a
    // 64-bit number, which must not wrap round to a valid index.
    const Case cases[] = {
        {&root, "/", &root},
        {deep, "/", &root},
        {&root, "nested/deep", deep},
        {&root, "nested//deep/", deep},
        {deep, "..", nested},
        {deep, "../../nested", nested},
        {&root, "..", nullptr},
        {&root, "", nullptr},
        {&root, "name/x", nullptr}, // through a simple value
        {&root, "list/x", nullptr}, // not a number
        {&root, "list/3", nullptr}, // index == count
        {&root, "list/99999999999999999999", nullptr},
        {&root, "missing", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.from->pointerFromPath<XTree>(QString::fromLatin1(c.path)), c.expected);
    }
}

TEST(XTree, LookupsNeverInsertOrCastBlindly)
{
    XTree root;
    buildFixture(root);
    // The lookups go through a const reference because getVal on a tree that is not const inserts
    // an empty holder for an unknown key. The entry count taken here would reveal such an
    // insertion.
    const XTree& croot = root;
    const quint64 entries = root.countEntries();
    bool found = true;
    // A reference has to refer to something, so a missing key yields a holder without data and
    // found turns false.
    const XVal& missing = croot.getVal(QStringLiteral("nothing"), &found);
    EXPECT_FALSE(found);
    EXPECT_FALSE(missing.hasData());
    EXPECT_EQ(root.countEntries(), entries);
    EXPECT_FALSE(croot.isFlag(QStringLiteral("nothing"), false));
    EXPECT_TRUE(croot.isFlag(QStringLiteral("flag"), false));
    EXPECT_TRUE(croot.isFlag(QStringLiteral("name"), true)); // wrong type gives the default
    EXPECT_EQ(root.countEntries(), entries);

    EXPECT_EQ(root.getPointer<XTree>(QStringLiteral("name")), nullptr);     // simple value
    // The type must match exactly: the entry is an int32 and is not widened to 64 bits.
    EXPECT_EQ(root.getPointer<qint64>(QStringLiteral("count")), nullptr);   // int32 held
    EXPECT_EQ(root.getPointer<XTree>(QStringLiteral("toDeep")), nullptr);   // a link
    EXPECT_EQ(root.getPointer<XTree>(QStringLiteral("list")), nullptr);     // an array
    EXPECT_EQ(root.getPointer<QString>(QStringLiteral("nested")), nullptr); // a tree
    ASSERT_NE(root.getPointer<qint32>(QStringLiteral("count")), nullptr);
    EXPECT_EQ(*root.getPointer<qint32>(QStringLiteral("count")), -7);
    bool ok = true;
    // getRef must return a reference even when the entry is a QString. It then gives an array with
    // 0 elements, and ok tells this apart from a real but empty array.
    XTreeArray& none = root.getRef<XTreeArray>(QStringLiteral("name"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(none.size(), 0u);
    // get does not convert the number -7 into text; a type that does not match counts like a
    // missing key and gives the default.
    EXPECT_EQ(root.get<QString>(QStringLiteral("count"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(root.get<QString>(QStringLiteral("name"), QString()), QStringLiteral("root \u00e4\u20ac"));
}

TEST(XTree, ByteArraysAndTreeArrays)
{
    XTree root;
    buildFixture(root);
    EXPECT_EQ(root.get_XByteArray(QStringLiteral("bytes")), fixtureBytes(1000));
    const XTreeArray& bytes = root.get_tree_array(QStringLiteral("bytes"));
    // The bytes are held as an array of int8, and its category describes the elements, hence
    // SIMPLE and not ARRAY.
    EXPECT_EQ(bytes.toString(XTypeSupporter::basicTypes()),
              QStringLiteral("XTreeArray<int8>, category:SIMPLE, elements:1000"));
    EXPECT_EQ(bytes.toStringExtended(XTypeSupporter::basicTypes()), QStringLiteral("int8 [1000]"));
    EXPECT_EQ(root.get_tree_array(QStringLiteral("name")).size(), 0u);

    XTreeArray* list = root.getPointer<XTreeArray>(QStringLiteral("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectByKey(QString()), nullptr);
    EXPECT_EQ(list->objectByKey(QStringLiteral("x")), nullptr);
    EXPECT_EQ(list->objectByKey(QStringLiteral("3")), nullptr);
    // The key of an element is its index written as a decimal number, and keyOf is the way back.
    EXPECT_EQ(list->objectByKey(QStringLiteral("1")), list->treeAt(1));
    EXPECT_EQ(list->keyOf(list->treeAt(1)), QStringLiteral("1"));
    // A tree that is not an element of this array has no key in it, so the answer is empty.
    EXPECT_EQ(list->keyOf(&root), QString());
    // The parent of an element is the array, and the parent of the array is the tree. Paths are
    // built along this chain, which is how "/list/1" gets its middle step.
    EXPECT_EQ(list->treeAt(1)->parent(), list);
    EXPECT_EQ(list->parent(), &root);

    // move assignment hands the old elements to the source and re-parents the new ones
    XTreeArray other;
    other.createArray<XTree>(2);
    XTreeArray target;
    target.createArray<XTree>(5);
    // Before this line target has 5 elements and other has 2; afterwards it is the reverse. The
    // elements stay where they are in memory, so their parent pointers must be set to the new
    // array.
    target = std::move(other);
    EXPECT_EQ(target.size(), 2u);
    EXPECT_EQ(other.size(), 5u);
    EXPECT_EQ(target.treeAt(0)->parent(), &target);

    XTreeArray records;
    // The returned pointer refers to elements that belong to the array, so it is not deleted here.
    AppRecord* r = records.createArray<AppRecord>(2);
    EXPECT_EQ(records.type(), QStringLiteral("AppRecord"));
    EXPECT_TRUE(records.isCategoryTree());
    // The element address must be the same whether reached by the typed pointer or by the index
    // through the base class.
    EXPECT_EQ(static_cast<XTree*>(&r[1]), records.treeAt(1));
}

// Links follow their path on every use: an erased target gives null; the root is "/".
TEST(XTree, LinksResolveOnUse)
{
    XTree root;
    buildFixture(root);
    XLink* toDeep = root.getPointer<XLink>(QStringLiteral("toDeep"));
    XLink* toRoot = root.getPointer<XLink>(QStringLiteral("toRoot"));
    XLink* toElement = root.getPointer<XLink>(QStringLiteral("toElement"));
    ASSERT_TRUE(toDeep && toRoot && toElement);
    EXPECT_EQ(toRoot->url(), QStringLiteral("/"));
    // An XLink holds a path, not a pointer, and finds its root through the tree that holds it.
    EXPECT_EQ(toRoot->object(), &root);
    EXPECT_EQ(toElement->object(), root.pointerFromPath<XTree>(QStringLiteral("/list/1")));
    EXPECT_EQ(toDeep->object(), root.pointerFromPath<XTree>(QStringLiteral("/nested/deep")));
    EXPECT_EQ(root.get_by_type<XLink>(true, true).size(), 3u);

    // Only the target goes. The link is an entry of the root, so the pointer toDeep stays valid
    // and can be asked again.
    ASSERT_TRUE(root.getTree(QStringLiteral("nested"))->erase(QStringLiteral("deep")));
    EXPECT_EQ(toDeep->object(), nullptr);
    EXPECT_FALSE(toDeep->pointer_to_URL());
    // The url survives the loss of its target, so the link would work again if a tree came back at
    // that path.
    EXPECT_EQ(toDeep->url(), QStringLiteral("/nested/deep"));
    EXPECT_FALSE(root.erase(QStringLiteral("nothing")));

    // setLink looks the target up first. When nothing is there it returns false and leaves no
    // half-made entry under the key.
    EXPECT_FALSE(root.setLink(QStringLiteral("bad"), QStringLiteral("/no/where")));
    EXPECT_FALSE(root.containsKey(QStringLiteral("bad")));

    XLink a(QStringLiteral("/a"));
    XLink b(QStringLiteral("/b"));
    // Like the array, a link exchanges its content with the source on move assignment.
    a = std::move(b);
    EXPECT_EQ(a.url(), QStringLiteral("/b"));
    EXPECT_EQ(b.url(), QStringLiteral("/a"));
}

TEST(XTree, MovesFixParents)
{
    XTree a;
    buildFixture(a);
    XTree b;
    b = std::move(a);
    EXPECT_TRUE(a.isEmpty());
    XTree* nested = b.getTree(QStringLiteral("nested"));
    ASSERT_NE(nested, nullptr);
    // The subtrees were parented to a, so the move must point them to b. With the old parent,
    // paths and root lookups would run into the emptied tree.
    EXPECT_EQ(nested->parent(), &b);
    // The link was never rewritten; "/" is followed from its new place and so gives b.
    EXPECT_EQ(b.getPointer<XLink>(QStringLiteral("toRoot"))->object(), &b);
    XTree c(std::move(b));
    EXPECT_EQ(c.getTree(QStringLiteral("nested"))->parent(), &c);
}

TEST(XTree, TextForms)
{
    const XTypeSupporter& s = XTypeSupporter::basicTypes();
    XTree empty;
    EXPECT_EQ(empty.toString(s), QStringLiteral("XTree"));
    XTree one;
    one.setString(QStringLiteral("k"), QStringLiteral("text"));
    // The short form puts type and value behind the key, separated by a comma.
    EXPECT_EQ(one.toString(s), QStringLiteral("XTree, {k:QString, text}"));
    EXPECT_EQ(one.toStringExtended(s), QStringLiteral("{k: 'QString, text'} "));

    XTree two;
    two.set(QStringLiteral("a"), XTree());
    two.set(QStringLiteral("b"), XTree());
    two.setString(QStringLiteral("name"), QStringLiteral("abc"));
    two.set(QStringLiteral("size"), qint32(5));
    two.set_XByteArray(QStringLiteral("bytes"), fixtureBytes(3));
    // Subtrees are only counted and simple values are written out. The byte array does not appear
    // in this form at all.
    EXPECT_EQ(two.toString(s), QStringLiteral("XTree(SubTrees:2), {name:QString, abc}, {size:int32, 5}"));

    // The view sorts the five entries by kind: two trees, one array and two simple values.
    XTree_View view = two.treeView();
    EXPECT_EQ(view.trees.size(), 2u);
    EXPECT_EQ(view.arrays.size(), 1u);
    EXPECT_EQ(view.values.size(), 2u);
}

// Dumps print a link's url and never follow it: a link to the root or to an ancestor ends.
TEST(XTree, DumpsShowLinkUrlsWithoutRecursion)
{
    XTree root;
    buildFixture(root);
    // Passing an object instead of a path stores the path of that object. This makes a loop, as
    // nested lies under the root that it links to, and a dump that followed it would not end.
    root.getTree(QStringLiteral("nested"))->setLink(QStringLiteral("up"), &root);
    LogCapture capture;
    root.show(XTypeSupporter::basicTypes(), 0, QString(), false, -1);
    root.showLinks(0);
    const auto lines = capture.lines();
    EXPECT_NE(capture.find(lines, QStringLiteral("toRoot -> /")), nullptr);
    EXPECT_NE(capture.find(lines, QStringLiteral("up -> /")), nullptr);
    // The element count is written with a dot between the thousands, so 1000 appears as 1.000.
    EXPECT_TRUE(capture.anyContains(lines, QStringLiteral("bytes: int8 [1.000], ")));
    EXPECT_NE(capture.find(lines, QStringLiteral("XTree::showLinks, ln[1], path: '/nested/deep'")), nullptr);

    XStringStream text;
    // The same dump goes into a string here, which allows checks on the indentation and on the
    // inline form of the small tree deep.
    root.toStream(text, XTypeSupporter::basicTypes(), 0, QString(), false, -1);
    const QString dump = text.toString();
    EXPECT_TRUE(dump.contains(QStringLiteral("    deep + XTree{s:QString, deep text}")));
    EXPECT_TRUE(dump.contains(QStringLiteral("list: array of XTree [3]")));
}

TEST(XTypeSupporter, RegisteredNames)
{
    const XTypeSupporter& s = XTypeSupporter::basicTypes();
    EXPECT_EQ(s.getName(), QStringLiteral("Standard"));
    for (const char* name :
         {"bool",   "int8",    "uint8",  "int16",   "uint16", "int32",  "uint32", "int64",  "uint64",   "float",
          "double", "QString", "QPoint", "QPointF", "QSize",  "QSizeF", "QRect",  "QRectF", "QMargins", "QMarginsF"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(s.isSimpleType(QString::fromLatin1(name)));
        EXPECT_TRUE(XFunctionMapper::instance().contains(QString::fromLatin1(name)));
    }
    EXPECT_EQ(XTypeName<bool>::name(), QStringLiteral("bool"));
    EXPECT_EQ(XTypeName<XTree>::name(), QStringLiteral("XTree"));
    EXPECT_TRUE(s.isTreeType(QStringLiteral("XTree")));
    EXPECT_TRUE(s.isArrayType(QStringLiteral("XTreeArray")));
    // A link is a kind of its own: isLink knows the name, but it is not in the list of types that
    // hasType searches.
    EXPECT_FALSE(s.hasType(QStringLiteral("XLink")));
    EXPECT_TRUE(s.isLink(QStringLiteral("XLink")));

    const int before = XFunctionMapper::instance().size();
    // A further supporter registers the same type names again. The mapper is shared, so its size
    // must not grow with each supporter made.
    XTypeSupporter second;
    EXPECT_EQ(XFunctionMapper::instance().size(), before);
    XTypeSet set;
    // Even a fresh set turns down the name XTree, while a name it does not know is taken.
    EXPECT_FALSE(set._addType(QStringLiteral("XTree"), 1));
    EXPECT_TRUE(set._addType(QStringLiteral("AppRecord"), 1));
}

TEST(XTypeSupporter, ArrayTexts)
{
    const XTypeSupporter& s = XTypeSupporter::basicTypes();
    // Builds an array with the values 1 to n, so the text shows directly which positions were
    // kept.
    auto ints = [](int n) {
        XTreeArray a;
        qint32* p = a.createArray<qint32>(quint64(n));
        for (int i = 0; i < n; ++i)
            p[i] = i + 1;
        return a;
    };
    // Above ten elements only the first five and the last five are printed. With 12 the values 6
    // and 7 drop out, with 10 nothing does, and with the 11 elements below just the middle one, 5,
    // is missing.
    EXPECT_EQ(s.toString(ints(12)), QStringLiteral("1 2 3 4 5 ...8 9 10 11 12 "));
    EXPECT_EQ(s.toString(ints(10)), QStringLiteral("1 2 3 4 5 6 7 8 9 10 "));
    XTreeArray u;
    quint32* pu = u.createArray<quint32>(11);
    for (quint32 i = 0; i < 11; ++i)
        pu[i] = i;
    EXPECT_EQ(s.toString(u), QStringLiteral("0 1 2 3 4 ...6 7 8 9 10 "));
    XTreeArray f;
    f.createArray<float>(1)[0] = 0.5f;
    EXPECT_EQ(s.toString(f), QStringLiteral("0.500000 "));
    XTreeArray v;
    Vector3* pv = v.createArray<Vector3>(2);
    pv[1] = Vector3(1, 2, 3);
    // Element 0 keeps the value of a default Vector3. The expected text is put together from the
    // same toString, so this checks the order and the separators and not the number format.
    EXPECT_EQ(s.toString(v), Vector3().toString(false) + QLatin1Char(' ') + pv[1].toString(false) + QLatin1Char(' '));
    XTreeArray l;
    l.createArray<qint64>(2);
    // No element text exists for qint64, so the result is empty, not an error.
    EXPECT_EQ(s.toString(l), QString());
    // never ends the program: an array without element text gives its type and count
    XTreeArray p;
    p.createArray<QPoint>(2);
    EXPECT_EQ(s.arrayAsString(p), QStringLiteral("QPoint [2]"));

    LogCapture capture;
    EXPECT_TRUE(s.showArray(ints(12), 4));
    // False tells the caller that nothing could be printed for the QPoint elements, the same array
    // that arrayAsString describes by type and count.
    EXPECT_FALSE(s.showArray(p, 4));
    const auto lines = capture.lines();
    EXPECT_NE(capture.find(lines, QStringLiteral("1 2 3 4 5 ...8 9 10 11 12 ")), nullptr);
}

// Texts of values read from a stream: corners at the int limits give wide sizes, no overflow.
TEST(XTypeSupporter, ExtremeRectText)
{
    XTree t;
    // QRect counts its corners as inside, so the width is 3 + 2147483647 + 1 = 2147483651 and the
    // height 2147483647 - 0 + 1 = 2147483648. Both are beyond the int range, so the text must be
    // worked out in a wider type and not with QRect::width.
    t.set(QStringLiteral("r"), QRect(QPoint(-2147483647, 0), QPoint(3, 2147483647)));
    t.set(QStringLiteral("n"), QRect(1, 2, 30, 40));
    EXPECT_EQ(t.getVal(QStringLiteral("r")).toString(), QStringLiteral("QRect, -2147483647,0,2147483651,2147483648"));
    EXPECT_EQ(t.getVal(QStringLiteral("n")).toString(), QStringLiteral("QRect, 1,2,30,40"));
}
