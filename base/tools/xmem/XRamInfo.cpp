/*
 * Measures a memory block or a tree by writing it into an XNullDevice and taking the byte count,
 * the elapsed time and an optional MD5 from there. Both factories keep the same order: write,
 * finalizeWriting, ramInfo. Results can be compared for equal content or printed as text.
 */
#include <orv/XMemDevice.h>

#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/XTree.h>

#include <cstring>
#include <limits>

namespace orv {

XRamInfo XRamInfo::ramInfoFromRawMemory(const void* data, quint64 size)
{
    XNullDevice device(true);
    // Null or empty input skips the write but is still finalized, so the digest is closed over no
    // data.
    if (data && size)
        device.write(static_cast<const char*>(data), qint64(size));
    device.finalizeWriting();
    return device.ramInfo();
}

XRamInfo XRamInfo::ramInfoFromTree(const XTree& tree, const XTypeSupporter& supporter, bool withMD5)
{
    XNullDevice device(withMD5);
    tree.writeToDevice(device, supporter);
    device.finalizeWriting();
    return device.ramInfo();
}

bool XRamInfo::hasDigest() const
{
    return md5.isValid();
}

bool XRamInfo::operator==(const XRamInfo& other) const
{
    if (bytes != other.bytes)
        return false;
    // With no digest on either side, equal sizes alone count as equal; a digest on one side only
    // means unequal.
    if (!hasDigest() && !other.hasDigest())
        return true;
    if (hasDigest() != other.hasDigest())
        return false;
    return std::memcmp(md5.getDigest(), other.md5.getDigest(), 16) == 0;
}

QString XRamInfo::toString(bool withTime) const
{
    QString s;
    if (hasDigest())
        s = QStringLiteral("size:") + format1000((long long)bytes) + QStringLiteral(", md5-sum:")
            + md5.hexdigest(true, true);
    else
        s = QStringLiteral("size:") + format1000((long long)bytes) + QStringLiteral(" bytes");
    if (withTime) {
        // 250 microseconds give 4000 times / sec, and zero elapsed time is shown as infinity.
        const double perSecond =
            microseconds ? 1000000.0 / double(microseconds) : std::numeric_limits<double>::infinity();
        s += QStringLiteral(", delta t:") + formatMicrosecond_as_Sec(microseconds) + QStringLiteral(" sec");
        s += QStringLiteral(", ") + QString::number(perSecond, 'f', 6) + QStringLiteral(" times / sec");
    }
    return s;
}

} // namespace orv
