#ifndef ORV_LUMEX_VIEWTEXT_SEARCHPARAMETER_H
#define ORV_LUMEX_VIEWTEXT_SEARCHPARAMETER_H

#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QString>

namespace orv {
namespace viewText {

// A text to search for in a view, with its scope and colour.
struct ORV_LUMEX_EXPORT SearchParameter
{
    QString sSearch;
    int scope = 0;
    QColor color;
    qint32 flags = 0;

    QString toString() const;
};

} // namespace viewText
} // namespace orv

#endif
