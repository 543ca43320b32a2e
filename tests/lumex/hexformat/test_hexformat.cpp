/*
 * Checks how a block of bytes becomes the lines of a hex view. The format tests go from the offset
 * column through single characters to a whole line. The model tests then cut memory into 16-byte
 * lines, first over a plain array and then over a mapped file that is shortened while the mapping
 * is in use.
 */
#include <gtest/gtest.h>

#include <orv/lumex/filePreview/hexViewer/HexLineFormat.h>
#include <orv/lumex/filePreview/hexViewer/MemMapModel.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <sys/mman.h>
#include <fcntl.h>
#include <unistd.h>

using namespace orv::hexViewer;

TEST(HexLineFormat, OffsetWidthAndSeparator)
{
    struct Case
    {
        quint64 lineCount;
        quint64 line;
        const char* expected;
    };
    const Case cases[] = {
        {1, 0, "0000.0000"},
        {2, 1, "0000.0010"},
        {99999999, 0xABCDEF, "0ABC.DEF0"},
        {100000000, 0, "0000.00000"},         // nine digits of line count -> nine hex digits
        {187500000, 187499999, "0B2D.05DF0"}, // last line of a 3,000,000,000-byte file
        {quint64(1) << 40, (quint64(1) << 40) - 1, "00FF.FFFFFFFF0"},
    };
    for (const Case& c : cases) {
        const int digits = HexLineFormat::offsetDigits(c.lineCount);
        EXPECT_EQ(HexLineFormat::offsetText(c.line, digits), QString::fromLatin1(c.expected)) << c.lineCount;
    }
    // Eight digits are the minimum, even for no lines; beyond that the decimal digits of the line
    // count set the width, so 123456789 gives nine.
    EXPECT_EQ(HexLineFormat::offsetDigits(0), 8);
    EXPECT_EQ(HexLineFormat::offsetDigits(12345678), 8);
    EXPECT_EQ(HexLineFormat::offsetDigits(123456789), 9);
}

TEST(HexLineFormat, AsciiRange)
{
    struct Case
    {
        unsigned char byte;
        QChar shown;
    };
    // Bytes 0x20 to 0x7F keep their own character, 0x7F included; those below and above become a
    // dot.
    const Case cases[] = {{0x00, '.'}, {0x0A, '.'},         {0x1F, '.'}, {0x20, ' '}, {0x41, 'A'},
                          {0x7E, '~'}, {0x7F, QChar(0x7F)}, {0x80, '.'}, {0xE9, '.'}, {0xFF, '.'}};
    for (const Case& c : cases)
        EXPECT_EQ(HexLineFormat::asciiOf(c.byte), c.shown) << int(c.byte);
}

TEST(HexLineFormat, FullAndShortLines)
{
    QByteArray full;
    for (int i = 0; i < 16; ++i)
        full.append(char(0x41 + i));
    const HexLine a = HexLineFormat::format(0, full, 8);
    // Each byte takes three characters, two digits and a blank, so a full line has 48 with a blank
    // at the end.
    EXPECT_EQ(a.hex, "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 ");
    EXPECT_EQ(a.ascii, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(a.text(), "0000.0000  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP");

    // the second line of a 17-byte file: one byte and 15 blank triples
    const HexLine b = HexLineFormat::format(1, QByteArray("\xE9", 1), 8);
    // Blanks fill a short line to the same 48 characters (3 + 45), which keeps the character
    // column in place.
    EXPECT_EQ(b.hex, QString("E9 ") + QString(45, ' '));
    EXPECT_EQ(b.ascii, ".");
    EXPECT_EQ(b.text().size(), 9 + 2 + 48 + 1 + 1);
}

TEST(MemMapModel, LinesOfAMemoryBlock)
{
    const QByteArray data(17, 'x');
    MemMapModel m;
    EXPECT_TRUE(m.isEmpty());
    EXPECT_EQ(m.size(), 0u);
    EXPECT_TRUE(m.getAt(0).isEmpty());
    m.setData(data.constData(), quint64(data.size()));
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m.getAt(0).size(), 16);
    EXPECT_EQ(m.getAt(1).size(), 1);
    EXPECT_TRUE(m.getAt(2).isEmpty());
    // Asking for more lines than there are is allowed: the result stops at the last byte, 17 and
    // not 80.
    EXPECT_EQ(m.getLines(0, 5).size(), 17);
    EXPECT_FALSE(m.isFaulted());
    m.setData(data.constData(), 0);
    EXPECT_TRUE(m.isEmpty());
}

TEST(MemMapModel, FileTruncatedUnderTheMappingGivesEmptyLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("shrinks.bin");
    const long page = sysconf(_SC_PAGESIZE);
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // The file must have its full size before the mapping is read, because touching a page wholly
    // past the end of the file raises SIGBUS.
    ASSERT_EQ(ftruncate(fd, page * 4), 0);
    void* map = mmap(nullptr, size_t(page * 4), PROT_READ, MAP_SHARED, fd, 0);
    ASSERT_NE(map, MAP_FAILED);

    MemMapModel m;
    m.setData(static_cast<const char*>(map), quint64(page * 4));
    EXPECT_EQ(m.getLines(0, 4).size(), 64);
    ASSERT_EQ(ftruncate(fd, page), 0); // another program cuts the file
    const quint64 lastLine = m.size() - 1;
    EXPECT_TRUE(m.getAt(lastLine).isEmpty());
    EXPECT_TRUE(m.isFaulted());
    EXPECT_EQ(m.getAt(0).size(), 16); // the part still there reads
    // Giving the model the new size clears the fault mark; a page of 4096 bytes then leaves 256
    // lines.
    m.shrinkTo(quint64(page));
    EXPECT_FALSE(m.isFaulted());
    EXPECT_EQ(m.size(), quint64(page) / 16);

    munmap(map, size_t(page * 4));
    ::close(fd);
}
