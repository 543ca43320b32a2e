// XML parse speed against `xmllint --noout` on the same generated files, in the same run.
// Usage: bench_xml_parse [--sizes 5,20,50] [--repeat N] [--dir FOLDER] [--kind config|small]
// config: configuration-like application blocks; small: one root with many small elements of two
// short attributes each (the case where the tree outweighs the text most).
// Our time covers reading the file, decoding, scanning, building the tree and deleting it. The
// tree's memory is the heap in use while the finished tree lives, less what was in use before;
// peak RSS is the process's largest resident size so far (the text, the tree and the file).
#include <orv/XNode.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One application block of a configuration: attributes, nested elements, entities and text.
void appendApp(QByteArray& out, int i)
{
    const QByteArray n = QByteArray::number(i);
    out += "    <App name=\"app" + n + "\" path=\"/home/user/projects/app" + n + "/config\" enabled=\"true\" version=\""
           + QByteArray::number(i % 17) + "\" >\n";
    out += "        <Logger BitMask=\"8190\" enabled=\"true\" level=\"3\" file=\"/var/log/app" + n + ".log\" />\n";
    out += "        <Window geometry=\"10,20,640,480\" scale=\"1.500000\" maximized=\"false\" "
           "splitter=\"MSwgMjAwLCAw\" />\n";
    out += "        <History count=\"3\" >\n";
    for (int k = 0; k < 3; ++k)
        out += "            <Entry value=\"search term " + n + " &amp; more\" index=\"" + QByteArray::number(k)
               + "\" />\n";
    out += "        </History>\n";
    out += "        <Note>some text &lt;here&gt; for app " + n + "</Note>\n";
    out += "    </App>\n";
}

// One small element: two short attributes.
void appendSmall(QByteArray& out, int i)
{
    out += "    <item id=\"" + QByteArray::number(i) + "\" v=\"" + QByteArray::number(i % 1000) + "\"/>\n";
}

bool makeFile(const QString& path, qint64 bytes, bool small)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<!--\ngenerated\n-->\n\n<Orvane name=\"Tiska\" version=\"1\" >\n";
    qint64 written = 0;
    for (int i = 0; written + out.size() < bytes; ++i) {
        if (small)
            appendSmall(out, i);
        else
            appendApp(out, i);
        if (out.size() > (1 << 20)) {
            written += f.write(out);
            out.clear();
        }
    }
    out += "</Orvane>\n";
    return f.write(out) == out.size();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double peakRssMb()
{
    struct rusage u;
    return getrusage(RUSAGE_SELF, &u) == 0 ? static_cast<double>(u.ru_maxrss) / 1000.0 : 0.0;
}

std::size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

double ourSeconds(const QString& path, unsigned int& nodes, std::size_t& treeBytes)
{
    const std::size_t before = heapInUse();
    QElapsedTimer t;
    t.start();
    orv::XNode* root = orv::XNode::parseFile(path);
    treeBytes = heapInUse() - before;
    nodes = root ? root->sizeRecursive(true) : 0;
    delete root;
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

double xmllintSeconds(const QString& path, bool& ok)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("xmllint"), QStringList{QStringLiteral("--noout"), QStringLiteral("--huge"), path});
    ok = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes{5, 20, 50};
    int repeat = 3;
    QString base;
    bool small = false;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString& s : args[i + 1].split(QLatin1Char(',')))
                sizes << s.toInt();
        } else if (args[i] == QLatin1String("--repeat")) {
            repeat = std::max(1, args[i + 1].toInt());
        } else if (args[i] == QLatin1String("--dir")) {
            base = args[i + 1];
        } else if (args[i] == QLatin1String("--kind")) {
            small = args[i + 1] == QLatin1String("small");
        }
    }
    QTemporaryDir dir(base.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench_xml_XXXXXX")
                                     : base + QStringLiteral("/bench_xml_XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    std::printf("%8s %10s %12s %12s %12s %12s %8s %10s %10s %12s\n", "MB", "nodes", "ours s", "ours MB/s", "xmllint s",
                "xmllint MB/s", "ratio", "tree MB", "tree/file", "peak RSS MB");
    for (int mb : sizes) {
        const QString path = dir.filePath(QStringLiteral("config_%1mb.xml").arg(mb));
        if (!makeFile(path, static_cast<qint64>(mb) * 1000 * 1000, small)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        const double megabytes = static_cast<double>(QFile(path).size()) / 1e6;
        std::vector<double> ours;
        std::vector<double> lint;
        unsigned int nodes = 0;
        std::size_t treeBytes = 0;
        bool lintOk = true;
        for (int r = 0; r < repeat; ++r) {
            ours.push_back(ourSeconds(path, nodes, treeBytes));
            bool ok = false;
            lint.push_back(xmllintSeconds(path, ok));
            lintOk = lintOk && ok;
        }
        const double o = median(ours);
        const double l = median(lint);
        const double treeMb = static_cast<double>(treeBytes) / 1e6;
        std::printf("%8.1f %10u %12.3f %12.1f %12.3f %12.1f %8.2f %10.1f %10.2f %12.1f%s\n", megabytes, nodes, o,
                    megabytes / o, l, megabytes / l, o / l, treeMb, treeMb / megabytes, peakRssMb(),
                    lintOk ? "" : "  (xmllint failed)");
        QFile::remove(path);
    }
    std::printf("ratio = our time / xmllint time (median of %d runs); <= 1.0 means ours is as fast or faster\n",
                repeat);
    std::printf("tree/file = heap held by the parsed tree / file size\n");
    return 0;
}
