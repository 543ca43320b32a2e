#ifndef ORV_ENVTOOLS_H
#define ORV_ENVTOOLS_H

#include <orv/base_export.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>

namespace orv {

// The one lock around the process environment (setenv, getenv, environ, and the
// time-zone reads of the local-time conversions). Hold it when touching the
// environment outside these functions (QProcessEnvironment::systemEnvironment, execve).
ORV_BASE_EXPORT std::recursive_mutex& environmentMutex();

ORV_BASE_EXPORT QString getEnv(const QString& name);
ORV_BASE_EXPORT bool hasEnv(const QString& name);
ORV_BASE_EXPORT bool isEnv(const QString& name);
// A pause in milliseconds that the environment may set: the variable's value when it is a whole
// number up to 60,000, else fallback.
ORV_BASE_EXPORT unsigned int envPauseMs(const QString& name, unsigned int fallback);
// An empty value removes the variable.
ORV_BASE_EXPORT void setEnv(const QString& name, const QString& value);
ORV_BASE_EXPORT std::map<QString, QString> getEnvironmentMap();
ORV_BASE_EXPORT bool is_running_inside_VM();

// $(NAME) from the process environment; "$$" writes one "$".
ORV_BASE_EXPORT QString replaceEnv(const QString& text);
// $(NAME) through a resolver that returns the name itself when it knows none.
ORV_BASE_EXPORT QString replace_variables(const QString& text, std::function<QString(const QString&)> resolver);
// ${NAME} from a map.
ORV_BASE_EXPORT QString replaceVariables(const QString& text, const std::map<QString, QString>& vars,
                                         bool removeUnknown);

// Secrets in dumps: a name containing TOKEN, SECRET, PASS, KEY, AUTH or COOKIE
// (any letter case) marks a secret; its value is shown masked.
ORV_BASE_EXPORT bool isSecretName(const QString& name);
ORV_BASE_EXPORT QString maskSecretValue(const QString& name, const QString& value);

// The entry lines showVariables logs ("key: 'value'"), secrets masked, long values cut.
ORV_BASE_EXPORT QStringList variableLines(const std::map<QString, QString>& vars);
ORV_BASE_EXPORT void showVariables(const std::map<QString, QString>& vars);

} // namespace orv

#endif
