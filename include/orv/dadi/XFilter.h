#ifndef ORV_DADI_XFILTER_H
#define ORV_DADI_XFILTER_H

#include <orv/XFileFilter.h>
#include <orv/base_export.h>
#include <orv/dadi/XContentFilter.h>

#include <QString>

class QComboBox;

namespace orv {
namespace dadi {

// A whole search request: which files, and what to look for in them.
struct ORV_BASE_EXPORT XFilter
{
    XFileFilter fileFilter;
    XContentFilter contentFilter;
    QComboBox* widgetProblem = nullptr; // the entry whose text made the request unusable, if any
    QString problem;                    // why that entry's text is unusable

    bool has_content_filter() const;
    bool isValid() const { return true; }
    explicit operator bool() const { return isValid(); }
    QString toString(bool full = false) const;
};

} // namespace dadi
} // namespace orv

#endif
