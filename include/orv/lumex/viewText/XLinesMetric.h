#ifndef ORV_LUMEX_VIEWTEXT_XLINESMETRIC_H
#define ORV_LUMEX_VIEWTEXT_XLINESMETRIC_H

#include <orv/XStringRef.h>
#include <orv/lumex/lumex_export.h>

#include <QFont>
#include <QString>

namespace orv {
namespace viewText {

// Text measures of the text view. A returned XStringRef is invalid when its size() is 0.
class ORV_LUMEX_EXPORT XLinesMetric
{
public:
    // Character index under pixel x, -1 for none; measured as the rows are drawn.
    static int indexFromString(const QString& text, const QFont& font, int x);
    // The distance of the tab stops with which the rows are drawn: the font's advance of a tab.
    static int tabStop(const QFont& font);
    static XStringRef getWordAt(const QString& text, int n);
    static XStringRef getSentenceAt(const QString& text, int n);
    static QString wordUnderIndex(const QString& text, int n);
};

} // namespace viewText
} // namespace orv

#endif
