#ifndef ORV_VECTOR4D_H
#define ORV_VECTOR4D_H

// Vector4d: the four-component double vector.
#include <orv/Vector4T.h>

#endif
