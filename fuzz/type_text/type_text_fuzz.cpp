// The value readers of the typed editors over random text. Checks for every type: a text that is
// accepted and written again is accepted once more and written to the same text (the written
// form is a fixed point); a refused text leaves the value untouched.
#include "../FuzzCheck.h"
#include <orv/lumex/editors/TypeText.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <cstdint>

namespace {

// QFont needs the application object; the harness makes one when the host has none.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "type_text_fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // kept for the whole process
}

// Accepted: the written text reads again and writes to itself.
template <typename T>
void checkFixedPoint(const QString& text, const T& start)
{
    T value = start;
    if (!orv::parseType(text, value))
        return;
    const QString once = orv::typeToString(value);
    T again = start;
    CHECK(orv::parseType(once, again), once.size(), 0);
    const QString twice = orv::typeToString(again);
    CHECK(twice == once, twice.size(), once.size());
}

// Refused: the value stays as it was (the font reader may reset to the application font).
template <typename T>
void checkRefusalKeeps(const QString& text, const T& start)
{
    T value = start;
    if (!orv::parseType(text, value))
        CHECK(orv::typeToString(value) == orv::typeToString(start), 0, 0);
}

template <typename T>
void checkArray(const QString& text)
{
    orv::GuiArray<T> a;
    if (!orv::parseType(text, a))
        return;
    CHECK(a.values.size() <= static_cast<std::size_t>(text.size() / 2 + 1), a.values.size(), text.size());
    checkFixedPoint(text, orv::GuiArray<T>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));

    checkFixedPoint<short>(text, 7);
    checkFixedPoint<unsigned short>(text, 7);
    checkFixedPoint<int>(text, 7);
    checkFixedPoint<unsigned int>(text, 7);
    checkFixedPoint<long long>(text, 7);
    checkFixedPoint<unsigned long long>(text, 7);
    checkFixedPoint<float>(text, 7.0f);
    checkFixedPoint<double>(text, 7.0);
    checkFixedPoint<bool>(text, false);
    checkFixedPoint<QString>(text, QString());
    checkFixedPoint<QColor>(text, QColor());
    checkFixedPoint<QMargins>(text, QMargins(1, 2, 3, 4));
    checkFixedPoint<QPoint>(text, QPoint(1, 2));
    checkFixedPoint<QPointF>(text, QPointF(1, 2));
    checkFixedPoint<QRect>(text, QRect(1, 2, 3, 4));
    checkFixedPoint<QRectF>(text, QRectF(1, 2, 3, 4));
    checkFixedPoint<QSize>(text, QSize(1, 2));
    checkFixedPoint<QSizeF>(text, QSizeF(1, 2));
    checkFixedPoint<orv::Vector2>(text, orv::Vector2(1, 2));
    checkFixedPoint<orv::Vector3>(text, orv::Vector3(1, 2, 3));
    checkFixedPoint<orv::Vector4>(text, orv::Vector4(1, 2, 3, 4));
    checkFixedPoint<orv::StringEnum>(text, orv::StringEnum());
    checkFixedPoint<QTimeZone>(text, QTimeZone());

    checkRefusalKeeps<int>(text, 7);
    checkRefusalKeeps<double>(text, 7.0);
    checkRefusalKeeps<QRect>(text, QRect(1, 2, 3, 4));
    checkRefusalKeeps<orv::Vector3>(text, orv::Vector3(1, 2, 3));
    checkRefusalKeeps<QTimeZone>(text, QTimeZone(QByteArray("Europe/Berlin")));

    // Fonts: a refusal by the size keeps nothing, but writing and reading again still agree.
    checkFixedPoint<QFont>(text, QFont());

    checkArray<int>(text);
    checkArray<unsigned int>(text);
    checkArray<long long>(text);
    checkArray<unsigned long long>(text);
    checkArray<float>(text);
    checkArray<double>(text);

    orv::String64 s64;
    orv::parseType(text, s64);
    (void)orv::typeToString(s64);
    return 0;
}
