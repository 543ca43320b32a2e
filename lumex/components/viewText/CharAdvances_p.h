#ifndef ORV_LUMEX_VIEWTEXT_CHARADVANCES_P_H
#define ORV_LUMEX_VIEWTEXT_CHARADVANCES_P_H

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

namespace orv {
namespace viewText {

// Advances of single characters in one font, each measured once: a long row is measured by
// table look-ups instead of a text layout of the whole row.
class CharAdvances
{
public:
    // A new font empties the table.
    void setFont(const QFont& font)
    {
        if (m_metrics && font == m_font)
            return;
        m_font = font;
        m_metrics.reset(new QFontMetricsF(font));
        m_pages.clear();
        m_pages.resize(0x100);
    }

    const QFontMetricsF& metrics() const { return *m_metrics; }

    // Advance of the character at k; a surrogate pair counts at its first half, its second
    // half is 0.
    qreal at(const QString& text, int k)
    {
        const QChar c = text.at(k);
        if (c.isHighSurrogate() && k + 1 < text.size())
            return m_metrics->horizontalAdvance(text.mid(k, 2));
        if (c.isLowSurrogate() && k > 0 && text.at(k - 1).isHighSurrogate())
            return 0;
        // pages of 256 characters, made when first needed
        std::unique_ptr<float[]>& page = m_pages[c.unicode() >> 8];
        if (!page) {
            page.reset(new float[0x100]);
            std::fill(page.get(), page.get() + 0x100, -1.0f);
        }
        float& slot = page[c.unicode() & 0xFF];
        if (slot < 0)
            slot = static_cast<float>(m_metrics->horizontalAdvance(c));
        return slot;
    }

    // x after the first n characters, tabs stepping to the next multiple of tabStop.
    qreal width(const QString& text, int n, int tabStop) { return width(text, 0, tabStop, 0, n); }

    // x after the characters [from, to) when the character at from starts at x.
    qreal width(const QString& text, int from, int tabStop, qreal x, int to)
    {
        to = std::min(to, text.size());
        for (int k = std::max(from, 0); k < to; ++k) {
            if (text.at(k) == QLatin1Char('\t'))
                x = tabStop > 0 ? (static_cast<int>(x) / tabStop + 1) * tabStop : x;
            else
                x += at(text, k);
        }
        return x;
    }

private:
    QFont m_font;
    std::unique_ptr<QFontMetricsF> m_metrics;
    std::vector<std::unique_ptr<float[]>> m_pages;
};

} // namespace viewText
} // namespace orv

#endif
