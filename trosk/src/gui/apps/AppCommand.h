#ifndef TROSKAR_APPCOMMAND_H
#define TROSKAR_APPCOMMAND_H

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace troskar {

// The values of the file an application is started on: G_PATH, G_DIR, G_FILE, G_SUFFIX, G_BASE.
// They go into the child's environment only; the program's own environment is never changed.
class FileVariables
{
public:
    FileVariables() = default;
    explicit FileVariables(const QFileInfo& file);

    static const QStringList& names();

    bool isEmpty() const { return m_values.empty(); }
    bool contains(const QString& name) const { return m_values.count(name) != 0; }
    QString value(const QString& name) const;
    const std::map<QString, QString>& values() const { return m_values; }

    void addTo(QProcessEnvironment& env) const;

private:
    std::map<QString, QString> m_values;
};

// Turns the texts of an application record into a program, an argument list and a shell command.
// A "$(NAME)" reference is resolved from the file values first, then from the environment;
// no resolved value is ever split again or read as shell text.
namespace AppCommand {

using Resolver = std::function<QString(const QString&)>;

// file values first, then the program's environment; unknown names give an empty text
Resolver resolver(const FileVariables& vars);

// true for a name a shell accepts in "${NAME}"
bool isVariableName(const QString& name);

// "$(NAME)" references replaced through the resolver; the values are inserted as they are.
QString substitute(const QString& text, const Resolver& resolve);

// Splits a template into words: blanks, tabs and newlines separate; '...' and "..." group and
// are removed; a backslash outside single quotes takes the next character literally. Then every
// word gets its references replaced, so one value always stays inside one argument. A word
// that becomes empty is kept only when it was written with quotes.
QStringList splitArguments(const QString& argTemplate, const Resolver& resolve);

// "--NAME value" pairs of an environment text, values substituted after splitting.
std::map<QString, QString> environmentPairs(const QString& enviroTemplate, const Resolver& resolve);

// One shell word for a text: literal parts single-quoted, references as "${NAME}".
QString shellWord(const QString& text);

// The user's shell text with every "$(NAME)" reference turned into a quoted environment
// reference: ${NAME:+"${NAME}"} outside quotes (an empty value adds no argument, as in
// splitArguments), ${NAME} inside double quotes, '"${NAME}"' inside single quotes. The shell
// expands the value from the child's environment and never parses it.
QString shellText(const QString& text);

// The command a terminal runs: the program as one word, a blank, the arguments as shell text,
// and "; exec bash" when the terminal stays open.
QString terminalCommand(const QString& pathTemplate, const QString& argTemplate, bool keepOpen);

} // namespace AppCommand

} // namespace troskar

#endif
