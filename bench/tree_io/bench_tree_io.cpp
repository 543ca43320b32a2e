// Typed-tree binary stream: write and read a tree of mixed entries and a tree holding one large
// byte array, against a plain QDataStream write and read of the same payload (a QVariantMap with
// the same keys and values, and a QByteArray) in the same run.
// Usage: bench_tree_io [--entries N] [--array-mb N] [--repeat N]
// Prints MB/s of both sides and the ratio (QDataStream time / tree time; 1.0 = as fast).
#include <orv/XMemDevice.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QVariantMap>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace orv;

namespace {

// Defaults for a run without arguments. main overwrites them from the command line and keeps
// repeat at 1 or more, which timeIt relies on.
struct Options
{
    int entries = 1000000;
    // Counted in units of 1024 * 1024 bytes, while print reports MB of 1e6 bytes, so the default
    // 256 is a payload of about 268.4 MB in the output.
    int arrayMb = 256;
    int repeat = 3;
};

// median of repeat runs of work, in seconds
double timeIt(int repeat, const std::function<void()>& work)
{
    std::vector<double> t;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        t.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    std::sort(t.begin(), t.end());
    // With 3 runs this is index 1, the middle one; with 4 it is index 2, the slower of the two
    // middle runs. An empty vector has no element to return, hence the minimum of one run.
    return t[t.size() / 2];
}

QString keyOf(int i)
{
    // Zero-padded to seven digits, so 42 gives "key0000042". Up to 9999999 the text order equals
    // the numeric order, and the sorted QVariantMap receives its keys in ascending order.
    return QStringLiteral("key%1").arg(i, 7, 10, QLatin1Char('0'));
}

// the same entries as a tree and as a QVariantMap
void buildMixed(int n, XTree& tree, QVariantMap& map)
{
    for (int i = 0; i < n; ++i) {
        const QString key = keyOf(i);
        switch (i % 8) {
        case 0:
            tree.set(key, qint32(i));
            map.insert(key, qint32(i));
            break;
        case 1:
            tree.set(key, double(i) * 0.5);
            map.insert(key, double(i) * 0.5);
            break;
        case 2: {
            const QString s = QStringLiteral("value number %1").arg(i);
            tree.setString(key, s);
            map.insert(key, s);
            break;
        }
        case 3:
            // Within this case i is 3, 11, 19, 27 and so on, so bit 4 gives false, false, true,
            // true and both values occur.
            tree.set(key, (i & 16) != 0);
            map.insert(key, (i & 16) != 0);
            break;
        case 4:
            // Widening before the shift keeps the result in 64 bits: i = 4 gives 4194304, and from
            // i = 2052 on the value no longer fits a qint32.
            tree.set(key, qint64(i) << 20);
            map.insert(key, qint64(i) << 20);
            break;
        case 5:
            tree.set(key, QPointF(i, -i));
            map.insert(key, QPointF(i, -i));
            break;
        case 6:
            tree.set(key, QRect(i, 1, 20, 30));
            map.insert(key, QRect(i, 1, 20, 30));
            break;
        default: {
            // a small sub-tree: a name and a count
            XTree sub;
            sub.setString(QStringLiteral("name"), QStringLiteral("sub %1").arg(i));
            sub.set(QStringLiteral("count"), qint32(i));
            tree.set(key, std::move(sub));
            QVariantMap m;
            m.insert(QStringLiteral("name"), QStringLiteral("sub %1").arg(i));
            m.insert(QStringLiteral("count"), qint32(i));
            map.insert(key, m);
            break;
        }
        }
    }
}

QByteArray qtWrite(const QVariant& payload)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream s(&buffer);
    // The reading side in runCase sets the same version; the two must change together, or the
    // bytes may be decoded differently from how they were written.
    s.setVersion(QDataStream::Qt_5_6);
    // Streams the contained value itself, without the type header that streaming a QVariant would
    // add. The read in runCase branches on the same test, so both must agree on the form.
    if (payload.type() == QVariant::ByteArray)
        s << payload.toByteArray();
    else
        s << payload.toMap();
    return bytes;
}

struct Result
{
    const char* what;
    double treeSec;
    double qtSec;
    // Both byte counts are sizes of the serialized streams, not of the trees or maps in memory.
    quint64 treeBytes;
    quint64 qtBytes;
};

