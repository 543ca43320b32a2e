#include <orv/lumex/viewText/RendererText.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XListView.h>
#include <orv/lumex/viewText/XLinesMetric.h>
#include <orv/lumex/viewText/XTextViewModel.h>

#include "CharAdvances_p.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <numeric>
#include <unordered_map>

namespace orv {
namespace viewText {

namespace {

// Layers up to this many marks are scanned; larger ones get a lookup table.
constexpr size_t kScanMarks = 64;
// Rows up to this many bytes are decoded whole; longer ones only as far as the viewport reaches.
constexpr quint64 kWholeRowBytes = 4096;

// The measured part of a row: x and UTF-8 byte offset where each character starts, up to the
// first character past the right edge of the viewport. A row of ASCII characters without tabs
// in a fixed-pitch font is measured by multiplication, others by the advances of single
// characters.
struct RowGeometry
{
    std::vector<int> xs{0};
    std::vector<quint64> bytes{0};
    bool complete = true; // measured up to the end of the text
    bool cut = false;     // the text is the start of a longer row
    bool tabs = false;
    qreal pitch = 0; // > 0: every character has this advance
    int length = 0;
    quint64 origin = 0; // pitch > 0: characters of the row before the text (one byte each)

    // Text of single-byte characters in a fixed-pitch font that starts origin bytes into its row.
    RowGeometry(const QString& text, qreal fixedPitch, quint64 first)
        : pitch(fixedPitch), length(text.size()), origin(first)
    {}

    RowGeometry(const QString& text, CharAdvances& advances, int tabStop, int limit)
    {
        length = text.size();
        const QFontMetricsF& fm = advances.metrics();
        if (fm.horizontalAdvance(QLatin1Char('i')) == fm.horizontalAdvance(QLatin1Char('W'))) {
            const QChar* p = text.constData();
            bool plain = true;
            for (int k = 0; k < length && plain; ++k)
                plain = p[k].unicode() < 0x80 && p[k].unicode() != '\t';
            if (plain) {
                pitch = fm.horizontalAdvance(QLatin1Char('W'));
                return;
            }
        }
        // fractional advances summed as the text layout does, rounded per character
        qreal x = 0;
        quint64 b = 0;
        for (int k = 0; k < length; ++k) {
            if (x > limit) {
                complete = false;
                break;
            }
            const QChar c = text.at(k);
            const ushort u = c.unicode();
            if (u == '\t') {
                x = tabStop > 0 ? (static_cast<int>(x) / tabStop + 1) * tabStop : x;
                b += 1;
                tabs = true;
            } else if (c.isHighSurrogate() && k + 1 < length) {
                x += advances.at(text, k);
                b += 4;
            } else if (c.isLowSurrogate()) {
                // counted with its high surrogate
            } else {
                x += advances.at(text, k);
                b += u < 0x80 ? 1 : (u < 0x800 ? 2 : 3);
            }
            xs.push_back(qRound(x));
            bytes.push_back(b);
        }
    }

