/*
 * Collects float constants and static scalar functions that need no object. The constexpr values
 * are fixed at compile time, while the plain const ones get their values from definitions outside
 * the class.
 */
#ifndef ORV_GMATH_H
#define ORV_GMATH_H

#include <orv/base_export.h>

namespace orv {

// Single-precision constants and scalar functions of the math kit.
struct ORV_BASE_EXPORT GMath
{
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float TWO_PI = 2.0f * PI;
    static constexpr float HALF_PI = PI / 2.0f;
    static constexpr float RADIANS_TO_DEGREES = 57.295776f;
    static constexpr float DEGREES_TO_RADIANS = 0.017453292519943295f;
    // The smallest positive normal float, not the most negative one, which is -MAX_FLOAT.
    static constexpr float MIN_FLOAT = 1.17549435e-38f;
    static constexpr float MAX_FLOAT = 3.40282347e+38f;
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    static constexpr int MIN_INT = -2147483647 - 1;
    static constexpr int MAX_INT = 2147483647;
    // Has the range of a 32-bit int despite its type, and equals G_NOT_DEFINED in GPoint.h.
    static constexpr long long MIN_GLONG = -2147483647LL - 1;
    static constexpr long long MAX_GLONG = 2147483647LL;
    static constexpr float MIN_ONE_ALLOWED = 0.999999f;
    static constexpr float MAX_ONE_ALLOWED = 1.000001f;
    static constexpr float ZERO_TOLERANCE = 1e-6f;

    // Set once while the library loads, in this order.
    static const float EPSILON;
    // A static initialiser elsewhere that runs before these are set can still read 0.
    static const float MIN_ONE;
    static const float MAX_ONE;
    static const double EPSILON_DOUBLE;
    static const float PHI;
    static const float INVERSE_PHI;

    // Diagnostics about vectors, axes and quaternions that are not of unit length.
    static bool CHECK_NORMALIZING;

    // Inside members, an unqualified sqrt or abs finds these functions first; the library's
    // versions need std::.
    static float abs(float v);
    static float cos(float v);
    static float sin(float v);
    static float tan(float v);
    static float exp(float v);
    static float log(float v);
    static float floor(float v);
    static float sqrt(float v);
    static float asin(float v);
    static float pow(float base, float exponent);
    static float acos(float v);

    static float toDegrees(float radians);
    static float toRadians(float degrees);

    static int clamp(int v, int lo, int hi);
    // Mixed arguments do not compile: clamp(1, 0.0f, 1.0f) fits neither overload better.
    static float clamp(float v, float lo, float hi);
    static float round(float v, unsigned int digits);

    static bool isEqual(float a, float b);
    static bool isNearly(float a, float b, float tol);
    static bool isValid(int v);
    static bool isValid(long long v);
    // A double argument is ambiguous among the three overloads and needs a cast.
    static bool isValid(float v);

    static float interpolateLinear(float t, float a, float b);
    static float interpolateLinear(float x1, float x2, float x, float y1, float y2);

    static float goldenRatioMajor(float v);
    static float goldenRatioMinor(float v);

    static float computeMachineEpsilonFloat();
    static double computeMachineEpsilonDouble();

    static void printConstants();
    static void printCounting();
};

} // namespace orv

#endif
