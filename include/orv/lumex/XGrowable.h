#ifndef ORV_LUMEX_XGROWABLE_H
#define ORV_LUMEX_XGROWABLE_H

namespace orv {

// Whether a widget takes the space its layout offers (see XPanel::setGrowable).
enum XGrowable : int { NOT_GROWABLE = 0, GROWABLE = 1 };

} // namespace orv

#endif
