#ifndef TESTTROSKAR_CONTEXTSSTATS_H
#define TESTTROSKAR_CONTEXTSSTATS_H

#include <QChar>
#include <QString>

#include <utility>

namespace orv {
class KernelGUI;
class XLineReaderDA;
} // namespace orv

// Run context "stat": a frequency table of the characters or words of a text file, in the log.
//   ORVTESTING=1 troskar stat --file PATH --treat (QChar|Word) [--show N] [--wordLen N]
//                             [--lineLenMax N] [--delim CHARS]
namespace testTroskar {

int test_stat(orv::KernelGUI& kernel);
// The tables of the reader's lines, logged; false (nothing logged) when a read of the file
// faulted, as the file changed after it was opened.
bool count_symbols(orv::XLineReaderDA& reader, unsigned int show, const QString& delimiters);
bool count_words(orv::XLineReaderDA& reader, unsigned int show, int minWordLen, const QString& delimiters);
QString symbol_entry_text(const std::pair<QChar, unsigned int>& entry, unsigned int total);

} // namespace testTroskar

#endif
