#ifndef TROSKAR_STATSREPORT_H
#define TROSKAR_STATSREPORT_H

#include <QColor>
#include <QFileInfo>
#include <QString>

#include <atomic>

namespace troskar {

// The HTML report of the text statistics: how often each character, or each word of at least a
// given length, occurs in a file. Pure functions; generate runs on a worker.
namespace StatsReport {

QString head(const QColor& background, const QColor& text);
QString file_header(const QFileInfo& fi);
QString end();
QString stopped(const QFileInfo& fi, const QColor& background, const QColor& text);
// three decimals: 5.123 -> "5.123"
QString percent(double value);

// Word length 1 counts characters, any other value words of at least that many characters;
// countShow 0 lists every row. A cleared running flag ends the count early.
QString generate(const std::atomic<bool>& running, const QFileInfo& fi, unsigned int countShow, unsigned int wordLen,
                 const QColor& background, const QColor& text);

} // namespace StatsReport

} // namespace troskar

#endif
