#ifndef ORV_LUMEX_PREVIEWXML_H
#define ORV_LUMEX_PREVIEWXML_H

#include <orv/lumex/Preview.h>

#include <memory>

namespace orv {

class XMLTreeComponent;

// The preview of XML files as an expandable element tree. Files below 3,000,001 bytes are parsed
// at once; larger ones on a worker while a loading page with progress and "Cancel" shows. Files
// larger than MAX_PARSE_SIZE are not parsed; a message says so.
// Documents are read as foreign documents (no variable substitution, no INCLUDE).
class ORV_LUMEX_EXPORT PreviewXml : public Preview
{
public:
    // files of this size and above are parsed in the background
    static constexpr qint64 BACKGROUND_SIZE = 3000001;
    // larger files are not parsed (their tree would take several times their size in memory)
    static constexpr qint64 MAX_PARSE_SIZE = qint64(256) * 1000 * 1000;

    PreviewXml();
    ~PreviewXml() override;

    QWidget* widget_preview() override;
    unsigned int get_category() const override { return CATEGORY_XML | CATEGORY_TEXT | CATEGORY_HEX; }
    void ini() override;
    void from_node(XNode* node) override;
    void set_font(const QFont& font) override;
    QFont get_font() const override;
    // false for a file parsed in the background (it shows when ready) and for a file that
    // does not parse
    bool open_file(const QFileInfo& info) override;
    // Pending for a file parsed in the background: the tree shows when the parse is done, a
    // message when the file does not parse
    OpenResult open_file_result(const QFileInfo& info) override;
    QFileInfo file_info() const override;
    bool set_mem_file(const XMemFile& mem) override;
    QString type() const override { return QStringLiteral("PreviewXml"); }
    QString name() const override { return QStringLiteral("XML"); }
    QString author() const override { return QStringLiteral("wyd"); }
    QString toString() const override;
    // a running background parse stops at its next progress point and its result is dropped
    void cancel_loading() override;

    XMLTreeComponent& get_XMLTree();
    const XMLTreeComponent& get_XMLTree() const;
    // the loading page is shown (a background parse runs or was cancelled)
    bool isLoadingPageShown() const;
    // a background parse has not finished yet
    bool isBackgroundParseRunning() const;
    // the message for a file too large to parse is shown
    bool isTooLargeShown() const;
    // the message for a file parsed in the background that is not well-formed is shown
    bool isParseFailureShown() const;

    class Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace orv

#endif
