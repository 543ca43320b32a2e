#ifndef ORV_MATRIX4D_H
#define ORV_MATRIX4D_H

// Matrix4d: the 4×4 double transform.
#include <orv/Matrix4T.h>

#endif
