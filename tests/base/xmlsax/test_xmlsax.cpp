/*
 * Feeds short documents to SaxParser and compares the callbacks it makes, and their order, with
 * expected text. Recorder overrides the inspect methods and turns each call into a line such as
 * "tag(a,{x=1},1)"; expectSaxCase joins the lines and compares them with a table row.
 * ProgressCounter counts the progress reports instead, for documents of about a megabyte. A scan
 * needs its text set first and then a call of parse with a control, which takes in the cancel flag
 * and gives out the progress.
 */
#include <orv/SaxParser.h>
#include <orv/XNodeParseControl.h>

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "common/LogCaptureScope.h"

using namespace orv;

namespace {

// Records every callback as one line of text.
class Recorder : public SaxParser
{
public:
    QStringList events;
    // When set, the next tag is still recorded but answered with false, which makes the scan fail.
    bool refuse = false;

protected:
    void inspectDefinition(const QString& text) override { events << QStringLiteral("def(%1)").arg(text); }
    // The text starts with the "!--" of the opening mark and lacks the closing one, so "<!-- c
    // -->" is recorded as "!-- c ". The depth is 0 outside the root element.
    void inspectCommend(const QString& text, int depth) override
    {
        events << QStringLiteral("comment(%1,%2)").arg(text).arg(depth);
    }
    // The depth is that of the element holding the text, so text in the root element has depth 1,
    // the same as the root's own tag.
    void inspectText(const QString& text, int depth) override
    {
        events << QStringLiteral("text(%1,%2)").arg(text).arg(depth);
    }
    bool inspectTypeAttribs(const QString& type, std::map<QString, QString>& attributes, int depth) override
    {
        QStringList parts;
        // The map is sorted by name, so the recorded order does not depend on the order in the
        // document.
        for (const auto& kv : attributes)
            parts << kv.first + QLatin1Char('=') + kv.second;
        events << QStringLiteral("tag(%1,{%2},%3)").arg(type, parts.join(QLatin1Char(';'))).arg(depth);
        return !refuse;
    }
};

// One table row. The events are expected for failing documents too, since callbacks made before
// the error are not taken back.
struct SaxCase
{
    const char* doc;
    bool ok;
    const char* events; // joined with " | "
};

// parses the case's document and compares its result and events
void expectSaxCase(const SaxCase& c, bool fullProgress)
{
    SCOPED_TRACE(c.doc);
    Recorder r;
    r.setText(QString::fromUtf8(c.doc));
    XNode_Parse_Control control;
    EXPECT_EQ(r.parse(control), c.ok);
    EXPECT_EQ(r.events.join(QLatin1String(" | ")), QString::fromUtf8(c.events));
    // The final percentage is compared for successful scans alone, and only where the caller asks
    // for it.
    if (fullProgress && c.ok) {
        EXPECT_EQ(control.percent.load(), 100);
    }
}

// Character references become characters only if they name a valid one: "&#65;" gives A, while
// "&#xD800;" (half of a surrogate pair), "&#0;" and "&#1114112;" (one past the last code point,
// 0x10FFFF) stay as written.
TEST(XmlSax, DocumentTable)
{
    // The scanner is lenient. A closing tag ends the innermost open element whatever its name:
    // "<a></b>" passes, but in "<a><b></a>" the last tag closes b and a stays open, which fails.
    // Text is trimmed at its edges and reported only up to the first child, so t2 in
    // "<a>t1<b/>t2</a>" is dropped. A value without quotes is passed over: in "d=2 e="3"" the name
    // d gets the next quoted value, 3. A repeated attribute keeps its last value.
    const SaxCase cases[] = {
        {"", true, ""},
        {"no element here", true, ""},
        {"<a/>", true, "tag(a,{},1)"},
        {"<a x='1' y=\"2\">hi</a>", true, "tag(a,{x=1;y=2},1) | text(hi,1)"},
        {"<a>  </a>", true, "tag(a,{},1)"},
        {"<a> x  y </a>", true, "tag(a,{},1) | text(x  y,1)"},
        {"<a>t1<b/>t2</a>", true, "tag(a,{},1) | text(t1,1) | tag(b,{},2)"},
        {"<a></b>", true, "tag(a,{},1)"},
        {"<a><b></a>", false, "tag(a,{},1) | tag(b,{},2)"},
        {"<a></a", false, "tag(a,{},1)"},
        {"<a x=\"1\"", false, ""},
        {"<a x=\"1>2\">hi</a>", true, "tag(a,{x=1>2},1) | text(hi,1)"},
        {"<a t=\"it's\"/>", true, "tag(a,{t=it's},1)"},
        {"<a b=\"1\" b=\"2\"/>", true, "tag(a,{b=2},1)"},
        {"<a.b/>", true, "tag(a.b,{},1)"},
        {"<a c=\"1\" d=2 e=\"3\"/>", true, "tag(a,{c=1;d=3},1)"},
        {"<a f\"1\"/>", true, "tag(a,{f=1},1)"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" ?><a/>", true,
         "def(xml version=\"1.0\" encoding=\"UTF-8\") | tag(a,{},1)"},
        {"<!-- c --><a/>", true, "comment(!-- c ,0) | tag(a,{},1)"},
        {"<a><b><!-- in --></b></a>", true, "tag(a,{},1) | tag(b,{},2) | comment(!-- in ,2)"},
        {"<!-- a->b --><x/>", true, "comment(!-- a->b ,0) | tag(x,{},1)"},
        {"<!-- a->b <x/>", true, "comment(!-- ,0) | tag(x,{},1)"},
        {"<_a/><1b/>", true, "tag(_a,{},1) | tag(1b,{},1)"},
        {"</x><a/>", true, "tag(a,{},1)"},
        {"<a/><b/>", true, "tag(a,{},1) | tag(b,{},1)"},
        // entities and character references are decoded; an '&' that starts none stays
        {"<a v=\"&amp;&lt;&gt;&quot;&apos;\">&lt;x&gt; &amp; &#65;&#x42;</a>", true,
         "tag(a,{v=&<>\"'},1) | text(<x> & AB,1)"},
        {"<a v=\"a & b &unknown; &#xD800; &#0; &#1114112; &\"/>", true,
         "tag(a,{v=a & b &unknown; &#xD800; &#0; &#1114112; &},1)"},
        {"<a v=\"&#128512;\"/>", true, "tag(a,{v=\xF0\x9F\x98\x80},1)"},
    };
    for (const SaxCase& c : cases)
        expectSaxCase(c, true);
}

// Well-formed forms the scanner once refused or misread: CDATA, '>' in attribute values,
// document type declarations with an internal subset, markup inside comments and definitions.
TEST(XmlSax, WellFormedDocuments)
{
    // CDATA joins the text around it before the edges are trimmed: " t ", " <x> & ", "u" and the
    // final blank become "t  <x> & u". A bracket inside quotes, comments or instructions does not
    // end a document type declaration, which itself yields no event.
    const SaxCase cases[] = {
        {"<a><![CDATA[<x>]]></a>", true, "tag(a,{},1) | text(<x>,1)"},
        {"<a> t <![CDATA[ <x> & ]]>u<![CDATA[]]> </a>", true, "tag(a,{},1) | text(t  <x> & u,1)"},
        {"<a><b/><![CDATA[<c/>]]></a>", true, "tag(a,{},1) | tag(b,{},2)"},
        {"<a><![CDATA[x", false, "tag(a,{},1)"},
        {"<a><b c=\"x > y\"/></a>", true, "tag(a,{},1) | tag(b,{c=x > y},2)"},
        {"<a test='$x &gt; 1 and $y > 2'>t</a>", true, "tag(a,{test=$x > 1 and $y > 2},1) | text(t,1)"},
        {"<a q='say \"hi\"' r=\"it's\"/>", true, "tag(a,{q=say \"hi\";r=it's},1)"},
        {"<!DOCTYPE m [ <!ELEMENT m (t*)> <!ATTLIST t x CDATA #IMPLIED> <!ENTITY e \"<z/>\"> "
         "<!-- ] <y/> --> <?p ]> ?> ]><m><t x='1'/></m>",
         true, "tag(m,{},1) | tag(t,{x=1},2)"},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0//EN\" \"x>y.dtd\"><html/>", true, "tag(html,{},1)"},
        {"<a><!-- <b/> -> <c/> --></a>", true, "tag(a,{},1) | comment(!-- <b/> -> <c/> ,1)"},
        {"<a><?pi <b/> ?><c/></a>", true, "tag(a,{},1) | tag(c,{},2)"},
        {"<a><x.y z.w='1'/><_u/></a>", true, "tag(a,{},1) | tag(x.y,{z.w=1},2) | tag(_u,{},2)"},
    };
    for (const SaxCase& c : cases)
        expectSaxCase(c, false);
}

// A NUL byte no longer ends the text of a byte array.
TEST(XmlSax, ByteArrayWithNul)
{
    Recorder r;
    // The length is given because a bare C string would end at the NUL. It is 3 + 3 + 4 + 4 = 14
    // bytes, with the NUL in the middle group.
    r.set_QByteArray(QByteArray("<a>x\0y<b/></a>", 14));
    XNode_Parse_Control control;
    EXPECT_TRUE(r.parse(control));
    EXPECT_EQ(r.events.join(QLatin1String(" | ")),
              QStringLiteral("tag(a,{},1) | text(x") + QChar(0) + QStringLiteral("y,1) | tag(b,{},2)"));
}

// Counts the progress reports, each of which checks the cancel flag.
class ProgressCounter : public SaxParser
{
public:
    int reports = 0;

protected:
    // Hands on to the base class, whose result decides whether the scan goes on, so counting does
    // not switch off progress or cancelling.
    bool progress(XNode_Parse_Control& control) override
    {
        ++reports;
        return SaxParser::progress(control);
    }
};

// Unterminated constructs repeated over a megabyte: the scan stays linear (the former
// rescanning took hours at this size) and reports at least every 64 KB.
TEST(XmlSax, HostileRepetitionsScanLinearly)
{
    // A document is the head, then the unit repeated up to the wanted size, then the tail.
    struct Hostile
    {
        const char* head;
        const char* unit;
        const char* tail;
        bool ok;
    };
    // Just the CDATA row fails: an open CDATA section swallows the closing tag of r. In the other
    // rows the scanner gets past the open marks and still reaches the tail.
    const Hostile cases[] = {
        {"", "<?", "<a/>", true},          {"<r>", "<?", "</r>", true},
        {"", "<!--", "<a/>", true},        {"<r>", "<![CDATA[", "</r>", false},
        {"", "<!DOCTYPE [", "<a/>", true}, {"", "<!DOCTYPE \"", "<a/>", true},
        {"<r>", "<!-", "</r>", true},
    };
    const int size = 1 << 20;
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.unit);
        QString doc = QString::fromLatin1(c.head);
        const QString unit = QString::fromLatin1(c.unit);
        // The spare 64 characters hold the last unit and the tail, so the text is not moved while
        // it grows.
        doc.reserve(size + 64);
        while (doc.size() < size)
            doc += unit;
        doc += QString::fromLatin1(c.tail);
        ProgressCounter p;
        p.setText(doc);
        XNode_Parse_Control control;
        EXPECT_EQ(p.parse(control), c.ok);
        if (QString::fromLatin1(c.unit) == QLatin1String("<?")) {
            // 1048576 / 65536 is 16; one less, 15, allows for a last stretch that ends without a
            // report of its own.
            EXPECT_GE(p.reports, size / 65536 - 1);
        }
    }
}