    // x of the character that starts at the byte offset within the row; INT_MAX right of the
    // measured part.
    int xAtByte(quint64 offset) const
    {
        if (pitch > 0) {
            const quint64 end = origin + static_cast<quint64>(length);
            if (cut && offset > end)
                return INT_MAX;
            return qRound(pitch * static_cast<qreal>(std::max(origin, std::min(offset, end))));
        }
        if (offset > bytes.back())
            return complete && !cut ? xs.back() : INT_MAX;
        const size_t k = static_cast<size_t>(std::lower_bound(bytes.begin(), bytes.end(), offset) - bytes.begin());
        return xs[k];
    }
    int width() const
    {
        if (cut)
            return INT_MAX;
        if (pitch > 0)
            return qRound(pitch * static_cast<qreal>(origin + static_cast<quint64>(length)));
        return complete ? xs.back() : INT_MAX;
    }
    // The measured text reaches past x.
    bool reaches(int x) const
    {
        if (pitch > 0)
            return pitch * static_cast<qreal>(origin + static_cast<quint64>(length)) > x;
        return !complete || xs.back() > x;
    }
    // Characters [first, end) reach into the pixel range [from, to).
    std::pair<int, int> visibleChars(int from, int to) const
    {
        if (pitch > 0) {
            const long long o = static_cast<long long>(origin);
            const int first = static_cast<int>(std::max(0LL, static_cast<long long>(from / pitch) - 1 - o));
            const int end = static_cast<int>(
                std::max(0LL, std::min<long long>(length, static_cast<long long>(to / pitch) + 2 - o)));
            return {std::min(first, end), end};
        }
        const int measured = static_cast<int>(xs.size()) - 1;
        // tabs: drawn from the start so that tab stops stay in place
        if (tabs)
            return {0, measured};
        const int first = std::max(0, static_cast<int>(std::upper_bound(xs.begin(), xs.end(), from) - xs.begin()) - 2);
        const int end =
            std::min(measured, static_cast<int>(std::lower_bound(xs.begin(), xs.end(), to) - xs.begin()) + 1);
        return {std::min(first, end), end};
    }
    // x where the character at k starts
    int xOfChar(int k) const
    {
        if (pitch > 0)
            return qRound(pitch * static_cast<qreal>(origin + static_cast<quint64>(k)));
        return xs[static_cast<size_t>(std::min<int>(k, static_cast<int>(xs.size()) - 1))];
    }
};

// The marks of a large layer in the order of their starts, so that the marks overlapping a byte
// range are found by binary search. Search hits come sorted by start and by end: such a layer
// needs no table at all, one pass over it proves the order. A layer sorted by start only gets
// the running maximum of the ends; an unsorted one also the order of its starts. A layer that
// grew at its end since the last look is checked from its former last mark on.
struct MarkIndex
{
    enum Kind { ByStartAndEnd, ByStart, Unsorted };

    const dadi::XRam* data = nullptr;
    size_t n = 0;
    long long firstStart = 0, firstEnd = 0, lastStart = 0, lastEnd = 0;
    Kind kind = ByStartAndEnd;
    std::vector<unsigned int> order; // Unsorted: mark indexes in the order of their starts
    std::vector<long long> starts;   // Unsorted: the starts in that order
    std::vector<long long> maxEnd;   // ByStart, Unsorted: running maximum of the ends

    // Brings the table up to date with the layer.
    void update(const dadi::XRamLayer& layer)
    {
        const auto& v = layer.arMarkRam;
        if (v.empty()) {
            clear();
            return;
        }
        const bool sameHead = n > 0 && v.size() >= n && v.front().start == firstStart && v.front().end == firstEnd
                              && v[n - 1].start == lastStart && v[n - 1].end == lastEnd;
        if (sameHead && v.size() == n && v.data() == data)
            return;
        if (!(sameHead && v.size() > n && extend(v)))
            build(v);
        data = v.data();
        n = v.size();
        firstStart = v.front().start;
        firstEnd = v.front().end;
        lastStart = v.back().start;
        lastEnd = v.back().end;
    }

    // [from, to) of the marks in start order that may overlap [lo, hi].
    std::pair<size_t, size_t> range(const std::vector<dadi::XRam>& v, long long lo, long long hi) const
    {
        size_t to = 0;
        if (kind == Unsorted)
            to = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), hi) - starts.begin());
        else
            to = static_cast<size_t>(
                std::upper_bound(v.begin(), v.end(), hi, [](long long h, const dadi::XRam& m) { return h < m.start; })
                - v.begin());
        size_t from = 0;
        if (kind == ByStartAndEnd)
            from = static_cast<size_t>(std::lower_bound(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(to), lo,
                                                        [](const dadi::XRam& m, long long l) { return m.end < l; })
                                       - v.begin());
        else
            from = static_cast<size_t>(
                std::lower_bound(maxEnd.begin(), maxEnd.begin() + static_cast<std::ptrdiff_t>(to), lo)
                - maxEnd.begin());
        return {from, to};
    }

