#include <orv/lumex/viewText/RendererText.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XListView.h>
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

// The measured part of a row: x and UTF-8 byte offset where each character starts, up to the
// first character past the right edge of the viewport. A row of ASCII characters without tabs
// in a fixed-pitch font is measured by multiplication, others by the advances of single
// characters.
struct RowGeometry
{
    std::vector<int> xs{0};
    std::vector<quint64> bytes{0};
    bool complete = true;
    bool tabs = false;
    qreal pitch = 0; // > 0: every character has this advance
    int length = 0;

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
        if (pitch > 0)
            return qRound(pitch * static_cast<qreal>(std::min<quint64>(offset, static_cast<quint64>(length))));
        if (offset > bytes.back())
            return complete ? xs.back() : INT_MAX;
        const size_t k = static_cast<size_t>(std::lower_bound(bytes.begin(), bytes.end(), offset) - bytes.begin());
        return xs[k];
    }
    int width() const
    {
        if (pitch > 0)
            return qRound(pitch * length);
        return complete ? xs.back() : INT_MAX;
    }
    // Characters [first, end) reach into the pixel range [from, to).
    std::pair<int, int> visibleChars(int from, int to) const
    {
        if (pitch > 0) {
            const int first = std::max(0, static_cast<int>(from / pitch) - 1);
            const int end = std::min(length, static_cast<int>(to / pitch) + 2);
            return {std::min(first, end), end};
        }
        const int measured = static_cast<int>(xs.size()) - 1;
        // tabs: drawn from the start so that tab stops stay in place
        if (tabs)
            return {0, measured};
        const int first = std::max(0, static_cast<int>(std::upper_bound(xs.begin(), xs.end(), from) - xs.begin()) - 2);
        const int end = std::min(measured, static_cast<int>(std::lower_bound(xs.begin(), xs.end(), to) - xs.begin()) + 1);
        return {std::min(first, end), end};
    }
    // x where the character at k starts
    int xOfChar(int k) const
    {
        if (pitch > 0)
            return qRound(pitch * k);
        return xs[static_cast<size_t>(std::min<int>(k, static_cast<int>(xs.size()) - 1))];
    }
};

// Marks of a large layer sorted by start, with the running maximum of their ends, so that the
// marks overlapping a byte range are found by binary search.
struct MarkIndex
{
    const dadi::XRam* data = nullptr;
    size_t n = 0;
    long long firstStart = 0, firstEnd = 0, lastStart = 0, lastEnd = 0;
    std::vector<unsigned int> order; // empty when the layer is sorted already
    std::vector<long long> starts;
    std::vector<long long> maxEnd;

    bool matches(const dadi::XRamLayer& layer) const
    {
        const auto& v = layer.arMarkRam;
        return v.data() == data && v.size() == n && n > 0 && v.front().start == firstStart
               && v.front().end == firstEnd && v.back().start == lastStart && v.back().end == lastEnd;
    }

    void build(const dadi::XRamLayer& layer)
    {
        const auto& v = layer.arMarkRam;
        data = v.data();
        n = v.size();
        firstStart = v.front().start;
        firstEnd = v.front().end;
        lastStart = v.back().start;
        lastEnd = v.back().end;
        order.clear();
        const bool sorted = std::is_sorted(v.begin(), v.end(),
                                           [](const dadi::XRam& a, const dadi::XRam& b) { return a.start < b.start; });
        if (!sorted) {
            order.resize(n);
            std::iota(order.begin(), order.end(), 0u);
            std::stable_sort(order.begin(), order.end(),
                             [&v](unsigned int a, unsigned int b) { return v[a].start < v[b].start; });
        }
        starts.resize(n);
        maxEnd.resize(n);
        long long running = LLONG_MIN;
        for (size_t i = 0; i < n; ++i) {
            const dadi::XRam& m = at(layer, i);
            starts[i] = m.start;
            running = std::max(running, m.end);
            maxEnd[i] = running;
        }
    }

    const dadi::XRam& at(const dadi::XRamLayer& layer, size_t i) const
    {
        return layer.arMarkRam[order.empty() ? i : order[i]];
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
        if (!idx.matches(layer))
            idx.build(layer);
        const size_t from = static_cast<size_t>(std::lower_bound(idx.maxEnd.begin(), idx.maxEnd.end(), lo) - idx.maxEnd.begin());
        const size_t to = static_cast<size_t>(std::upper_bound(idx.starts.begin(), idx.starts.end(), hi) - idx.starts.begin());
        for (size_t i = from; i < to; ++i)
            if (!visit(idx.at(layer, i), true))
                return;
    }

    void paintLayer(QPainter* p, const QRect& rect, const RowGeometry& geo, const XLineInfo& info, int scroll,
                    int rightEdge, const dadi::XRamLayer& layer) const;
};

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
        nullPointerHandling("RendererText", __LINE__, QStringLiteral("scrollBarVert == NULL"));
    if (scrollBarHorz == nullptr)
        nullPointerHandling("RendererText", __LINE__, QStringLiteral("scrollBarHorz == NULL"));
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
    const QString text = model->stringAtRow(row);
    const XLineInfo& info = model->lineInfoAt(static_cast<unsigned int>(row));
    const int scroll = scrollBarHorz ? scrollBarHorz->value() : 0;
    const int viewportWidth = listView->viewport()->width();

    if (mouseOverRow && layerMouseOver.contains_mark_line()) {
        const int maximum = scrollBarHorz ? scrollBarHorz->maximum() : 0;
        painter->fillRect(QRect(rect.x(), rect.y(), maximum + viewportWidth, rect.height()), colorLineMark);
    }

    d->advances.setFont(listView->font());
    const int tabStop = qRound(d->advances.metrics().horizontalAdvance(QLatin1Char('\t')));
    const RowGeometry geo(text, d->advances, tabStop, scroll + viewportWidth);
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
    const RowGeometry geo(text, d->advances, qRound(d->advances.metrics().horizontalAdvance(QLatin1Char('\t'))),
                          scroll + viewportWidth);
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
