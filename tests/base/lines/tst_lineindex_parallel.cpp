// The index of a large file built in parts on several threads equals the sequential index.
#include <orv/XByteArray.h>
#include <orv/XLineReaderDA.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QtGlobal>
#include <QTemporaryDir>

using orv::XLineInfo;
using orv::XLineReaderDA;

namespace {

// The text is the same on each run, as r starts from a constant. The size is tested before a line
// is added, so the text passes bytes by less than one line and the final words, which the extra
// 300000 reserved bytes cover.
QByteArray mixedText(int bytes)
{
    QByteArray text;
    text.reserve(bytes + 300000);
    unsigned int r = 12345;
    while (text.size() < bytes) {
        r = r * 1103515245u + 12345u;
        // The top four bits give 0 to 15: cases 0 to 3 take one value each, the other twelve make
        // short CR LF lines.
        switch (r >> 28) {
        case 0: // a line longer than a row, with and without delimiters
            text += QByteArray(70000 + static_cast<int>(r % 1000), 'x') + "\n";
            break;
        case 1:
            text += QByteArray(40000, 'y') + " " + QByteArray(40000, 'z') + "\r\n";
            break;
        case 2:
            text += "\n";
            break;
        case 3:
            // Each character takes three bytes in UTF-8, so 100 bytes of this line end inside one.
            // A repeat of 0 leaves an empty line.
            text += QString::fromUtf8("楚漢。字").repeated(static_cast<int>(r % 40)).toUtf8() + "\n";
            break;
        default:
            text += QByteArray(static_cast<int>(r % 120), 'a') + "\r\n";
        }
    }
    return text + "no final line feed";
}

TEST(LineIndexParallel, EqualsTheSequentialIndex)
{
    // Set before the first reader is made; it stays set for the rest of the process.
    qputenv("ORV_LINE_INDEX_THREADS", "4");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray text = mixedText(40 << 20);
    const QString path = dir.filePath(QStringLiteral("mixed.txt"));
    {
        // The scope closes f, so buffered bytes are written out before openFile reads the path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(text), text.size());
    }
    // 65536 cuts only the lines of cases 0 and 1; 100 also cuts many of the shorter ones, giving
    // far more pieces to compare.
    for (unsigned long long maxLen : {65536ull, 100ull}) {
        XLineReaderDA fromFile;
        ASSERT_TRUE(fromFile.openFile(path, maxLen, true));
        orv::XByteArray block(text);
        XLineReaderDA inMemory;
        inMemory.setMemory(block, maxLen);
        inMemory.re_load(maxLen);
        const auto& a = fromFile.lineInfos();
        const auto& b = inMemory.lineInfos();
        ASSERT_EQ(a.size(), b.size()) << maxLen;
        for (size_t i = 0; i < a.size(); ++i) {
            const XLineInfo& x = a[i];
            const XLineInfo& y = b[i];
            ASSERT_TRUE(x.posMemory == y.posMemory && x.lenBytes == y.lenBytes && x.lenTotal == y.lenTotal
                        && x.lineNumber == y.lineNumber && x.wrapIndex == y.wrapIndex && x.flagLF == y.flagLF)
                << "record " << i << " of " << a.size() << ": " << x.toString().toStdString() << " vs "
                << y.toString().toStdString();
        }
        // The two flags need only agree; neither value is fixed here.
        EXPECT_EQ(fromFile.isWrappedUTF8Extended(), inMemory.isWrappedUTF8Extended());
    }
}

} // namespace
