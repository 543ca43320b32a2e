#ifndef ORV_XRUNGUARD_H
#define ORV_XRUNGUARD_H

#include <orv/base_export.h>

#include <QString>

#include <memory>

namespace orv {

class XRunGuardPrivate;

// Tells whether another instance started with the same key is running, and claims the key.
// The key is per user: the same key of two users never collides. The claim is a lock on a file
// in the user's runtime folder (else the temporary one); it ends with the guard or the process.
class ORV_BASE_EXPORT XRunGuard
{
public:
    explicit XRunGuard(const QString& key);
    ~XRunGuard();

    XRunGuard(const XRunGuard&) = delete;
    XRunGuard& operator=(const XRunGuard&) = delete;

    bool is_another_instance_running();
    // true when this instance now holds the key; false only while another live instance holds it.
    // A claim that cannot be made at all (see unguardedReason) is true too: no start is refused for it.
    bool run_instance_of_program();
    // After run_instance_of_program: empty when the key is held or refused, else why this instance
    // runs without the claim.
    QString unguardedReason() const;

    // The names of the two lock files, the one that serialises checks and the claim:
    // lower-case hexadecimal SHA-1 of the user's key followed by "_memLockKey" and "_sharedmemKey".
    QString memLockKey() const;
    QString sharedmemKey() const;

    // The key as it is hashed: the given key and the user id.
    static QString userKey(const QString& key);
    static QString hashedName(const QString& text, const QString& suffix);

private:
    std::unique_ptr<XRunGuardPrivate> d;
};

} // namespace orv

#endif
