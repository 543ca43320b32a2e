#ifndef ORV_SAXPARSER_H
#define ORV_SAXPARSER_H

#include <orv/base_export.h>

#include <QString>

#include <map>
#include <memory>

namespace orv {

struct XNode_Parse_Control;
class NameCache;

// The character scanner of the XML reader over one text held in memory: start tags,
// empty-element tags, end tags (names not compared), attributes in either quote, element text
// up to the first '<' (CDATA sections taken in as they stand), comments (ending at "-->", else
// at "->") and "<? ?>" definitions; document type declarations are skipped with their subset. Attribute values and
// texts have the five named entities and numeric character references decoded; an '&' that
// starts none stays. Nesting deeper than MAX_DEPTH fails the scan.
class ORV_BASE_EXPORT AbstractSaxHelper
{
public:
    static constexpr int MAX_DEPTH = 1000;

    AbstractSaxHelper() = default;
    virtual ~AbstractSaxHelper();

    // key="value" pairs of a start tag's attribute text, values decoded.
    static std::map<QString, QString> splitAttributes(const QString& text);
    static void splitAttributes(const QChar* begin, const QChar* end, std::map<QString, QString>& out);
    // Decodes &amp; &lt; &gt; &quot; &apos; and &#N; / &#xH; references; anything else stays.
    static QString decodeEntities(const QChar* begin, const QChar* end);

protected:
    virtual void inspectDefinition(const QString& text) = 0;
    virtual void inspectCommend(const QString& text, int depth) = 0;
    virtual void inspectText(const QString& text, int depth) = 0;
    // attributes may be taken over (moved from); false stops the scan.
    virtual bool inspectTypeAttribs(const QString& type, std::map<QString, QString>& attributes, int depth) = 0;

    void setBuffer(const QString& text);
    void BOM_check();
    bool readFile(const QString& path);
    bool parse(XNode_Parse_Control& control);
    // Reports progress every BYTES_BETWEEN_TIME_CALLS characters; true when a cancel is asked.
    virtual bool progress(XNode_Parse_Control& control);

    int state = 0; // 0 start, 2 after a definition, 3 inside an element, 4 after an element's end

private:
    // Where a search for a closing text last found it (null: nowhere after from).
    struct Found
    {
        const QChar* from = nullptr;
        const QChar* at = nullptr;
    };

    bool parseElement(XNode_Parse_Control& control, NameCache& names);
    bool readElementText(int depth);
    void readCommend(int depth);
    void skipCdata();
    void skipDoctype();
    const QChar* skipSubset(const QChar* p) const;
    const QChar* findCached(Found& cache, const QChar* p, const char* text) const;

    QString buffer;
    const QChar* begin = nullptr;
    const QChar* pos = nullptr;
    const QChar* end = nullptr;
    unsigned long long nextReport = 0;
    Found m_piEnd;
    Found m_commentEnd;
    Found m_cdataEnd;
};

// The scanner with a file name, public entry points and empty callbacks.
class ORV_BASE_EXPORT SaxParser : public AbstractSaxHelper
{
public:
    SaxParser() = default;
    ~SaxParser() override;

    void setFile(const QString& file) { m_file = file; }
    QString getFile() const { return m_file; }
    bool readFile(const QString& path);
    void set_QByteArray(const QByteArray& bytes);
    void setText(const QString& text) { setBuffer(text); }
    bool parse(XNode_Parse_Control& control) { return AbstractSaxHelper::parse(control); }

protected:
    void inspectDefinition(const QString&) override {}
    void inspectCommend(const QString&, int) override {}
    void inspectText(const QString&, int) override {}
    bool inspectTypeAttribs(const QString&, std::map<QString, QString>&, int) override { return true; }

private:
    QString m_file;
};

} // namespace orv

#endif
