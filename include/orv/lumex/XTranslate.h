#ifndef ORV_LUMEX_XTRANSLATE_H
#define ORV_LUMEX_XTRANSLATE_H

#include <orv/lumex/lumex_export.h>

#include <QString>

namespace orv {

// The text of the current language for an English text.
ORV_LUMEX_EXPORT QString xt(const QString& text);

} // namespace orv

#endif
