#ifndef ORV_XPRINT_H
#define ORV_XPRINT_H

#include <orv/XStringStream.h>
#include <orv/base_export.h>

#include <QString>

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

namespace orv {

// The format itself as text (UTF-8), without placeholder processing; null gives "".
ORV_BASE_EXPORT QString xprintF(const char* fmt);

namespace qt {
// Wraps an argument so that a call of toString finds the text forms of namespace orv::qt
// wherever they are declared (argument-dependent lookup at instantiation).
template <typename T>
struct TextFormArg
{
    const T& value;
    operator const T&() const { return value; }
};
} // namespace qt

namespace xprint_detail {

// Writes the format up to the next "$" (bytes as Latin-1); returns the position after
// the "$", or null when the format ended first.
ORV_BASE_EXPORT const char* writeUntilPlaceholder(XStringStream& stream, const char* fmt);
ORV_BASE_EXPORT void writeUtf8(XStringStream& stream, const char* text);

// Hides outer names: toString below is found only through the wrapped argument.
void toString() = delete;

template <typename T, typename = void>
struct HasQtTextForm : std::false_type
{};
template <typename T>
struct HasQtTextForm<T, std::void_t<decltype(QString(toString(std::declval<qt::TextFormArg<T>>())))>> : std::true_type
{};

template <typename T, typename = void>
struct HasMemberToString : std::false_type
{};
template <typename T>
struct HasMemberToString<T, std::void_t<decltype(QString(std::declval<const T&>().toString()))>> : std::true_type
{};

template <typename T, typename = void>
struct HasStreamOperator : std::false_type
{};
template <typename T>
struct HasStreamOperator<T, std::void_t<decltype(std::declval<QTextStream&>() << std::declval<const T&>())>>
    : std::true_type
{};

template <typename T>
struct AlwaysFalse : std::false_type
{};

template <typename A>
void writeArg(XStringStream& stream, const A& arg)
{
    using T = std::remove_cv_t<std::decay_t<A>>;
    if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        writeUtf8(stream, arg);
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        writeUtf8(stream, nullptr);
    } else if constexpr (std::is_same_v<T, QString>) {
        stream << arg;
    } else if constexpr (std::is_same_v<T, bool>) {
        stream << (arg ? "true" : "false");
    } else if constexpr (std::is_same_v<T, char>) {
        stream << arg;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        stream << static_cast<qlonglong>(arg);
    } else if constexpr (std::is_integral_v<T>) {
        stream << static_cast<qulonglong>(arg);
    } else if constexpr (std::is_floating_point_v<T>) {
        stream << static_cast<double>(arg);
    } else if constexpr (std::is_enum_v<T>) {
        stream << static_cast<qlonglong>(arg);
    } else if constexpr (std::is_same_v<T, std::string>) {
        stream << QString::fromStdString(arg);
    } else if constexpr (HasQtTextForm<T>::value) {
        stream << QString(toString(qt::TextFormArg<T>{arg}));
    } else if constexpr (HasMemberToString<T>::value) {
        stream << QString(arg.toString());
    } else if constexpr (HasStreamOperator<T>::value) {
        stream << arg;
    } else {
        static_assert(AlwaysFalse<T>::value, "xprintF: no text form for this argument type");
    }
}

} // namespace xprint_detail

// Writes fmt with each "$" filled by the next argument's text form. After the "$" of the
// last argument the rest of the format is written unchanged; arguments without a "$" are
// not written. fmt must not be null.
template <typename... Args>
void xprintToStream(XStringStream& stream, const char* fmt, const Args&... args)
{
    const char* pos = fmt;
    auto one = [&stream, &pos](const auto& arg) {
        if (!pos)
            return;
        pos = xprint_detail::writeUntilPlaceholder(stream, pos);
        if (pos)
            xprint_detail::writeArg(stream, arg);
    };
    (one(args), ...);
    if (pos && *pos)
        stream << pos;
}

template <typename Arg, typename... Args>
QString xprintF(const char* fmt, const Arg& arg, const Args&... args)
{
    if (!fmt)
        return QString();
    XStringStream stream;
    xprintToStream(stream, fmt, arg, args...);
    return stream.toString();
}

// The same for a format that is already text, such as a translated one: its characters stay
// as they are (the const char* form reads a format's bytes as Latin-1).
template <typename Arg, typename... Args>
QString xprintF(const QString& fmt, const Arg& arg, const Args&... args)
{
    QString out;
    int from = 0;
    auto one = [&fmt, &out, &from](const auto& value) {
        if (from < 0)
            return;
        const int at = fmt.indexOf(QLatin1Char('$'), from);
        if (at < 0) {
            out += fmt.midRef(from);
            from = -1;
            return;
        }
        out += fmt.midRef(from, at - from);
        out += xprintF("$", value);
        from = at + 1;
    };
    one(arg);
    (one(args), ...);
    if (from >= 0)
        out += fmt.midRef(from);
    return out;
}

} // namespace orv

#endif
