/*
 * Fills a caller's tree with fixed values for comparison, built from the inside out: a subtree or
 * array is completed in a local variable and then moved into its parent. The links come last, when
 * the entries they name exist. A byte pattern and a type with a program-wide destruction count
 * complete the set.
 */
#ifndef ORV_TEST_TREEFIXTURE_H
#define ORV_TEST_TREEFIXTURE_H

// The shared data-tree fixture: nested trees, an array of trees, links (to a nested tree, to an
// array element and to the root), a byte array, simple values and simple arrays.

#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QByteArray>
#include <QString>

// A simple value that counts its destructions.
struct Counted
{
    // Shared by all instances and not reset here: compare with a count taken beforehand.
    // Temporaries count too.
    inline static int destroyed = 0;
    static QString staticTypeName() { return QStringLiteral("Counted"); }
    static constexpr unsigned char staticCategory = orv::XCategory::SIMPLE;
    int v = 0;
    ~Counted() { ++destroyed; }
};

inline orv::XByteArray fixtureBytes(int n)
{
    orv::XByteArray b;
    b.resize(n);
    // Gives 3, 10, 17 and so on, wrapping at a byte: i = 37 gives 262, stored as 6. The pattern
    // repeats only after 256 bytes, so shifted or lost data shows up.
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 7 + 3) & 0xFF);
    return b;
}

inline void buildFixture(orv::XTree& root)
{
    using namespace orv;
    root.setString(QStringLiteral("name"), QStringLiteral("root \u00e4\u20ac"));
    root.set(QStringLiteral("count"), qint32(-7));
    root.set(QStringLiteral("flag"), true);
    root.set(QStringLiteral("ratio"), 0.25);
    root.set(QStringLiteral("rect"), QRect(1, 2, 30, 40));
    root.set_XByteArray(QStringLiteral("bytes"), fixtureBytes(1000));

    XTree deep;
    deep.setString(QStringLiteral("s"), QStringLiteral("deep text"));
    deep.set(QStringLiteral("u64"), quint64(0xFEDCBA9876543210ull));
    XTree nested;
    nested.set(QStringLiteral("x"), 1.5f);
    nested.set(QStringLiteral("deep"), std::move(deep));
    root.set(QStringLiteral("nested"), std::move(nested));

    XTreeArray list;
    // The pointer is used only until list is moved into the root below.
    XTree* elements = list.createArray<XTree>(3);
    for (int i = 0; i < 3; ++i) {
        elements[i].set(QStringLiteral("i"), qint64(i * 1000));
        elements[i].setString(QStringLiteral("label"), QStringLiteral("element %1").arg(i));
    }
    root.set(QStringLiteral("list"), std::move(list));

    XTreeArray points;
    QPoint* p = points.createArray<QPoint>(2);
    p[0] = QPoint(1, -1);
    p[1] = QPoint(300, 400);
    root.set(QStringLiteral("points"), std::move(points));

    XTreeArray names;
    QString* n = names.createArray<QString>(3);
    // Element 1 is not assigned, which leaves an untouched entry between two texts.
    n[0] = QStringLiteral("a");
    n[2] = QStringLiteral("\u00fc\u00df");
    root.set(QStringLiteral("names"), std::move(names));

    root.setLink(QStringLiteral("toDeep"), QStringLiteral("/nested/deep"));
    // Names the second element, the one with i = 1000 and the label "element 1".
    root.setLink(QStringLiteral("toElement"), QStringLiteral("/list/1"));
    // Makes the tree cyclic: code that follows links needs its own stop.
    root.setLink(QStringLiteral("toRoot"), &root);
}

#endif