TEST(XmlSax, RefusedTagStopsTheScan)
{
    Recorder r;
    r.refuse = true;
    r.setText(QStringLiteral("<a><b/></a>"));
    XNode_Parse_Control control;
    EXPECT_FALSE(r.parse(control));
    // The refused tag is the last event: b is not reached.
    EXPECT_EQ(r.events, QStringList{QStringLiteral("tag(a,{},1)")});
}

// A text that was never set is an error, unlike the empty text in DocumentTable, which scans
// successfully.
TEST(XmlSax, NoTextIsAnError)
{
    LogCaptureScope log;
    SaxParser p;
    XNode_Parse_Control control;
    EXPECT_FALSE(p.parse(control));
}

// The mark is U+FEFF, a character before the first tag, and must leave no trace in the events.
TEST(XmlSax, ByteOrderMarkIsSkipped)
{
    Recorder r;
    r.setText(QString(QChar(0xFEFF)) + QStringLiteral("<a>x</a>"));
    XNode_Parse_Control control;
    EXPECT_TRUE(r.parse(control));
    EXPECT_EQ(r.events.join(QLatin1String(" | ")), QStringLiteral("tag(a,{},1) | text(x,1)"));
}

// 1000 levels parse; 1001 fail cleanly, as do 100000 (no recursion on the stack).
TEST(XmlSax, NestingLimit)
{
    for (int levels : {1000, 1001, 100000}) {
        SCOPED_TRACE(levels);
        QString doc;
        for (int i = 0; i < levels; ++i)
            doc += QStringLiteral("<e>");
        for (int i = 0; i < levels; ++i)
            doc += QStringLiteral("</e>");
        SaxParser p;
        p.setText(doc);
        XNode_Parse_Control control;
        EXPECT_EQ(p.parse(control), levels <= 1000);
    }
}

