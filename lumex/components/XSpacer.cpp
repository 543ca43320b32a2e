/*
 * An empty label that takes up spare room in a layout, with stretch 1 both ways.
 */
#include <orv/lumex/XSpacer.h>

namespace orv {

XSpacer::XSpacer() : XLabel(QString(), QString())
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    setSizePolicy(policy);
}

XSpacer::~XSpacer() = default;

} // namespace orv
