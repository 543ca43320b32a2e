/*
 * Keeps the values of one external application as entries of a tree, so a record has no data of
 * its own beside that tree. Reading goes through one text function and the flag lookups, each with
 * a fallback for a missing entry; writing puts the value under the same key. Copies are made by
 * writing the source tree to memory and reading it back with one shared type supporter, while
 * moves hand the tree over directly. Variables stay unexpanded in the record and are replaced only
 * in the text handed out.
 */
#include "XApp.h"

#include "XType_App.h"

#include <orv/EnvTools.h>
#include <orv/Log.h>
#include <orv/XArgs.h>
#include <orv/XMemDevice.h>

#include <QRandomGenerator>

namespace troskar {

// These strings are the keys inside stored records. After a change to one, entries saved under the
// former key are no longer found: a text then reads as empty and a flag as its default.
const QString XApp::KEY_NAME = QStringLiteral("name");
const QString XApp::KEY_TITLE = QStringLiteral("title");
const QString XApp::KEY_PATH = QStringLiteral("path");
const QString XApp::KEY_ARGUMENTS = QStringLiteral("arguments");
const QString XApp::KEY_ENVIRO = QStringLiteral("enviro");
const QString XApp::KEY_ICON_PATH = QStringLiteral("iconPath");
const QString XApp::KEY_WORKING_DIR = QStringLiteral("workingDir");
const QString XApp::KEY_TOOL_TIP = QStringLiteral("toolTip");
const QString XApp::KEY_FLAG_ENABLED = QStringLiteral("flagEnabled");
const QString XApp::KEY_FLAG_TERMINAL = QStringLiteral("flagTerminal");
const QString XApp::KEY_FLAG_TERM_WIN_OPEN = QStringLiteral("flagTermWinOpen");
const QString XApp::KEY_FLAG_SHOW_OUTPUT = QStringLiteral("flagShowOutput");

orv::XAtomic<bool> XApp::atomicFlagDebug(false);

namespace {

// the supporter used for copying records
const XType_App& copySupporter()
{
    // Created on first use and never deleted, so a record copied while the program's static
    // objects are being destroyed still finds it.
    static const XType_App* supporter = new XType_App;
    return *supporter;
}

// Keeps the first part of each parsed pair and drops the second, which is the value.
QString enviroNames(const QString& text)
{
    orv::XArgs args;
    args.fromString(text);
    QStringList names;
    for (const auto& entry : args.getAttributes())
        names << entry.first;
    return names.join(QLatin1Char(' '));
}

QString boolText(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

XApp::XApp() = default;

XApp::XApp(orv::XTree&& tree) : orv::XTree(std::move(tree)) {}

XApp::XApp(const orv::XTree& other)
{
    copyFrom(other);
}

// The base is default-constructed on purpose; the entries come from copyFrom(), the same path the
// copy assignments take.
XApp::XApp(const XApp& other) : orv::XTree()
{
    copyFrom(other);
}

XApp::XApp(XApp&& other) noexcept : orv::XTree(std::move(other)) {}

// flagEnabled() falls back to true, so a fresh record counts as enabled although no such entry is
// written here.
XApp::XApp(NewApp)
{
    setName(randomName());
    setPath(QString());
    setIconPath(QString());
    setTitle(QString());
    setWorkingDir(QString());
    setFlagTerminal(false);
    setFlagTermWinOpen(false);
    setFlagShowOutput(false);
    setArguments(QString());
    setToolTip(QString());
    setEnviro(QString());
}

XApp& XApp::operator=(const orv::XTree& other)
{
    // copyFrom() clears the target before it reads the source, so assigning a record to itself
    // without this test would empty it.
    if (&other != this)
        copyFrom(other);
    return *this;
}

XApp& XApp::operator=(const XApp& other)
{
    if (&other != this)
        copyFrom(other);
    return *this;
}

XApp& XApp::operator=(XApp&& other) noexcept
{
    if (orv::XObject::is_debug())
        orv::logTest("XApp::operator=, MOVE");
    _swap(std::move(other));
    return *this;
}

XApp::~XApp()
{
    if (atomicFlagDebug)
        orv::logTest("XApp::~XApp");
}

// Precondition: other is not this record, because clear() runs first. The entries pass through
// bytes, so the supporter must know the types they hold.
void XApp::copyFrom(const orv::XTree& other)
{
    clear();
    // A source that yields no bytes leaves this record empty, since it was cleared above.
    orv::XMem mem = other.createMem(copySupporter());
    if (mem.size() == 0)
        return;
    orv::XMemoryWrapper device(mem, QIODevice::ReadOnly);
    readFromDevice(device, copySupporter());
}

QString XApp::randomName()
{
    QString name;
    // bounded(26) gives 0 to 25, hence 'A' to 'Z'. Nothing checks the result against existing
    // names; with 26^9, about 5.4 trillion, combinations a clash is merely unlikely.
    for (int i = 0; i < 9; ++i)
        name += QChar('A' + int(QRandomGenerator::global()->bounded(26)));
    return name;
}

// A missing entry reads as an empty string. The replacement works on the returned text, so the
// stored template keeps its variables.
QString XApp::text(const QString& key, bool replace) const
{
    const QString value = get<QString>(key, QString());
    return replace ? orv::replaceEnv(value) : value;
}

QString XApp::name(bool replace) const
{
    return text(KEY_NAME, replace);
}
QString XApp::title(bool replace) const
{
    return text(KEY_TITLE, replace);
}
QString XApp::path(bool replace) const
{
    return text(KEY_PATH, replace);
}
QString XApp::arguments(bool replace) const
{
    return text(KEY_ARGUMENTS, replace);
}
QString XApp::enviro(bool replace) const
{
    return text(KEY_ENVIRO, replace);
}
QString XApp::iconPath(bool replace) const
{
    return text(KEY_ICON_PATH, replace);
}
QString XApp::workingDir(bool replace) const
{
    return text(KEY_WORKING_DIR, replace);
}
QString XApp::toolTip(bool replace) const
{
    return text(KEY_TOOL_TIP, replace);
}

// The default differs from the other three flags: a record without this entry is enabled, while a
// missing terminal, keep-open or output flag means off.
bool XApp::flagEnabled() const
{
    return isFlag(KEY_FLAG_ENABLED, true);
}
bool XApp::flagTerminal() const
{
    return isFlag(KEY_FLAG_TERMINAL, false);
}
bool XApp::flagTermWinOpen() const
{
    return isFlag(KEY_FLAG_TERM_WIN_OPEN, false);
}
bool XApp::flagShowOutput() const
{
    return isFlag(KEY_FLAG_SHOW_OUTPUT, false);
}

// Judged after replacement, so arguments made up of a variable with an empty value count as none.
// Nothing is trimmed: a single blank counts as arguments.
bool XApp::hasArguments() const
{
    return !arguments(true).isEmpty();
}

QString XApp::menuText() const
{
    // trimmed first: the replacement leaves a text that starts with a blank as it is
    const QString text = orv::replaceEnv(title(false).trimmed()).trimmed();
    // The second trim above removes blanks that came in with a variable's value. A title of blanks
    // only ends up empty and gives way to the name, which is shown without replacement.
    return text.isEmpty() ? name(false) : text;
}

// Exact, case-sensitive comparison with the stored name; variables in it are not replaced.
bool XApp::isName(const QString& text) const
{
    return name(false) == text;
}

void XApp::setName(const QString& text)
{
    setString(KEY_NAME, text);
}
void XApp::setTitle(const QString& text)
{
    setString(KEY_TITLE, text);
}
void XApp::setPath(const QString& text)
{
    setString(KEY_PATH, text);
}
void XApp::setArguments(const QString& text)
{
    setString(KEY_ARGUMENTS, text);
}
void XApp::setEnviro(const QString& text)
{
    setString(KEY_ENVIRO, text);
}
void XApp::setIconPath(const QString& text)
{
    setString(KEY_ICON_PATH, text);
}
void XApp::setWorkingDir(const QString& text)
{
    setString(KEY_WORKING_DIR, text);
}
void XApp::setToolTip(const QString& text)
{
    setString(KEY_TOOL_TIP, text);
}
void XApp::setFlagEnabled(bool on)
{
    setValue<bool>(KEY_FLAG_ENABLED, on);
}
void XApp::setFlagTerminal(bool on)
{
    setValue<bool>(KEY_FLAG_TERMINAL, on);
}
void XApp::setFlagTermWinOpen(bool on)
{
    setValue<bool>(KEY_FLAG_TERM_WIN_OPEN, on);
}
void XApp::setFlagShowOutput(bool on)
{
    setValue<bool>(KEY_FLAG_SHOW_OUTPUT, on);
}

void XApp::show(unsigned int indent) const
{
    orv::logDebug(indent, "XApp@$", name(false));
    const unsigned int in = indent + 4;
    orv::logDebug(in, "title:'$'", title(true));
    orv::logDebug(in, "path:'$'", path(true));
    orv::logDebug(in, "icon_path:'$'", iconPath(true));
    orv::logDebug(in, "is_flag_terminal:'$'", boolText(flagTerminal()));
    orv::logDebug(in, "is_flag_keep_term_open:'$'", boolText(flagTermWinOpen()));
    orv::logDebug(in, "is_flag_show_output:'$'", boolText(flagShowOutput()));
    // values of the environment may be secrets: only the names are shown
    orv::logDebug(in, "environment:'$'", enviroNames(enviro(false)));
    orv::logDebug(in, "arguments:'$'", arguments(true));
    orv::logDebug(in, "working_dir:'$'", workingDir(true));
    orv::logDebug(in, "toolTip:'$'", toolTip(true));
}

} // namespace troskar
