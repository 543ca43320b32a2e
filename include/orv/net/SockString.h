#ifndef ORV_NET_SOCKSTRING_H
#define ORV_NET_SOCKSTRING_H

#include <orv/XError.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// A text read from a socket together with the error word of the read.
struct ORV_BASE_EXPORT SockString : public XError
{
    QString text;

    SockString() = default;
    SockString(const SockString& other) = default;
    SockString(SockString&& other) = default;
    SockString& operator=(const SockString& other) = default;
    SockString& operator=(SockString&& other) = default;
    ~SockString() override;

    operator const QString&() const { return text; }
    // True when the read had no error and the text contains s.
    bool contains(const QString& s) const;
    bool isEmpty() const { return text.isEmpty(); }
    int len() const { return text.length(); }
};

} // namespace orv

#endif
