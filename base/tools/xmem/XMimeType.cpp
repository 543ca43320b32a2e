#include <orv/XMimeType.h>

#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/Tokenizer.h>
#include <orv/XRecord.h>

#include <utility>

namespace orv {

namespace {

struct ExtensionRow
{
    const char* ext;
    const char* type;
    const char* subtype;
};

// clang-format off
const ExtensionRow EXTENSIONS[] = {
    {"jpg", "image", "jpeg"},    {"jpeg", "image", "jpeg"},     {"png", "image", "png"},
    {"gif", "image", "gif"},     {"ico", "image", "x-icon"},    {"svg", "image", "svg+xml"},
    {"bmp", "image", "bmp"},     {"mp4", "video", "mp4"},       {"mpeg", "video", "mpeg"},
    {"mgp", "video", "mpeg"},    {"mpe", "video", "mpeg"},      {"mov", "video", "quicktime"},
    {"qt", "video", "quicktime"}, {"avi", "video", "x-msvideo"}, {"mp3", "audio", "mpeg"},
    {"ogg", "audio", "ogg"},     {"wav", "audio", "wav"},       {"jam", "audio", "x-jam"},
    {"csv", "text", "comma-separated-values"},                  {"css", "text", "css"},
    {"htm", "text", "html"},     {"html", "text", "html"},      {"shtml", "text", "html"},
    {"js", "text", "javascript"}, {"txt", "text", "plain"},     {"c", "text", "plain"},
    {"h", "text", "plain"},      {"cpp", "text", "plain"},      {"hpp", "text", "plain"},
    {"c#", "text", "plain"},     {"rtx", "text", "richtext"},   {"xml", "text", "xml"},
    {"sgml", "text", "x-sgml"},
};
// clang-format on

struct TypeRow
{
    const char* type;
    const char* subtype;
    const char* exts[7];
};

// clang-format off
const TypeRow TYPES[] = {
    {"image", "jpeg", {"jpg", "jpeg"}},
    {"image", "gif", {"gif"}},
    {"image", "png", {"png"}},
    {"image", "svg+xml", {"svg"}},
    {"image", "bmp", {"bmp"}},
    {"image", "x-icon", {"ico"}},
    {"video", "mp4", {"mp4"}},
    {"video", "mpeg", {"mpeg", "mgp", "mpe"}},
    {"video", "quicktime", {"mov", "qt"}},
    {"video", "x-msvideo", {"avi"}},
    {"audio", "mpeg", {"mp3"}},
    {"audio", "ogg", {"ogg"}},
    {"audio", "wav", {"wav"}},
    {"text", "comma-separated-values", {"csv"}},
    {"text", "css", {"css"}},
    {"text", "html", {"html", "htm", "shtml"}},
    {"text", "javascript", {"js"}},
    {"text", "plain", {"txt", "c", "h", "cpp", "hpp", "c#"}},
    {"text", "richtext", {"rtx"}},
    {"text", "xml", {"xml"}},
    {"text", "jam", {"jam"}},
    {"text", "x-sgml", {"sgml"}},
};
// clang-format on

bool sameNoCase(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

const XMimeType XMimeType::mtDefault(QStringLiteral("application"), QStringLiteral("octet-stream"));

XMimeType::XMimeType() : m_parameters(new XRecord) {}

XMimeType::XMimeType(const QString& type, const QString& subtype)
    : m_type(type), m_subtype(subtype), m_parameters(new XRecord)
{}

XMimeType::XMimeType(const XMimeType& other)
    : m_type(other.m_type),
      m_subtype(other.m_subtype),
      m_parameters(new XRecord(*other.m_parameters)),
      m_url(other.m_url)
{}

XMimeType::XMimeType(XMimeType&& other) noexcept : m_parameters(new XRecord)
{
    std::swap(m_type, other.m_type);
    std::swap(m_subtype, other.m_subtype);
    std::swap(m_parameters, other.m_parameters);
    std::swap(m_url, other.m_url);
}

XMimeType& XMimeType::operator=(const XMimeType& other)
{
    if (this != &other) {
        m_type = other.m_type;
        m_subtype = other.m_subtype;
        *m_parameters = *other.m_parameters;
        m_url = other.m_url;
    }
    return *this;
}

XMimeType& XMimeType::operator=(XMimeType&& other) noexcept
{
    std::swap(m_type, other.m_type);
    std::swap(m_subtype, other.m_subtype);
    std::swap(m_parameters, other.m_parameters);
    std::swap(m_url, other.m_url);
    return *this;
}

XMimeType::~XMimeType() = default;

bool XMimeType::operator==(const XMimeType& other) const
{
    return m_type == other.m_type && m_subtype == other.m_subtype;
}

bool XMimeType::hasParameter() const
{
    return m_parameters->countAttributes() > 0;
}
XRecord& XMimeType::parameter()
{
    return *m_parameters;
}
XRecord XMimeType::parameter() const
{
    return *m_parameters;
}

void XMimeType::setFileExtension(const QString& ext)
{
    m_parameters->setString(QStringLiteral("fileExension"), ext);
}

void XMimeType::clear()
{
    m_type.clear();
    m_subtype.clear();
    m_parameters->clear();
}

void XMimeType::setOrvMime()
{
    m_type = QStringLiteral("application");
    m_subtype = QStringLiteral("x-orv");
}

bool XMimeType::isOrvMime() const
{
    return m_type == QLatin1String("application") && m_subtype == QLatin1String("x-orv");
}

bool XMimeType::isApplication() const
{
    return sameNoCase(m_type, "application");
}
bool XMimeType::isAudio() const
{
    return sameNoCase(m_type, "audio");
}
bool XMimeType::isImage() const
{
    return sameNoCase(m_type, "image");
}
bool XMimeType::isMultipart() const
{
    return sameNoCase(m_type, "multipart");
}
bool XMimeType::isText() const
{
    return sameNoCase(m_type, "text");
}
bool XMimeType::isVideo() const
{
    return sameNoCase(m_type, "video");
}
bool XMimeType::isSubType_gif() const
{
    return sameNoCase(m_subtype, "gif");
}
bool XMimeType::isSubType_jpeg() const
{
    return sameNoCase(m_subtype, "jpeg");
}
bool XMimeType::isSubType_mp4() const
{
    return sameNoCase(m_subtype, "mp4");
}
bool XMimeType::isSubType_mpeg() const
{
    return sameNoCase(m_subtype, "mpeg");
}
bool XMimeType::isSubType_png() const
{
    return sameNoCase(m_subtype, "png");
}
bool XMimeType::isSubType_xorv() const
{
    return sameNoCase(m_subtype, "x-orv");
}
bool XMimeType::isAudioMP3() const
{
    return isAudio() && isSubType_mpeg();
}
bool XMimeType::isSubType_octet_stream() const
{
    return m_subtype == QLatin1String("octet-stream");
}
bool XMimeType::isDefault() const
{
    return isApplication() && isSubType_octet_stream();
}

bool XMimeType::isQtImage() const
{
    const QString ext = getFileExtension();
    for (const char* e : {"jpg", "jpeg", "png", "gif", "bmp"})
        if (ext == QLatin1String(e))
            return true;
    return false;
}

XMimeType XMimeType::fromFileExtension(const QString& ext)
{
    QString key = ext.toLower();
    if (key.startsWith(QLatin1Char('.')))
        key.remove(0, 1);
    for (const ExtensionRow& row : EXTENSIONS)
        if (key == QLatin1String(row.ext))
            return XMimeType(QLatin1String(row.type), QLatin1String(row.subtype));
    return mtDefault;
}

XMimeType XMimeType::fromFile(const QString& file)
{
    if (file.isEmpty()) {
        logWarning("XMimeType::fromFile, strFile == ''");
        return mtDefault;
    }
    if (!file.contains(QLatin1Char('.'))) {
        logDebug("XMimeType::fromFile, strFile does not contain '.'");
        return mtDefault;
    }
    XMimeType result = fromFileExtension(orv::getFileExtension(file, true));
    result.setURL(file);
    return result;
}

XMimeType XMimeType::fromFile(const QFileInfo& file)
{
    return fromFile(file.fileName());
}

XMimeType XMimeType::fromString(const QString& mime)
{
    if (mime.isEmpty()) {
        logError("XMimeType::fromString, strMime.length == 0");
        return XMimeType();
    }
    Tokenizer tokenizer(mime, QStringLiteral("/"), false);
    if (tokenizer.size() == 0) {
        logTest("XMimeType::fromString - no token ?");
        return XMimeType();
    }
    XMimeType result;
    result.m_type = tokenizer.tokenAt(0);
    if (tokenizer.size() < 2)
        return result;
    const QString second = tokenizer.tokenAt(1).trimmed();
    const int semicolon = second.indexOf(QLatin1Char(';'));
    if (semicolon < 0) {
        result.m_subtype = second;
        return result;
    }
    result.m_subtype = second.left(semicolon);
    result.m_parameters->fromString(second.mid(semicolon), true, false);
    return result;
}

std::vector<QString> XMimeType::getFileExtensions() const
{
    std::vector<QString> result;
    if (m_type.isEmpty() || m_subtype.isEmpty())
        return result;
    for (const TypeRow& row : TYPES) {
        if (m_type == QLatin1String(row.type) && m_subtype == QLatin1String(row.subtype)) {
            for (const char* const* e = row.exts; *e; ++e)
                result.emplace_back(QLatin1String(*e));
            break;
        }
    }
    return result;
}

QString XMimeType::getFileExtension() const
{
    const std::vector<QString> all = getFileExtensions();
    return all.empty() ? QString() : all.front();
}

QString XMimeType::toString() const
{
    if (m_type.isEmpty())
        return QString();
    QString s = m_type + QLatin1Char('/') + m_subtype;
    const std::map<QString, QString>& params = m_parameters->getAttributes();
    if (!params.empty()) {
        s += QLatin1Char(';');
        bool first = true;
        for (const auto& kv : params) {
            if (!first)
                s += QLatin1Char(';');
            first = false;
            s += kv.first + QLatin1String("=\"") + kv.second + QLatin1Char('"');
        }
    }
    if (!m_url.isEmpty())
        s += QLatin1String(" {") + m_url + QLatin1Char('}');
    return s;
}

void XMimeType::show(unsigned int indent) const
{
    if (m_type.isEmpty()) {
        logDebug(indent, "XMimeType - empty !");
        return;
    }
    if (m_subtype.isEmpty()) {
        logDebug(indent, "XMimeType, type only:  '$'", m_type);
        return;
    }
    logDebug(indent, "$/$", m_type, m_subtype);
    for (const auto& kv : m_parameters->getAttributes())
        logDebug(indent + 4, "$ = '$'", kv.first, kv.second);
}

XMimeType& XMimeTypeMap::get()
{
    static XMimeType single;
    return single;
}

} // namespace orv
