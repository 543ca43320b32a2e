/*
 * Computes MD5, SHA1 or SHA256 digests of files in two ways. On the object route set_file or
 * set_file_algo arms a hash context and calc then maps the file, feeds it in blocks, and reports
 * progress and takes cancels through two atomics owned by the caller. The static get_checksum
 * instead reads the file in one go and returns a filled object. Either way the outcome lies in
 * m_err and m_result, and the string methods print the digest only while m_err is NO_ERROR.
 */
#include <orv/CheckSum.h>

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/StringTools.h>
#include <orv/TimeTools.h>
#include <orv/XFileMapper.h>

#include <QCryptographicHash>
#include <QFile>

namespace orv {

namespace {

// One switch for the whole process, atomic because calc may read it in a worker thread while
// another thread sets it.
XAtomic<bool> g_checkSumDebug(false);
// The run flag is looked at once per block, so this bounds how much is hashed after a cancel.
const quint64 BLOCK = 65536;

// A value without a case falls back to MD5. The flag only decides whether NOT_DEFINED is logged
// too; other unknown values are logged either way.
QCryptographicHash::Algorithm mapAlgo(CheckSum::ALGO algo, bool notDefinedIsError)
{
    switch (algo) {
    case CheckSum::ALGO::MD5:
        return QCryptographicHash::Md5;
    case CheckSum::ALGO::SHA1:
        return QCryptographicHash::Sha1;
    case CheckSum::ALGO::SHA256:
        return QCryptographicHash::Sha256;
    default:
        if (notDefinedIsError || algo != CheckSum::ALGO::NOT_DEFINED)
            logError("CheckSum::map_algo, algo ???? - set to MD5");
        return QCryptographicHash::Md5;
    }
}

// Two upper-case digits per byte: the bytes 0x0A 0xFF give "0A FF" with blanks and "0AFF" without.
QString hexText(const QByteArray& bytes, bool blanks)
{
    QString s;
    for (int i = 0; i < bytes.size(); ++i) {
        if (blanks && i > 0)
            s += QLatin1Char(' ');
        // The cast to unsigned char stops sign extension where char is signed; 0xFF would
        // otherwise print as FFFFFFFF.
        s += QString::asprintf("%02X", unsigned((unsigned char)bytes[i]));
    }
    return s;
}

} // namespace

// Members initialise in declaration order, so m_start must stay declared before m_end.
CheckSum::CheckSum() : m_start(getMicroseconds()), m_end(m_start) {}

CheckSum::CheckSum(const QFileInfo& fi, ALGO algo)
{
    set_file_algo(fi, algo);
    m_end = m_start;
}

// A copy takes the outcome but not m_hash, so two objects never feed one context. calc on a copy
// ends with ALGO_NO_DEFINED until a hash has been armed for it.
CheckSum::CheckSum(const CheckSum& other)
    : m_start(other.m_start),
      m_end(other.m_end),
      m_file(other.m_file),
      m_algo(other.m_algo),
      m_result(other.m_result),
      m_err(other.m_err),
      m_failure(other.m_failure)
{}

CheckSum& CheckSum::operator=(const CheckSum& other)
{
    if (this != &other) {
        m_start = other.m_start;
        m_end = other.m_end;
        // The old context belongs to the old algorithm and must not outlive the change of m_algo.
        m_hash.reset();
        m_file = other.m_file;
        m_algo = other.m_algo;
        m_result = other.m_result;
        m_err = other.m_err;
        m_failure = other.m_failure;
    }
    return *this;
}

CheckSum::~CheckSum() = default;

QString CheckSum::algo_to_string(ALGO algo)
{
    switch (algo) {
    case ALGO::NOT_DEFINED:
        return QStringLiteral("NOT_DEFINED");
    case ALGO::MD5:
        return QStringLiteral("MD5");
    case ALGO::SHA1:
        return QStringLiteral("SHA1");
    case ALGO::SHA256:
        return QStringLiteral("SHA256");
    }
    return QStringLiteral("unknown-algo");
}

QString CheckSum::err_to_string(ERR err)
{
    switch (err) {
    case ERR::NO_ERROR:
        return QStringLiteral("NO_ERROR");
    case ERR::ALGO_NO_DEFINED:
        return QStringLiteral("ALGO_NO_DEFINED");
    case ERR::STILL_CALCULATING:
        return QStringLiteral("STILL_CALCULATING");
    case ERR::CANCELLED:
        return QStringLiteral("CANCELLED");
    case ERR::FILE_NOT_EXIST:
        return QStringLiteral("FILE_NOT_EXIST");
    case ERR::FILE_OPEN:
        return QStringLiteral("FILE_OPEN");
    case ERR::CALCULATION:
        return QStringLiteral("CALCULATION");
    }
    return QStringLiteral("unknown-err");
}

// Arms the object with a fresh context and the STILL_CALCULATING mark. refuseWhilePending checks
// that mark, and calc accepts it as permission to run.
bool CheckSum::makeHash(ALGO algo, bool notDefinedIsError)
{
    m_hash.reset(new QCryptographicHash(mapAlgo(algo, notDefinedIsError)));
    m_err = ERR::STILL_CALCULATING;
    m_start = getMicroseconds();
    return true;
}

// Turns down a new file while an earlier one is still pending, and drops the armed context as
// well, so a calc started afterwards finds no hash. reset() takes the pending mark back.
bool CheckSum::refuseWhilePending(const QFileInfo& fi)
{
    if (m_err != ERR::STILL_CALCULATING)
        return false;
    m_hash.reset();
    logError("CheckSum::set_file_algo, <<<$>>> err == ERR::UNFINIHED", qt::toString(fi));
    return true;
}

void CheckSum::set_file(const QFileInfo& fi)
{
    m_file = fi;
    if (refuseWhilePending(fi))
        return;
    m_hash.reset();
    // Without an algorithm only the file is remembered; nothing is armed and m_err keeps its
    // value.
    if (m_algo == ALGO::NOT_DEFINED) {
        logError("CheckSum::set_file, algo == ALGO::NOT_DEFINED");
        return;
    }
    makeHash(m_algo, false);
}

void CheckSum::set_file_algo(const QFileInfo& fi, ALGO algo)
{
    if (refuseWhilePending(fi))
        return;
    makeHash(algo, true);
    m_file = fi;
    m_algo = algo;
}

void CheckSum::reset()
{
    m_err = ERR::NO_ERROR;
    if (m_hash)
        m_hash->reset();
}

// Hashes a file whose reported size is 0 by reading until read() returns 0, since neither a length
// nor a true percentage is known. Percent therefore jumps from 0 to 100, or to -1 on failure or
// cancel.
void CheckSum::calcUnsized(QCryptographicHash& hash, XAtomic<bool>& atomicRun, XAtomic<int>& percent)
{
    QFile f(m_file.absoluteFilePath());
    bool failed = !f.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QByteArray block(int(BLOCK), Qt::Uninitialized);
    while (!failed && atomicRun.load()) {
        const qint64 n = f.read(block.data(), block.size());
        if (n < 0)
            failed = true;
        else if (n == 0)
            break;
        else
            hash.addData(block.constData(), int(n));
    }
    if (failed) {
        logError("CheckSum::calc, file <<<$>>> cannot be read", m_file.absoluteFilePath());
        m_err = ERR::FILE_OPEN;
        percent.store(-1);
    } else if (atomicRun.load()) {
        m_result = hash.result();
        percent.store(100);
        m_err = ERR::NO_ERROR;
    } else {
        percent.store(-1);
        m_err = ERR::CANCELLED;
    }
    atomicRun.store(false);
    m_end = getMicroseconds();
}

// Runs the armed hash in the calling thread. atomicRun must be true on entry, and another thread
// clears it to cancel; the method lowers it itself when it ends.
void CheckSum::calc(XAtomic<bool>& atomicRun, XAtomic<int>& percent)
{
    // Holding a reference of its own keeps the context alive if m_hash is dropped during the run.
    const std::shared_ptr<QCryptographicHash> hash = m_hash;
    if (!hash) {
        logError("CheckSum::calc, pHash == nullptr");
        m_err = ERR::ALGO_NO_DEFINED;
        atomicRun.store(false);
        return;
    }
    // the caller arms the flag before handing the work over: a cancel that comes first is kept
    percent.store(0);
    m_start = m_end = getMicroseconds();
    // NO_ERROR passes too, so a finished object can be run again. After a cancel or an error the
    // object must first be reset or given a file again.
    if (m_err != ERR::NO_ERROR && m_err != ERR::STILL_CALCULATING) {
        logDebug("CheckSum::calc, err != ERR::STILL_CALCULATING, err:$", err_to_string(m_err));
        atomicRun.store(false);
        return;
    }
    if (!atomicRun.load()) {
        logDebug("CheckSum::calc, cancelled before the start, percent == -1");
        percent.store(-1);
        m_err = ERR::CANCELLED;
        m_end = getMicroseconds();
        return;
    }
    // Throws away bytes added by an earlier run, which would otherwise be mixed into this digest.
    hash->reset();

    // a pipe, socket or device would block the open or never end
    const QFileInfo now(m_file.absoluteFilePath());
    if (now.exists() && !now.isFile()) {
        logError("CheckSum::calc, <<<$>>> is not a regular file", m_file.absoluteFilePath());
        m_err = ERR::FILE_OPEN;
        percent.store(-1);
        atomicRun.store(false);
        m_end = getMicroseconds();
        return;
    }
    XFileMapper mapper(m_file.absoluteFilePath());
    const bool opened = mapper.mapReadOnly();
    const quint64 length = opened ? mapper.length() : 0;
    const char* data = (opened && length) ? mapper.mem() : nullptr;
    // Length 0 needs no address, so a missing pointer is a failure only when there are bytes to
    // read.
    if (!opened || (length && !data)) {
        logError("CheckSum::calc, problems mapping file");
        atomicRun.store(false);
        return;
    }
    const quint64 mappedLength = mapper.length();
    if (mappedLength == 0) {
        // files such as /proc/version report no size but have bytes
        calcUnsized(*hash, atomicRun, percent);
        return;
    }
    if (isDebug())
        logDebug("CheckSum::calc, <<<$>>>, algo:$, len:$", qt::toString(m_file), algo_as_string(),
                 format1000((long long)mappedLength));

    quint64 pos = 0;
    quint64 blocks = 0;
    int lastTenth = -1;
    QCryptographicHash* h = hash.get();
    bool faulted = false;
    while (atomicRun.load() && pos < mappedLength) {
        // The last block is whatever remains: 150000 bytes are fed as 65536, 65536 and 18928, and
        // percent goes 43, 87, 100.
        const quint64 step = qMin(BLOCK, mappedLength - pos);
        // The mapped bytes are touched inside the guard because the file can shrink under the
        // mapping. A false return ends the loop, and the digest so far is not used.
        if (!XFileMapper::runGuarded([h, data, pos, step] { h->addData(data + pos, int(step)); })) {
            faulted = true;
            break;
        }
        pos += step;
        ++blocks;
        const int pc = int(double(pos) / double(mappedLength) * 100.0);
        percent.store(pc);
        // Logs once per tenth rather than once per block. The pause makes runs with debug on
        // slower, so their timings do not compare with normal ones.
        if (isDebug() && pc / 10 != lastTenth) {
            lastTenth = pc / 10;
            logDebug(4, "CheckSum::calc, step:$", lastTenth);
            xSleep(200);
        }
    }
    if (faulted) {
        logError("CheckSum::calc, file <<<$>>> shrank while reading", m_file.absoluteFilePath());
        m_err = ERR::CALCULATION;
        percent.store(-1);
    } else if (atomicRun.load()) {
        m_result = hash->result();
        percent.store(100);
        m_err = ERR::NO_ERROR;
    } else {
        logDebug("CheckSum::calc, cancelled, percent == -1");
        percent.store(-1);
        m_err = ERR::CANCELLED;
    }
    if (isDebug()) {
        logDebug("CheckSum::calc, atomicRun:$", atomicRun.load() ? "true" : "false");
        logDebug("CheckSum::calc, countBlocks:$", blocks);
        logDebug("CheckSum::calc, crc:$", toString(true));
    }
    atomicRun.store(false);
    m_end = getMicroseconds();
    if (isDebug())
        logDebug("CheckSum::~calc, err:$", err_to_string(m_err));
}

bool CheckSum::isValid() const
{
    return m_err == ERR::NO_ERROR && m_algo != ALGO::NOT_DEFINED;
}

QString CheckSum::toString(bool blanks) const
{
    if (isValid())
        return hexText(m_result, blanks);
    // An object without an algorithm and without an error also lands here and reads
    // "err:NO_ERROR".
    return QStringLiteral("err:") + err_to_string(m_err);
}

// The number in brackets is the digest length in bytes: 16 for MD5, 20 for SHA1, 32 for SHA256.
QString CheckSum::toStringFull(bool blanks) const
{
    if (m_err != ERR::NO_ERROR || m_algo == ALGO::NOT_DEFINED)
        return QStringLiteral("err:") + err_to_string(m_err);
    return algo_as_string() + QStringLiteral(" [") + QString::number(m_result.size()) + QStringLiteral("] = {")
           + toString(blanks) + QStringLiteral("} in ") + formatMicrosecond_as_Sec(get_elapsed_time())
           + QStringLiteral(" sec");
}

// Works in the calling thread with no progress and no cancel. On failure m_err and the short text
// in m_failure tell the reason, and m_result is not filled.
CheckSum CheckSum::get_checksum(const QString& path, ALGO algo)
{
    CheckSum sum;
    sum.m_file = QFileInfo(path);
    sum.m_algo = algo;
    // Must come before mapAlgo, which would answer an unsupported value with MD5 and so yield a
    // digest of the wrong kind.
    if (algo != ALGO::MD5 && algo != ALGO::SHA1 && algo != ALGO::SHA256) {
        sum.m_failure = QStringLiteral("ALGO-NOT-SUPPORTED");
        sum.m_err = ERR::ALGO_NO_DEFINED;
        return sum;
    }
    QCryptographicHash hash(mapAlgo(algo, true));
    QFile file(path);
    if (!file.exists()) {
        sum.m_failure = QStringLiteral("file-not-exists");
        sum.m_err = ERR::FILE_NOT_EXIST;
        logError("CheckSum::get_checksum, problems with File <<<$>>> exist ?", path);
        return sum;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        sum.m_failure = QStringLiteral("file-open-error");
        sum.m_err = ERR::FILE_OPEN;
        logError("CheckSum::get_checksum, problems with open <<<$>>>", path);
        return sum;
    }
    // Asking for the end of the file as well makes a read that stopped early a failure instead of
    // a digest of part of the file.
    if (!hash.addData(&file) || !file.atEnd()) {
        sum.m_failure = QStringLiteral("checksum-calc-error");
        sum.m_err = ERR::CALCULATION;
        logError("CheckSum::get_checksum, problems with CRC <<<$>>>", path);
        return sum;
    }
    sum.m_result = hash.result();
    sum.m_end = getMicroseconds();
    return sum;
}

CheckSum CheckSum::get_checksum(const QFileInfo& fi, ALGO algo)
{
    return get_checksum(fi.absoluteFilePath(), algo);
}

void CheckSum::setDebug(bool on)
{
    g_checkSumDebug.exchange(on);
}
bool CheckSum::isDebug()
{
    return g_checkSumDebug.load();
}

} // namespace orv
