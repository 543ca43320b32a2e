/*
 * Holds a program's arguments as a program text, a command word and a map of options, filled from
 * main's array, one string, a URL or the setters. Option values are kept as text, so the typed
 * setters and getters convert to and from QString. The key lists stand beside the options, so a
 * key can be declared without having a value. The getters are const and leave the stored options
 * alone.
 */
#ifndef ORV_COMMANDLINE_H
#define ORV_COMMANDLINE_H

#include <orv/base_export.h>
#include <orv/CommandLineItem.h>

#include <QFileInfo>
#include <QString>
#include <QUrl>

#include <map>
#include <vector>

namespace orv {

// The parsed arguments of a program: program, command word and "--key value" options.
class ORV_BASE_EXPORT CommandLine
{
public:
    enum FORMAT_STR {
        FORMAT_ALL = 0,     // program, command, options
        FORMAT_COMMAND = 1, // command, options
        FORMAT_OPTIONS = 2  // options only
    };

    CommandLine();
    CommandLine(const CommandLine& other);
    // Not noexcept, so a std::vector<CommandLine> that grows copies its elements instead of moving
    // them.
    CommandLine(CommandLine&& other);
    CommandLine& operator=(const CommandLine& other);
    CommandLine& operator=(CommandLine&& other);
    // Declaring a destructor suppresses the implicit moves, which is why both move operations are
    // declared above.
    virtual ~CommandLine();

    // filling
    void fromMain(int argc, char** argv);
    bool fromString(const QString& text);
    bool fromURL(const QString& url);
    bool fromURL(const QUrl& url);

    void setString(const QString& key, const QString& value);
    // The type is part of the name: as overloads, a plain "text" literal would pick bool over
    // QString, because pointer to bool is a built-in conversion.
    void setBool(const QString& key, bool value);
    void setChar(const QString& key, char value);
    void setShort(const QString& key, short value);
    void setInt(const QString& key, int value);
    void setLONG(const QString& key, long long value);
    void setFloat(const QString& key, float value);
    void setDouble(const QString& key, double value);
    void setProgram(const QString& program);
    void setCommand(const QString& command);

    // key declarations and checking
    void addMustHaveKeys(const QString& keys);
    void addOptionalKeys(const QString& keys);
    // Not const, unlike getFirstMissingKey, so it cannot be called through a const CommandLine.
    bool checkKeys();
    QString getFirstMissingKey() const;
    QString buildCommandLineExample(bool withOptional) const;
    int showExample(const QString& exampleArgs, const QString& text = QString());

    // reading
    bool hasKey(const QString& key) const;
    // Gives a bool, not the option's value, and being const it cannot add the key as std::map's
    // operator[] would.
    bool operator[](const QString& key) const;
    bool hasCommand() const;
    QString getString(const QString& key, const QString& def = QString()) const;
    QString getStringExt(const QString& key, const QString& def = QString()) const;
    bool isString(const QString& key, const QString& text) const;
    bool isBool(const QString& key, bool def = false) const;
    bool getBool(const QString& key, bool def = false) const;
    int getInt(const QString& key, int def = 0) const;
    unsigned int getUInt(const QString& key, unsigned int def = 0) const;
    unsigned long long getULong(const QString& key, unsigned long long def = 0) const;
    float getFloat(const QString& key, float def = 0.0f) const;
    double getDouble(const QString& key, double def = 0.0) const;
    QFileInfo getFile(const QString& key, const QFileInfo& def = QFileInfo()) const;
    // The vector is the caller's own; changing it does not change the options here.
    std::vector<CommandLineItem> getItems() const;
    QString getProgram() const;
    QString getCommand() const;
    QString getProgramName() const;

    // the process's main command line (the first kernel's)
    static CommandLine& getCMD();

    // output
    QString toString(FORMAT_STR form = FORMAT_ALL) const;
    QString toStringURL(FORMAT_STR form = FORMAT_ALL) const;
    void showParsedArgs(int indent = 0) const;

protected:
    QString getArgument(const QString& key) const;

    // set by the first kernel constructed
    static CommandLine* cmdMain;

    QString program;
    QString command;
    // One entry per key, iterated in key order and not in the order given; QString compares by
    // code unit, so "B" comes before "a".
    std::map<QString, CommandLineItem> items;
    // Unlike the map, a vector keeps the order of adding and can hold the same key twice.
    std::vector<QString> mustHaveKeys;
    std::vector<QString> optionalKeys;
};

} // namespace orv

#endif
