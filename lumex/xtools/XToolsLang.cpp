#include <orv/lumex/XTools.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/lumex/Orvane.h>

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace orv {

XNode* XTools::nGUI = nullptr;
QString XTools::lang = QStringLiteral("en");

namespace {

QString& langPath()
{
    static QString path;
    return path;
}

const QString kMessage = QStringLiteral("Message");
const QString kEnglish = QStringLiteral("en");

[[noreturn]] void cannotParse(const char* prefix, const QString& path)
{
    std::printf("%scannot parse '%s'\n", prefix, path.toUtf8().constData());
    std::fflush(stdout);
    std::exit(ORV_EXIT_XML);
}

void ensureLangPath()
{
    if (langPath().isEmpty())
        langPath() = QStringLiteral(":/lang/lang.xml");
}

XNode* loadLazily()
{
    if (!XTools::nGUI) {
        ensureLangPath();
        XTools::nGUI = XNode::parseFile(langPath());
        if (!XTools::nGUI)
            cannotParse("", langPath());
    }
    return XTools::nGUI;
}

// Moves a copy that does not parse aside; the user's edits stay readable in it.
void keepBrokenCopy(const QString& path)
{
    QString bad = path + QStringLiteral(".bad");
    for (int i = 2; QFile::exists(bad); ++i)
        bad = path + QStringLiteral(".bad.") + QString::number(i);
    if (QFile::rename(path, bad))
        logError("XTools::lang_ini, '$' does not parse, kept as '$'", path, bad);
    else
        logError("XTools::lang_ini, '$' does not parse and cannot be renamed", path);
}

} // namespace

XNode* XTools::lang_ini(bool useConfigCopy)
{
    if (nGUI)
        return nGUI;
    ensureLangPath();
    if (!useConfigCopy) {
        nGUI = XNode::parseFile(langPath());
        if (!nGUI)
            cannotParse("", langPath());
        return nGUI;
    }
    const QString copy = Orvane::get_absolute_dir().absoluteFilePath(QStringLiteral("lang.xml"));
    if (QFile::exists(copy)) {
        nGUI = XNode::parseFile(copy);
        if (nGUI)
            return nGUI;
        keepBrokenCopy(copy);
    }
    nGUI = XNode::parseFile(langPath());
    if (!nGUI)
        cannotParse("*", langPath());
    if (QFile::exists(copy))
        logError("XTools::lang_ini, '$' still exists, not overwritten", copy);
    else if (!nGUI->saveNodeToXml(copy, QString()))
        logError("XTools::lang_ini, cannot write '$'", copy);
    return nGUI;
}

QString XTools::normalizeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool afterLineFeed = false;
    for (QChar c : text) {
        if (c == QLatin1Char('\r'))
            continue;
        if (afterLineFeed && c.isSpace())
            continue;
        afterLineFeed = c == QLatin1Char('\n');
        out += c;
    }
    return out;
}

QString XTools::translate(const QString& text)
{
    const XNode* root = loadLazily();
    for (const XNode* message : root->children()) {
        if (!message->isType(kMessage))
            continue;
        const XNode* en = nullptr;
        const XNode* target = nullptr;
        for (const XNode* child : message->children()) {
            if (!en && child->isType(kEnglish))
                en = child;
            if (!target && child->isType(lang))
                target = child;
        }
        if (!en || !en->isText(text))
            continue;
        if (!target || !target->hasText())
            continue;
        return normalizeText(target->getText());
    }
    return text;
}

QString xt(const QString& text)
{
    return XTools::translate(text);
}

std::vector<QString> XTools::get_ar_lang_from_node(const XNode* root)
{
    std::vector<QString> out;
    if (!root)
        return out;
    std::set<QString> names;
    for (const XNode* message : root->children()) {
        if (!message->isType(kMessage))
            continue;
        for (const XNode* child : message->children())
            names.insert(child->getType());
    }
    out.assign(names.begin(), names.end());
    return out;
}

std::vector<QString> XTools::get_ar_lang()
{
    return get_ar_lang_from_node(loadLazily());
}

bool XTools::is_lang_valid(const QString& code)
{
    for (const QString& name : get_ar_lang()) {
        if (name == code) {
            lang = code;
            return true;
        }
    }
    return false;
}

bool XTools::set_lang(const QString& code)
{
    if (!is_lang_valid(code))
        return false;
    lang = code;
    return true;
}

void XTools::set_lang_path(const QString& path)
{
    langPath() = path;
}

QString XTools::get_lang_path()
{
    return langPath();
}

} // namespace orv
