// Replays inputs through a libFuzzer harness linked into a test.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace orvtest {

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline int runFuzzInput(const QByteArray& data)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()));
}

// Every seed of the corpus folder runs through the harness (a failed check aborts the process);
// a seed shorter than minSize means the corpus is broken.
inline void replayCorpus(const QString& folder, int minSeeds = 10, int minSize = 0)
{
    const QDir corpus(folder);
    const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_GE(seeds.size(), minSeeds) << folder.toStdString();
    for (const QString& name : seeds) {
        SCOPED_TRACE(name.toStdString());
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        ASSERT_GE(data.size(), minSize);
        EXPECT_EQ(runFuzzInput(data), 0);
    }
}

} // namespace orvtest
