#include <orv/XTextFile.h>

#include <orv/ErrorHandling.h>
#include <orv/MersenneTwister.h>

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orv {

namespace {
constexpr int kCreateAttempts = 64;
}

XFile::XFile(const QString& path, MODE mode) : m_fileName(path), m_mode(mode)
{
    if (mode == MODE_WRITE)
        m_fp = std::fopen(QFile::encodeName(path).constData(), "we");
}

XFile::~XFile()
{
    if (m_fp)
        std::fclose(m_fp);
}

bool XFile::write(const QString& text, bool newline)
{
    if (m_fp == nullptr)
        ORV_FATAL_NULL("fp == NULL");
    const QByteArray bytes = text.toUtf8();
    const int r = std::fprintf(m_fp, newline ? "%s\n" : "%s", bytes.constData());
    return r >= 0 && !std::ferror(m_fp);
}

bool XFile::write_cstring(const char* text)
{
    if (m_fp == nullptr)
        ORV_FATAL_NULL("fp == NULL");
    if (text == nullptr)
        ORV_FATAL_NULL("pData == NULL");
    const int r = std::fprintf(m_fp, "%s", text);
    return r >= 0 && !std::ferror(m_fp);
}

bool XFile::write_random_line(unsigned int length, unsigned int count, bool numbered)
{
    if (m_fp == nullptr)
        ORV_FATAL_NULL("fp == NULL");
    MersenneTwister rnd(true, 65536);
    for (unsigned int i = 0; i < count; ++i) {
        if (numbered)
            std::fprintf(m_fp, "%06u_", i + 1);
        std::fprintf(m_fp, "%s\n", rnd.randString(length));
    }
    return true;
}

QString XFile::createTmpFileName(unsigned int length, bool txt)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    MersenneTwister rnd(true, 65536);
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        QString name = dir + QLatin1Char('/') + QString::fromLatin1(rnd.randString(length));
        if (txt)
            name += QStringLiteral(".txt");
        // exclusive create: never reuse a name someone else placed in the shared folder
        const int fd =
            ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            break;
    }
    return QString();
}

} // namespace orv
