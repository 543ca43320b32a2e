/*
 * Translates log level bits into text and simple levels into bit masks. A level word may have
 * several bits set, so one function picks a single tag by priority and another lists all the known
 * ones.
 */
#include <orv/LogLevel.h>

namespace orv {

namespace {

struct LevelTag
{
    unsigned int bit;
    const char* tag;
};

// the order in which logLevelToString looks for a bit
const LevelTag kTagOrder[] = {
    {0x40, "TEST#"}, {0x20, "DEBUG"},  {0x2, "FATAL"},   {0x4, "ERROR"},   {0x10, "INFO#"},   {0x8, "WARN#"},
    {0x80, "CMD##"}, {0x800, "STATE"}, {0x100, ">>SND"}, {0x400, "EVENT"}, {0x1000, "~DEST"}, {0x200, "<<REC"},
};

// bit order, for logLevelToStringAllBits
const LevelTag kNames[] = {
    {0x2, " | FATAL"},      {0x4, " | XERROR"},   {0x8, " | WARNING"},  {0x10, " | INFO"},
    {0x20, " | DEBUG"},     {0x40, " | TEST"},    {0x80, " | COMMAND"}, {0x100, " | XSEND"},
    {0x200, " | XRECEIVE"}, {0x400, " | XEVENT"}, {0x800, " | XSTATE"}, {0x1000, " | DESTRUCT"},
};

} // namespace

const char* logLevelToString(unsigned int word)
{
    for (const LevelTag& t : kTagOrder) {
        // The first hit in kTagOrder wins, not the lowest bit: 0x22 gives DEBUG, though 0x2 is
        // FATAL.
        if (word & t.bit)
            return t.tag;
    }
    return "";
}

QString logLevelToStringAllBits(unsigned int word)
{
    if (word == 0)
        return QStringLiteral("ZERO");
    QString text;
    for (const LevelTag& t : kNames) {
        // Each name brings its own separator, so 0x12 yields " | FATAL | INFO" with a leading one.
        if (word & t.bit)
            text += QLatin1String(t.tag);
    }
    // Reached when bits are set but none is in kNames, for example 0x1.
    if (text.isEmpty())
        return QStringLiteral("LEVEL???");
    return text;
}

unsigned int mapToLogLevelFlags(unsigned int simpleLevel)
{
    // Each step contains the one before: 2 adds WARN (0x8), 3 adds INFO and EVENT (0x410), 4 adds
    // TEST (0x40), and the default, which 0 falls into as well, adds DEBUG (0x20).
    switch (simpleLevel) {
    case 1:
        return 0x1B86;
    case 2:
        return 0x1B8E;
    case 3:
        return 0x1F9E;
    case 4:
        return 0x1FDE;
    default:
        return 0x1FFE;
    }
}

} // namespace orv
