#ifndef ORV_MATRIX4_H
#define ORV_MATRIX4_H

// Matrix4: the 4×4 float transform.
#include <orv/Matrix4T.h>

#endif
