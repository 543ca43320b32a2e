/*
 * Wraps the float math functions and adds clamping, rounding, tolerant comparison and
 * interpolation, with the machine precision measured during initialization. isEqual and the bounds
 * around 1 build on the measured EPSILON. CHECK_NORMALIZING is a process-wide switch read by the
 * line, matrix and coordinate system code: it decides whether vectors of the wrong length are
 * logged there, and does not change the results.
 */
#include <orv/GMath.h>

#include <orv/Log.h>
#include <orv/StringTools.h>

#include <cmath>

namespace orv {

// Order matters: MIN_ONE and MAX_ONE read EPSILON, INVERSE_PHI reads PHI, and dynamic
// initialization within one file runs from top to bottom.
const float GMath::EPSILON = GMath::computeMachineEpsilonFloat();
const float GMath::MIN_ONE = 1.0f - GMath::EPSILON;
const float GMath::MAX_ONE = 1.0f + GMath::EPSILON;
const double GMath::EPSILON_DOUBLE = GMath::computeMachineEpsilonDouble();
const float GMath::PHI = (std::sqrt(5.0f) + 1.0f) * 0.5f;
const float GMath::INVERSE_PHI = 1.0f / GMath::PHI;

bool GMath::CHECK_NORMALIZING = true;

float GMath::abs(float v)
{
    return std::fabs(v);
}
float GMath::cos(float v)
{
    return std::cos(v);
}
float GMath::sin(float v)
{
    return std::sin(v);
}
float GMath::tan(float v)
{
    return std::tan(v);
}
float GMath::exp(float v)
{
    return std::exp(v);
}
float GMath::log(float v)
{
    return std::log(v);
}
float GMath::floor(float v)
{
    return std::floor(v);
}
float GMath::sqrt(float v)
{
    return std::sqrt(v);
}
float GMath::asin(float v)
{
    return std::asin(v);
}
float GMath::pow(float base, float exponent)
{
    return std::pow(base, exponent);
}

float GMath::acos(float v)
{
    // Written as a negation so that NaN also lands here and returns PI. Values that rounding has
    // pushed slightly past ±1 are caught by these two tests; std::acos would return NaN for them.
    if (!(v > -1.0f))
        return PI;
    if (v >= 1.0f)
        return 0.0f;
    return std::acos(v);
}

float GMath::toDegrees(float radians)
{
    return radians * RADIANS_TO_DEGREES;
}

float GMath::toRadians(float degrees)
{
    return degrees * DEGREES_TO_RADIANS;
}

int GMath::clamp(int v, int lo, int hi)
{
    if (v < lo)
        return lo;
    return v < hi ? v : hi;
}

float GMath::clamp(float v, float lo, float hi)
{
    // NaN fails both comparisons and is returned unchanged.
    if (lo > v)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

float GMath::round(float v, unsigned int digits)
{
    const float f = pow(10.0f, static_cast<float>(digits));
    const double x = static_cast<double>(f * v);
    // Halves go away from zero: round(1.25, 1) scales to 12.5, floors 13.0 and gives 1.3;
    // round(-2.5, 0) gives -3.
    const double r = x >= 0.0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
    return static_cast<float>(r) / f;
}

bool GMath::isEqual(float a, float b)
{
    // The tolerance is absolute. From 2 upwards neighbouring floats lie further apart than
    // EPSILON, so there the test amounts to exact equality.
    return std::fabs(a - b) <= EPSILON;
}

bool GMath::isNearly(float a, float b, float tol)
{
    return std::fabs(a - b) <= tol;
}

bool GMath::isValid(int v)
{
    return v > MIN_INT && v < MAX_INT;
}

bool GMath::isValid(long long v)
{
    return v > MIN_GLONG && v < MAX_GLONG;
}

bool GMath::isValid(float v)
{
    // The limits themselves count as invalid, and so does NaN, which fails both comparisons.
    return v > MIN_FLOAT && v < MAX_FLOAT;
}

float GMath::interpolateLinear(float t, float a, float b)
{
    return (1.0f - t) * a + t * b;
}

float GMath::interpolateLinear(float x1, float x2, float x, float y1, float y2)
{
    // Line through (x1, y1) and (x2, y2), extended beyond them; x1 and x2 must differ. For x from
    // 0 to 10, y from 100 to 200 and x = 2.5 it gives 10 · 2.5 + 100 = 125.
    return (y2 - y1) / (x2 - x1) * (x - x1) + y1;
}

float GMath::goldenRatioMajor(float v)
{
    return v / PHI;
}

float GMath::goldenRatioMinor(float v)
{
    // The rest left by goldenRatioMajor: 100 splits into about 61.8 and 38.2.
    return v - v / PHI;
}

// Halves e until adding half of it to 1 no longer changes 1; volatile keeps every
// step in the precision at hand.
float GMath::computeMachineEpsilonFloat()
{
    volatile float e = 0.5f;
    volatile float p;
    volatile float sum;
    do {
        p = e;
        e = e * 0.5f;
        sum = p * 0.5f + 1.0f;
    } while (sum != 1.0f);
    // Half of p is the first step that vanishes when added to 1; for IEEE floats p is 2^-23, about
    // 1.19e-7.
    return p;
}

double GMath::computeMachineEpsilonDouble()
{
    volatile double e = 0.5;
    volatile double p;
    volatile double sum;
    do {
        p = e;
        e = e * 0.5;
        sum = p * 0.5 + 1.0;
    } while (sum != 1.0);
    return p;
}

namespace {

// printf form of one value, independent of the C locale
void debugLine(const char* format, double value)
{
    logDebug(QString::asprintf(format, value));
}

} // namespace

void GMath::printConstants()
{
    logDebug("Mathematics constants:");
    logDebug("  Basics:");
    debugLine("    PI                 = %26.24f", double(PI));
    debugLine("    TWO_PI             = %26.24f", double(TWO_PI));
    debugLine("    HALF_PI            = %26.24f", double(HALF_PI));
    debugLine("    MIN_FLOAT          = %26.24f", double(MIN_FLOAT));
    debugLine("    MAX_FLOAT          = %26.24f", double(MAX_FLOAT));
    logDebug("    MIN_FLOAT          = $", formatFloatAsDouble(double(MIN_FLOAT), 24));
    logDebug("    MAX_FLOAT          = $", formatFloatAsDouble(double(MAX_FLOAT), 24));
    debugLine("    RADIANS_TO_DEGREES = %26.24f", double(RADIANS_TO_DEGREES));
    debugLine("    DEGREES_TO_RADIANS = %26.24f", double(DEGREES_TO_RADIANS));
    debugLine("    EPSILON            = %26.24f", double(EPSILON));
    debugLine("    MIN_ONE            = %26.24f", double(MIN_ONE));
    debugLine("    MAX_ONE            = %26.24f", double(MAX_ONE));
    debugLine("    MIN_ONE_ALLOWED    = %26.24f", double(MIN_ONE_ALLOWED));
    debugLine("    MAX_ONE_ALLOWED    = %26.24f", double(MAX_ONE_ALLOWED));
    // 2^-52 has 52 decimals, so the 24 used for the floats would cut it off.
    debugLine("    EPSILON_DOUBLE     = %55.53f", EPSILON_DOUBLE);
    debugLine("    PHI                = %26.24f", double(PHI));
    debugLine("    INVERSE_PHI        = %26.24f", double(INVERSE_PHI));
}

void GMath::printCounting()
{
    logDebug("Counting mathematics objects - implement me - or delete me");
}

} // namespace orv
