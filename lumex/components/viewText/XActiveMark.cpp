/*
 * Gives the active mark and the search parameters a one-line text form; a mark that is not valid
 * yields a fixed text instead of its layer and index.
 */
#include <orv/lumex/viewText/XActiveMark.h>
#include <orv/lumex/viewText/SearchParameter.h>

#include <orv/dadi/XContentFilter.h>

namespace orv {
namespace viewText {

QString XActiveMark::toString() const
{
    if (!isValid())
        return QStringLiteral("active-mark-not-valid");
    return QStringLiteral("layer:%1, index:%2").arg(layer).arg(index);
}

QString SearchParameter::toString() const
{
    return QStringLiteral("sSearch:'%1', Scope:%2")
        .arg(sSearch, dadi::XContentFilter::scope_to_string(static_cast<dadi::XContentFilter::Scope>(scope)));
}

} // namespace viewText
} // namespace orv
