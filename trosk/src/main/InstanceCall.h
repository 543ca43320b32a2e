#ifndef TROSKAR_INSTANCECALL_H
#define TROSKAR_INSTANCECALL_H

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace troskar {

// The running instance listens for later starts of the program: a later start, refused by the
// single-instance guard, calls it so that it brings its window forward. A local socket in the user's
// runtime folder, for the owner only.
class InstanceCall : public QObject
{
public:
    explicit InstanceCall(QObject* parent = nullptr);
    ~InstanceCall() override;

    // "<runtime folder>/troskar-<key>.call"
    static QString socketPath(const QString& key);

    // Listens under the key (a socket left by a dead instance is replaced); onCall runs in this
    // object's thread for each call. False when the socket cannot be made (logged).
    bool listen(const QString& key, std::function<void()> onCall);

    // Calls the instance listening under the key; false when none answered within timeoutMs.
    static bool call(const QString& key, int timeoutMs = 1000);

private:
    QLocalServer* server = nullptr;
    std::function<void()> handler;
};

} // namespace troskar

#endif
