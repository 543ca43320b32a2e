#ifndef ORV_SIMPLE2DPARSE_P_H
#define ORV_SIMPLE2DPARSE_P_H

namespace orv {

// Reads exactly count 64-bit decimal numbers separated by ',', blanks or tabs into out.
// False for another count or a token that is no such number; a null text is fatal.
bool parseSimple2D(const char* text, int count, long long* out);

} // namespace orv

#endif