// A cancel inside the root element fails the scan at the next report; progress is published.
TEST(XmlSax, CancelInsideAnElement)
{
    QString doc = QStringLiteral("<root>");
    while (doc.size() < 1200000)
        doc += QStringLiteral("<item a=\"1\"/>");
    doc += QStringLiteral("</root>");

    SaxParser plain;
    plain.setText(doc);
    XNode_Parse_Control done;
    EXPECT_TRUE(plain.parse(done));
    EXPECT_EQ(done.percent.load(), 100);
    // The count is published at intervals, so it may lag behind the total; only a lower bound is
    // checked.
    EXPECT_GE(done.charsDone.load(), 1000000u);
    EXPECT_EQ(done.charsTotal.load(), static_cast<unsigned long long>(doc.size()));

    SaxParser p;
    p.setText(doc);
    XNode_Parse_Control control;
    // Set before the scan starts and noticed at the first report, which falls inside root. The
    // open element makes this a failure, unlike in CancelAtTopLevel.
    control.cancel = true;
    EXPECT_FALSE(p.parse(control));
}

// A cancel seen between top-level constructs ends the scan successfully at 100 %.
TEST(XmlSax, CancelAtTopLevel)
{
    // The 600000 blanks make sure that a report, and with it the look at the cancel flag, falls
    // between the two elements. The element a is complete by then, and b is never seen.
    QString doc = QStringLiteral("<a/>") + QString(600000, QLatin1Char(' ')) + QStringLiteral("<b/>");
    Recorder r;
    r.setText(doc);
    XNode_Parse_Control control;
    control.cancel = true;
    EXPECT_TRUE(r.parse(control));
    EXPECT_EQ(control.percent.load(), 100);
    EXPECT_EQ(r.events, QStringList{QStringLiteral("tag(a,{},1)")});
}

TEST(XmlSax, SplitAttributes)
{
    // Blanks around a name are cut but kept within it, giving "b c"; an equals sign inside quotes
    // belongs to the value; a value with no name before it is stored under the empty name.
    const auto m = AbstractSaxHelper::splitAttributes(QStringLiteral(" a = \"1\"\n b c='x=y' ='e' "));
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m.at(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(m.at(QStringLiteral("b c")), QStringLiteral("x=y"));
    EXPECT_EQ(m.at(QString()), QStringLiteral("e"));
    EXPECT_TRUE(AbstractSaxHelper::splitAttributes(QStringLiteral("   ")).empty());
    // A value whose quote is not closed yields no entry at all.
    EXPECT_TRUE(AbstractSaxHelper::splitAttributes(QStringLiteral("a=\"open")).empty());
}

} // namespace