    const dadi::XRam& at(const std::vector<dadi::XRam>& v, size_t i) const { return v[order.empty() ? i : order[i]]; }

private:
    void clear()
    {
        data = nullptr;
        n = 0;
        kind = ByStartAndEnd;
        order = {};
        starts = {};
        maxEnd = {};
    }

    // Marks [n, size) appended to a layer whose first n marks are indexed; false when the
    // table must be built anew.
    bool extend(const std::vector<dadi::XRam>& v)
    {
        if (kind == Unsorted)
            return false;
        for (size_t i = n; i < v.size(); ++i) {
            if (v[i].start < v[i - 1].start)
                return false;
            if (kind == ByStartAndEnd && v[i].end < v[i - 1].end)
                return false;
        }
        if (kind == ByStart) {
            maxEnd.reserve(v.size());
            for (size_t i = n; i < v.size(); ++i)
                maxEnd.push_back(std::max(maxEnd.back(), v[i].end));
        }
        return true;
    }

    void build(const std::vector<dadi::XRam>& v)
    {
        clear();
        kind = ByStartAndEnd;
        for (size_t i = 1; i < v.size(); ++i) {
            if (v[i].start < v[i - 1].start) {
                kind = Unsorted;
                break;
            }
            if (v[i].end < v[i - 1].end)
                kind = ByStart;
        }
        if (kind == ByStartAndEnd)
            return;
        if (kind == Unsorted) {
            order.resize(v.size());
            std::iota(order.begin(), order.end(), 0u);
            std::stable_sort(order.begin(), order.end(),
                             [&v](unsigned int a, unsigned int b) { return v[a].start < v[b].start; });
            starts.resize(v.size());
        }
        maxEnd.resize(v.size());
        long long running = LLONG_MIN;
        for (size_t i = 0; i < v.size(); ++i) {
            const dadi::XRam& m = at(v, i);
            if (kind == Unsorted)
                starts[i] = m.start;
            running = std::max(running, m.end);
            maxEnd[i] = running;
        }
    }
};

} // namespace

class RendererTextPrivate
{
public:
    mutable std::unordered_map<const dadi::XRamLayer*, MarkIndex> indexes;
    mutable CharAdvances advances;

    // Calls visit(mark, inStartOrder) for the marks that may overlap [lo, hi]; large layers come
    // in the order of their starts. visit returns false to stop.
    template <typename F>
    void forMarks(const dadi::XRamLayer& layer, long long lo, long long hi, F visit) const
    {
        const auto& v = layer.arMarkRam;
        if (v.size() <= kScanMarks) {
            for (const dadi::XRam& m : v)
                if (!visit(m, false))
                    return;
            return;
        }
        MarkIndex& idx = indexes[&layer];
        idx.update(layer);
        const std::pair<size_t, size_t> range = idx.range(v, lo, hi);
        for (size_t i = range.first; i < range.second; ++i)
            if (!visit(idx.at(v, i), true))
                return;
    }

    void paintLayer(QPainter* p, const QRect& rect, const RowGeometry& geo, const XLineInfo& info, int scroll,
                    int rightEdge, const dadi::XRamLayer& layer) const;
    RowGeometry measureRow(XTextViewModel& model, int row, const XLineInfo& info, int tabStop, int scroll, int limit,
                           QString& text) const;
};

