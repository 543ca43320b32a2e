#ifndef ORV_LUMEX_VIEWTEXT_MOUSEOVERMARK_H
#define ORV_LUMEX_VIEWTEXT_MOUSEOVERMARK_H

#include <orv/dadi/XRam.h>
#include <orv/lumex/lumex_export.h>

#include <QString>

namespace orv {
namespace viewText {

// What lies under the mouse in a text view: character, word, row, sentence and file line.
struct ORV_LUMEX_EXPORT MouseOverMark
{
    MouseOverMark();

    dadi::XRam markChar;
    dadi::XRam markWord;
    dadi::XRam markLine;
    dadi::XRam markSentence;
    dadi::XRam markParagraph;

    QString toString() const;
};

} // namespace viewText
} // namespace orv

#endif
