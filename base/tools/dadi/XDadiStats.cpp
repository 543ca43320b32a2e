/*
 * Holds the counters of a search run (files, lines, bytes, hits) and turns them into one line of
 * text. The counters are read with load(), so copying is written out counter by counter. Each is
 * read on its own: a copy taken while a search still counts may mix older and newer values.
 */
#include <orv/XDadiStats.h>

#include <orv/StringTools.h>

namespace orv {

XDadiStats::XDadiStats(const XDadiStats& other)
    : filesTotal(other.filesTotal.load()),
      lines(other.lines.load()),
      bytes(other.bytes.load()),
      hits(other.hits.load()),
      files(other.files.load()),
      filesUnread(other.filesUnread.load()),
      filesIncomplete(other.filesIncomplete.load())
{}

// Moving is copying here: the source keeps its counts and is not reset.
XDadiStats::XDadiStats(XDadiStats&& other) noexcept : XDadiStats(static_cast<const XDadiStats&>(other)) {}

XDadiStats& XDadiStats::operator=(const XDadiStats& other)
{
    filesTotal = other.filesTotal.load();
    lines = other.lines.load();
    bytes = other.bytes.load();
    hits = other.hits.load();
    files = other.files.load();
    filesUnread = other.filesUnread.load();
    filesIncomplete = other.filesIncomplete.load();
    return *this;
}

XDadiStats& XDadiStats::operator=(XDadiStats&& other) noexcept
{
    return *this = static_cast<const XDadiStats&>(other);
}

// A counter added to the class needs a line here, in the copy constructor and in the copy
// assignment.
void XDadiStats::reset()
{
    filesTotal = 0;
    lines = 0;
    bytes = 0;
    hits = 0;
    files = 0;
    filesUnread = 0;
    filesIncomplete = 0;
}

QString XDadiStats::toString() const
{
    const auto n = [](unsigned long long v) { return format1000(static_cast<long long>(v)); };
    QString s = QStringLiteral("files total:") + n(filesTotal) + QStringLiteral(", files :") + n(files)
                + QStringLiteral(", lines :") + n(lines) + QStringLiteral(", bytes :")
                + formatBytes(static_cast<double>(bytes.load())) + QStringLiteral(", hits :") + n(hits);
    // files left out are named only when there are some
    if (filesUnread.load() != 0)
        s += QStringLiteral(", unread :") + n(filesUnread);
    if (filesIncomplete.load() != 0)
        s += QStringLiteral(", not fully searched :") + n(filesIncomplete);
    return s;
}

} // namespace orv
