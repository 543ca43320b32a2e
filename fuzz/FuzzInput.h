#ifndef ORV_FUZZ_FUZZINPUT_H
#define ORV_FUZZ_FUZZINPUT_H

// The input of the content-search harnesses: one byte of options, then an expression, then, after
// the first zero byte, the text (defaultText when there is none). The text is an exactly sized heap
// copy, so the address sanitizer sees any read past it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

struct FuzzExpressionInput
{
    unsigned options = 0;
    const char* expression = nullptr;
    size_t expressionSize = 0;
    std::unique_ptr<char[]> text;
    size_t textSize = 0;
};

// false for an empty input
inline bool readExpressionInput(const uint8_t* data, size_t size, const char* defaultText, FuzzExpressionInput& in)
{
    if (size == 0)
        return false;
    in.options = data[0];
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const size_t restSize = size - 1;
    const char* zero = static_cast<const char*>(std::memchr(rest, 0, restSize));
    in.expression = rest;
    in.expressionSize = zero ? static_cast<size_t>(zero - rest) : restSize;
    const char* text = zero ? zero + 1 : defaultText;
    in.textSize = zero ? restSize - in.expressionSize - 1 : std::strlen(defaultText);
    in.text.reset(new char[in.textSize ? in.textSize : 1]);
    std::memcpy(in.text.get(), text, in.textSize);
    return true;
}

#endif
