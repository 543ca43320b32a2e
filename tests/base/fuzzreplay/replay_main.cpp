// Runs every file of a corpus folder through a fuzz harness's entry point.
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>

// Defined by the harness linked into the program; C linkage makes the names match.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Returns 2 for a wrong call and 1 for an unreadable file or an empty corpus, so that a mistyped
// folder does not pass as success.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // Sorted by name, so that the inputs run in the same order each time.
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no corpus files in %s\n", argv[1]);
        return 1;
    }
    for (const QString& name : names) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
            return 1;
        }
        const QByteArray bytes = f.readAll();
        // The result is not looked at: a failed check has to abort the process.
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    }
    std::printf("replayed %d inputs\n", int(names.size()));
    return 0;
}