// The row's text as far as it reaches past limit pixels, and its geometry: a long row is decoded
// from its start in growing pieces until the piece reaches past the right edge.
RowGeometry RendererTextPrivate::measureRow(XTextViewModel& model, int row, const XLineInfo& info, int tabStop,
                                            int scroll, int limit, QString& text) const
{
    if (info.lenBytes <= kWholeRowBytes) {
        text = model.stringAtRow(row);
        return RowGeometry(text, advances, tabStop, limit);
    }
    const QFontMetricsF& fm = advances.metrics();
    const qreal pitch = fm.horizontalAdvance(QLatin1Char('W'));
    if (scroll > 0 && pitch > 0 && fm.horizontalAdvance(QLatin1Char('i')) == pitch) {
        // a row of printable ASCII in a fixed-pitch font: only the bytes under the viewport are
        // decoded, the ones left of it are only checked
        const quint64 end = std::min<quint64>(info.lenBytes, static_cast<quint64>(limit / pitch) + 2);
        const QByteArray bytes = model.rowBytes(row, 0, end);
        const auto printable = [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u >= 0x20 && u <= 0x7F;
        };
        if (static_cast<quint64>(bytes.size()) == end && std::all_of(bytes.begin(), bytes.end(), printable)) {
            const quint64 first = std::min<quint64>(end, static_cast<quint64>(std::max(0.0, scroll / pitch - 2)));
            text = QString::fromLatin1(bytes.constData() + first, static_cast<int>(end - first));
            RowGeometry geo(text, pitch, first);
            geo.cut = end < info.lenBytes;
            return geo;
        }
    }
    const qreal narrow = std::max<qreal>(1, fm.averageCharWidth() / 2);
    quint64 want = std::max<quint64>(kWholeRowBytes, 2 * static_cast<quint64>(std::max(limit, 0) / narrow) + 64);
    for (;;) {
        bool whole = true;
        text = model.rowPrefix(row, want, whole);
        RowGeometry geo(text, advances, tabStop, limit);
        geo.cut = !whole;
        if (whole || geo.reaches(limit) || want >= info.lenBytes)
            return geo;
        want *= 4;
    }
}

void RendererTextPrivate::paintLayer(QPainter* p, const QRect& rect, const RowGeometry& geo, const XLineInfo& info,
                                     int scroll, int rightEdge, const dadi::XRamLayer& layer) const
{
    const long long P = static_cast<long long>(info.posMemory);
    const long long E = P + info.lenBytes;
    const int x0 = -scroll;
    forMarks(layer, P, E, [&](const dadi::XRam& m, bool inStartOrder) {
        if (m.start > E)
            return !inStartOrder; // in start order the rest lies after the row
        if (m.is_category_line() || !m.isValid() || m.end < P)
            return true;
        int a = 0;
        int b = 0;
        const bool startsIn = m.start >= P;
        const bool endsIn = m.end <= E;
        a = startsIn ? geo.xAtByte(static_cast<quint64>(m.start - P)) : 0;
        b = endsIn ? geo.xAtByte(static_cast<quint64>(m.end - P)) : geo.width();
        if (a == INT_MAX)
            return true; // starts right of the viewport
        b = std::min(b, rightEdge + scroll + 1);
        const QRect span(x0 + a, rect.top(), std::max(b - a, 0), rect.height());
        p->fillRect(span, QColor::fromRgba(m.color));
        if (m.active && startsIn && endsIn)
            p->drawRect(span.adjusted(0, 0, -1, -1));
        return true;
    });
}

RendererText::RendererText() : d(new RendererTextPrivate)
{
    const bool dark = KernelGUI::isOrvStyleDark();
    colorBackground = dark ? QColor(QStringLiteral("#232629")) : QColor(Qt::white);
    colorText = dark ? QColor(Qt::white) : QColor(Qt::black);
    colorLineMark = dark ? QColor(30, 30, 30) : QColor(255, 240, 240);
}

RendererText::~RendererText() = default;

void RendererText::setListView(XListView* view)
{
    listView = view;
    scrollBarVert = view ? view->verticalScrollBar() : nullptr;
    scrollBarHorz = view ? view->horizontalScrollBar() : nullptr;
    if (scrollBarVert == nullptr)
        ORV_FATAL_NULL(QStringLiteral("scrollBarVert == NULL"));
    if (scrollBarHorz == nullptr)
        ORV_FATAL_NULL(QStringLiteral("scrollBarHorz == NULL"));
}

void RendererText::setStringListModel(XTextViewModel* m)
{
    model = m;
    d->indexes.clear();
}

unsigned int RendererText::longestLine() const
{
    return model ? model->longestLine() : 0;
}

void RendererText::invalidateMarkIndex()
{
    d->indexes.clear();
}