void print(const Result& r)
{
    // Each side's rate uses its own stream size, so the two MB/s figures need not relate as the
    // times do. The ratio uses times alone: 200 ms for the tree and 100 ms for QDataStream give
    // 0.50.
    const double treeMBs = double(r.treeBytes) / 1e6 / r.treeSec;
    const double qtMBs = double(r.qtBytes) / 1e6 / r.qtSec;
    std::printf(
        "%-28s tree %8.1f ms %8.1f MB/s (%llu bytes) | QDataStream %8.1f ms %8.1f MB/s (%llu bytes) | ratio %.2f\n",
        r.what, r.treeSec * 1e3, treeMBs, (unsigned long long)r.treeBytes, r.qtSec * 1e3, qtMBs,
        (unsigned long long)r.qtBytes, r.qtSec / r.treeSec);
}

// The writes must run first: the buffers left by their last repetition are the input of the timed
// reads.
void runCase(const char* name, const Options& o, const XTree& tree, const QVariant& payload,
             std::vector<Result>& results)
{
    const XTypeSupporter& s = XTypeSupporter::basicTypes();
    XByteArray treeBytes;
    QByteArray qtBytes;
    const double treeWrite = timeIt(o.repeat, [&]() { treeBytes = tree.createByteArray(s); });
    const double qtWriteSec = timeIt(o.repeat, [&]() { qtBytes = qtWrite(payload); });

    quint64 entries = 0;
    const double treeRead = timeIt(o.repeat, [&]() {
        // Created inside the timed work, so building and destroying the tree both count. The Qt
        // containers below are local for the same reason.
        XTree back;
        XMemoryWrapper device(treeBytes, QIODevice::ReadOnly);
        if (!back.readFromDevice(device, s))
            std::fprintf(stderr, "tree read failed\n");
        entries = back.countEntries();
    });
    int qtEntries = 0;
    const double qtRead = timeIt(o.repeat, [&]() {
        QBuffer buffer(&qtBytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        in.setVersion(QDataStream::Qt_5_6);
        if (payload.type() == QVariant::ByteArray) {
            QByteArray b;
            in >> b;
            qtEntries = b.size();
        } else {
            QVariantMap m;
            in >> m;
            qtEntries = m.size();
        }
    });
    // Compares the entry count of the last read with the source tree; a mismatch is reported on
    // stderr and the timings are still recorded.
    if (entries != tree.countEntries())
        std::fprintf(stderr, "%s: read %llu entries of %llu\n", name, (unsigned long long)entries,
                     (unsigned long long)tree.countEntries());
    (void)qtEntries;
    const QByteArray writeName = QByteArray(name) + " write";
    const QByteArray readName = QByteArray(name) + " read";
    // Result keeps only a pointer, and writeName is destroyed on return, so the label needs its
    // own heap copy to last until main prints it.
    results.push_back(
        {qstrdup(writeName.constData()), treeWrite, qtWriteSec, quint64(treeBytes.size()), quint64(qtBytes.size())});
    results.push_back(
        {qstrdup(readName.constData()), treeRead, qtRead, quint64(treeBytes.size()), quint64(qtBytes.size())});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    // The bound guarantees that a value follows the option, so a trailing option without one is
    // ignored. A recognised option consumes its value through ++i; an unknown argument is skipped
    // alone.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--entries"))
            o.entries = args[++i].toInt();
        else if (args[i] == QLatin1String("--array-mb"))
            o.arrayMb = args[++i].toInt();
        else if (args[i] == QLatin1String("--repeat"))
            o.repeat = std::max(1, args[++i].toInt());
    }
    std::vector<Result> results;
    {
        // The block scope frees this tree and map before the large array is built.
        XTree tree;
        QVariantMap map;
        buildMixed(o.entries, tree, map);
        const QByteArray name = QByteArray::number(o.entries) + " mixed entries";
        runCase(name.constData(), o, tree, QVariant(map), results);
    }
    {
        XByteArray bytes;
        bytes.resize(o.arrayMb * 1024 * 1024);
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 131 + (i >> 12)) & 0xFF);
        XTree tree;
        tree.set_XByteArray(QStringLiteral("jpgBytes"), bytes);
        const QByteArray name = QByteArray::number(o.arrayMb) + " MB byte array";
        // The QByteArray makes the variant's type QVariant::ByteArray, which selects the byte
        // array branch in both qtWrite and the read.
        runCase(name.constData(), o, tree, QVariant(QByteArray(bytes)), results);
    }
    std::printf(
        "typed-tree stream vs QDataStream (median of %d runs; ratio = QDataStream time / tree time, goal >= 0.5)\n",
        o.repeat);
    for (const Result& r : results)
        print(r);
    // The goal is only printed in the heading; the exit code does not depend on the ratios.
    return 0;
}
