/*
 * Packs byte arrays into frames and unpacks them, edits them in place, generates arrays and
 * renders dumps as text. Stuffing is offered for raw buffers and for QByteArray. The framing
 * functions come in pairs, so data framed with an MD5 must be unframed by the MD5 variant. The
 * dump functions differ mainly in how the data is passed and how the parts to print are chosen.
 */
#ifndef ORV_ARRAYTOOLS_H
#define ORV_ARRAYTOOLS_H

#include <orv/base_export.h>

#include <QByteArray>
#include <QString>
#include <cstddef>

namespace orv {

// Used here only as a reference parameter, so the declaration suffices.
class Vector3;

// Static tools on byte arrays: COBS framing, checksum byte, removal, generated arrays and dumps.
class ORV_BASE_EXPORT ArrayTools
{
public:
    // COBS removes zero bytes from the data so that zero can mark the end of a frame: 11 00 22
    // becomes 02 11 02 22. The encoded form can grow by one byte plus one for every 254, and
    // target carries no size, so the caller must provide at least length + length / 254 + 1 bytes.
    static size_t stuffData(const unsigned char* source, size_t length, unsigned char* target);
    // Decoded COBS data is shorter than its encoded form, so a target of length bytes is enough.
    static size_t unStuffData(const unsigned char* source, size_t length, unsigned char* target);
    // The source is taken by value, which in Qt shares the bytes until one side writes. The same
    // array can therefore be passed as source and target.
    static void stuffToQByteArray(QByteArray source, QByteArray& target);
    static void unStuffQData(QByteArray source, QByteArray& target);
    static QByteArray frameQByteArray(QByteArray data);
    static QByteArray frameQByteArray_MD5(QByteArray data);
    static QByteArray unFrameQByteArray(QByteArray framed);
    // The result is reported apart from the data, so a failed check can be told from a valid frame
    // with an empty payload. unFrameQByteArray returns just an array and cannot make that
    // difference visible.
    static bool unFrameQByteArray_MD5(QByteArray framed, QByteArray& out);

    static void addChecksumByte(QByteArray& ar);
    static unsigned int countCharsOf(QByteArray ar, char c);
    // Ask this first where it matters: arRemove gives an empty array both for a range that does
    // not fit and for a length of zero.
    static bool canRemove(QByteArray& ar, unsigned int pos, unsigned int len);
    static bool canRemoveFromBegin(QByteArray& ar, unsigned int len);
    // A range running past the end leaves ar unchanged and gives an empty array.
    static QByteArray arRemove(QByteArray& ar, unsigned int pos, unsigned int len);
    static QByteArray arRemoveFromBegin(QByteArray& ar, unsigned int len);
    static QByteArray arRemoveAll(QByteArray& ar);

    static QByteArray createQByteArrayABC(size_t n);
    static QByteArray randQByteArray(size_t n, unsigned int min, unsigned int max);
    static void randomfillQByteArray(QByteArray& ar, size_t n, unsigned int min, unsigned int max);
    static QString toStringHelper(const Vector3& v);

    static QString qByteArrayToString(QByteArray ar, size_t head, size_t tail, bool chars, bool hex, bool md5,
                                      size_t maxCount, unsigned int group, QString separator);
    static QString qByteArray_to_hex_string(QByteArray ar, size_t head, size_t tail, size_t maxCount);
    static void showQByteArray(QByteArray ar, size_t head, size_t tail, bool chars, bool hex, bool md5,
                               unsigned int group, QString separator);
    static void showQByteArray(unsigned int indent, QByteArray ar, size_t head, size_t tail, bool chars, bool hex,
                               bool md5, unsigned int group, QString separator);
    // The untyped pointer carries no length, so size counts bytes and must not exceed the memory
    // behind data.
    static void showArray(const void* data, size_t size, size_t head, size_t tail, bool chars, bool hex, bool md5,
                          unsigned int group, QString separator);
    static void showArray(unsigned int indent, const void* data, size_t size, size_t head, size_t tail, bool chars,
                          bool hex, bool md5, unsigned int group, QString separator);
    // Takes one flags word where showArray takes three bools. The names differ only by the
    // underscore, so check the argument list when switching between them.
    static void show_array(const void* data, size_t size, size_t head, size_t tail, unsigned int flags,
                           unsigned int group, QString separator);
    static void show_array(unsigned int indent, const void* data, size_t size, size_t head, size_t tail,
                           unsigned int flags, unsigned int group, QString separator);
    // The show overloads are told apart by the number of integers before the array: none, the
    // indent alone, or indent and level.
    static void show(unsigned int indent, unsigned int level, QByteArray ar, unsigned int flags, size_t head,
                     size_t tail);
    static void show(QByteArray ar, unsigned int flags, size_t head, size_t tail);
    static void show(unsigned int indent, QByteArray ar, unsigned int flags, size_t head, size_t tail);
    // The text that show logs.
    static QString showText(const QByteArray& ar, unsigned int flags, size_t head, size_t tail);
};

} // namespace orv

#endif
