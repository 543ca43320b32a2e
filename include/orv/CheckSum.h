#ifndef ORV_CHECKSUM_H
#define ORV_CHECKSUM_H

#include <orv/base_export.h>
#include <orv/XAtomic.h>

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <memory>

class QCryptographicHash;

namespace orv {

// Checksum of one file with one algorithm, computed on a worker thread with progress and cancel.
class ORV_BASE_EXPORT CheckSum
{
public:
    enum class ALGO : quint32 { NOT_DEFINED = 0, MD5 = 1, SHA1 = 2, SHA256 = 3 };
    enum class ERR : quint32 {
        NO_ERROR = 0,
        ALGO_NO_DEFINED = 1,
        STILL_CALCULATING = 2,
        CANCELLED = 3,
        FILE_NOT_EXIST = 4,
        FILE_OPEN = 5,
        CALCULATION = 6
    };

    CheckSum();
    CheckSum(const QFileInfo& fi, ALGO algo);
    // Copies take the results, never the running hash object.
    CheckSum(const CheckSum& other);
    CheckSum& operator=(const CheckSum& other);
    virtual ~CheckSum();

    void set_algo(ALGO algo) { m_algo = algo; }
    ALGO get_algo() const { return m_algo; }
    QString algo_as_string() const { return algo_to_string(m_algo); }
    static QString algo_to_string(ALGO algo);
    static QString err_to_string(ERR err);

    void set_file(const QFileInfo& fi);
    void set_file_algo(const QFileInfo& fi, ALGO algo);
    void reset();
    // Hashes the file; the hash starts from scratch on every call. The caller sets atomicRun to true
    // before the call (before handing it to a worker) and clears it to cancel, also before calc has
    // begun; calc never sets it and clears it when it ends.
    void calc(XAtomic<bool>& atomicRun, XAtomic<int>& percent);

    QByteArray get_checksum() const { return m_result; }
    ERR get_error() const { return m_err; }
    bool is_error(ERR e) const { return m_err == e; }
    bool is_cancelled() const { return m_err == ERR::CANCELLED; }
    bool isValid() const;
    explicit operator bool() const { return isValid(); }
    QFileInfo get_file() const { return m_file; }
    quint64 get_elapsed_time() const { return m_end - m_start; }
    QString get_failure() const { return m_failure; }

    QString toString(bool blanks) const;
    QString toStringFull(bool blanks) const;

    static CheckSum get_checksum(const QString& path, ALGO algo);
    static CheckSum get_checksum(const QFileInfo& fi, ALGO algo);

    static void setDebug(bool on);
    static bool isDebug();

private:
    bool makeHash(ALGO algo, bool notDefinedIsError);
    bool refuseWhilePending(const QFileInfo& fi);
    // reads the file to its end when it reports no size
    void calcUnsized(QCryptographicHash& hash, XAtomic<bool>& atomicRun, XAtomic<int>& percent);

    quint64 m_start = 0;
    quint64 m_end = 0;
    // shared with a running calc, so re-pointing the object never frees the hash under it
    std::shared_ptr<QCryptographicHash> m_hash;
    QFileInfo m_file;
    ALGO m_algo = ALGO::NOT_DEFINED;
    QByteArray m_result;
    ERR m_err = ERR::NO_ERROR;
    QString m_failure;
};

} // namespace orv

#endif
