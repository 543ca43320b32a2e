#ifndef ORV_VECTOR4_H
#define ORV_VECTOR4_H

// Vector4: the four-component float vector.
#include <orv/Vector4T.h>

#endif