void RendererText::paint(QPainter* painter, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (listView == nullptr)
        return;
    painter->setClipRect(QRect(QPoint(0, 0), listView->viewport()->size()), Qt::ReplaceClip);
    draw_row(painter, index.row(), listView->visualRect(index), index.row() == rowMouseOver);
}

QSize RendererText::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QFont font = listView ? listView->font() : option.font;
    const QFontMetrics fm(font);
    const int charWidth = fm.horizontalAdvance(QLatin1Char('W')) + 1;
    const long long width = static_cast<long long>(charWidth) * longestLine();
    return QSize(static_cast<int>(std::min<long long>(width, INT_MAX / 2)), fm.height() + 2);
}

void RendererText::draw_row(QPainter* painter, int row, const QRect& rect, bool mouseOverRow) const
{
    painter->setPen(colorText);
    painter->fillRect(rect, colorBackground);
    if (model == nullptr || listView == nullptr || row < 0)
        return;
    const XLineInfo& info = model->lineInfoAt(static_cast<unsigned int>(row));
    const int scroll = scrollBarHorz ? scrollBarHorz->value() : 0;
    const int viewportWidth = listView->viewport()->width();

    if (mouseOverRow && layerMouseOver.contains_mark_line()) {
        const int maximum = scrollBarHorz ? scrollBarHorz->maximum() : 0;
        painter->fillRect(QRect(rect.x(), rect.y(), maximum + viewportWidth, rect.height()), colorLineMark);
    }

    d->advances.setFont(listView->font());
    const int tabStop = XLinesMetric::tabStop(listView->font());
    QString text;
    const RowGeometry geo = d->measureRow(*model, row, info, tabStop, scroll, scroll + viewportWidth, text);
    d->paintLayer(painter, rect, geo, info, scroll, viewportWidth, layerMisc);
    for (const dadi::XRamLayer& layer : layerGroup.layers())
        d->paintLayer(painter, rect, geo, info, scroll, viewportWidth, layer);
    d->paintLayer(painter, rect, geo, info, scroll, viewportWidth, layerMouseOver);
    d->paintLayer(painter, rect, geo, info, scroll, viewportWidth, layerSelection);

    // only the characters that reach into the viewport are laid out
    std::pair<int, int> shown = geo.visibleChars(scroll, scroll + viewportWidth);
    if (shown.first > 0 && shown.first < text.size() && text.at(shown.first).isLowSurrogate())
        --shown.first;
    const int x0 = geo.xOfChar(shown.first);
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(tabStop);
    painter->setPen(colorText);
    painter->drawText(QRectF(x0 - scroll, rect.top(), 2 * viewportWidth + 1000, rect.height()),
                      text.mid(shown.first, shown.second - shown.first), option);
    painter->setPen(Qt::black);
}

void RendererText::draw_row_layers(QPainter* painter, const QRect& rect, const QString& text, const XLineInfo& info,
                                   int scroll, const dadi::XRamLayer& layer) const
{
    if (listView == nullptr)
        return;
    d->advances.setFont(listView->font());
    const int viewportWidth = listView->viewport()->width();
    const RowGeometry geo(text, d->advances, XLinesMetric::tabStop(listView->font()), scroll + viewportWidth);
    d->paintLayer(painter, rect, geo, info, scroll, viewportWidth, layer);
}

void RendererText::showInfo(unsigned int indent) const
{
    logDebug(indent, "Renderer");
    logDebug(indent + 4, "Mouse over");
    layerMouseOver.showInfo(indent + 8, false);
    logDebug(indent + 4, "Selection");
    layerSelection.showInfo(indent + 8, false);
    logDebug(indent + 4, "Search layers:$", static_cast<unsigned long long>(layerGroup.size()));
    for (const dadi::XRamLayer& layer : layerGroup.layers())
        layer.showInfo(indent + 8, false);
    logDebug(indent + 4, "Misc");
    layerMisc.showInfo(indent + 8, false);
}

} // namespace viewText
} // namespace orv
