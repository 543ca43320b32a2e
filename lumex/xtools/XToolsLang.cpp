#include <orv/lumex/XTools.h>

#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/XPrint.h>
#include <orv/XNode.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/StoredFile.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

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

std::pair<QString, QString>& damagedCopy()
{
    static std::pair<QString, QString> copy;
    return copy;
}

// Moves a copy that is no language table aside; the user's edits stay readable in it. The runner logs
// the note once its logger runs.
void keepBrokenCopy(const QString& path)
{
    const QString bad = keepDistinctCopy(path, QStringLiteral(".bad"));
    damagedCopy() = {path, bad};
    const QString note = bad.isEmpty()
                             ? xprintF("The language file '$' could not be read and could not be moved aside.", path)
                             : xprintF("The language file '$' could not be read; it was kept as '$' and the "
                                       "program's own table is used.",
                                       path, bad);
    logError("XTools::lang_ini, $", note);
    LumexTesting::addStartupWarning(note);
}

// Qt's own texts (the buttons of message boxes and standard dialogs) in the interface language,
// from the translations installed with Qt; English, or a language Qt has none for, keeps Qt's.
void loadQtTranslation(const QString& code)
{
    static QPointer<QTranslator> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    if (code == kEnglish)
        return;
    const QString dir = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_") + code, dir)) {
        logDebug("XTools::set_lang, no Qt translation 'qtbase_$' in '$'", code, dir);
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
}

} // namespace

XNode* XTools::lang_ini(bool useConfigCopy)
{
    if (nGUI)
        return nGUI;
    ensureLangPath();
    // a configuration without a folder has no copy beside it
    if (!useConfigCopy || !Orvane::has_absolute_dir()) {
        nGUI = XNode::parseFile(langPath());
        if (!nGUI)
            cannotParse("", langPath());
        return nGUI;
    }
    const QString copy = Orvane::get_absolute_dir().absoluteFilePath(QStringLiteral("lang.xml"));
    const StoredFile stored = StoredFile::check(copy);
    if (stored.isLeftAsItIs()) {
        // it stays as it is and is not written over; the runner logs the note once its logger runs, the
        // program tells the user
        const QString note = xprintF("The language file '$' could not be read ($); it is left as it is and the "
                                     "program's own table is used.",
                                     copy, stored.reason());
        logError("XTools::lang_ini, $", note);
        LumexTesting::addStartupWarning(note);
    } else if (stored.state() == StoredFile::State::Readable) {
        // a well-formed file that holds no table is damaged like one that does not parse
        nGUI = XNode::parseFile(copy);
        if (nGUI && is_lang_table(nGUI))
            return nGUI;
        delete nGUI;
        nGUI = nullptr;
        keepBrokenCopy(copy);
    }
    // telling why a copy is left may have loaded the program's own table already (a translated reason)
    if (!nGUI)
        nGUI = XNode::parseFile(langPath());
    if (!nGUI)
        cannotParse("*", langPath());
    if (stored.isLeftAsItIs() || QFileInfo::exists(copy) || QFileInfo(copy).isSymLink())
        logError("XTools::lang_ini, '$' still exists, not overwritten", copy);
    else if (!nGUI->saveNodeToXml(copy, QString()))
        logError("XTools::lang_ini, cannot write '$'", copy);
    return nGUI;
}

bool XTools::is_lang_table(const XNode* root)
{
    if (!root)
        return false;
    for (const XNode* message : root->children()) {
        if (!message->isType(kMessage))
            continue;
        for (const XNode* child : message->children()) {
            if (child->isType(kEnglish))
                return true;
        }
    }
    return false;
}

std::pair<QString, QString> XTools::take_damaged_lang_copy()
{
    std::pair<QString, QString> copy;
    copy.swap(damagedCopy());
    return copy;
}

QString XTools::normalizeText(const QString& text)
{
    return XNode::normalizeText(text);
}

QString XTools::translate(const QString& text)
{
    // the table's texts are trimmed when read: spaces around a key stay around its translation
    const QString core = text.trimmed();
    if (core.size() != text.size() && !core.isEmpty()) {
        const int lead = text.indexOf(core);
        return text.left(lead) + translate(core) + text.mid(lead + core.size());
    }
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

CountForm countForm(const QString& lang, unsigned long long n)
{
    if (lang == QLatin1String("ru")) {
        const unsigned long long last = n % 10;
        const unsigned long long lastTwo = n % 100;
        if (last == 1 && lastTwo != 11)
            return CountForm::One;
        if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
            return CountForm::Few;
        return CountForm::Many;
    }
    return n == 1 ? CountForm::One : CountForm::Many;
}

QString xtCount(unsigned long long n, const QString& one, const QString& many)
{
    const CountForm form = countForm(XTools::lang, n);
    if (form == CountForm::One)
        return xt(one);
    // the spaces around the key stand around the form taken, not around the two forms
    const QString core = many.trimmed();
    const int lead = core.isEmpty() ? 0 : many.indexOf(core);
    const QString text = xt(core);
    static const QString split = QStringLiteral(" | ");
    const int at = text.indexOf(split);
    const QString chosen = at < 0 ? text : form == CountForm::Few ? text.left(at) : text.mid(at + split.size());
    return many.left(lead) + chosen + many.mid(lead + core.size());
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
    // month names and decimal marks shown through Qt follow the interface language
    const QLocale locale(code);
    if (locale.language() != QLocale::C)
        QLocale::setDefault(locale);
    loadQtTranslation(code);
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
