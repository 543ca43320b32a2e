/*
 * Cuts a text into tokens that are QStringRef views, and walks them with a cursor kept in the
 * object. A text comes in through the constructor or buildToken(); after that the tokens can be
 * read by index, by iterator or one after another with nextToken(). The cursor is mutable, so even
 * const calls move it, and two walks over one object disturb each other.
 */
#ifndef ORV_XTOKENIZER_H
#define ORV_XTOKENIZER_H

#include <orv/base_export.h>

#include <QString>
#include <QStringRef>

#include <set>
#include <vector>

namespace orv {

// Splits an expression into views of its text. The tokenizer keeps a (shared) copy of the text,
// so the views stay valid whatever becomes of the caller's string, also across copies and moves.
class ORV_BASE_EXPORT XTokenizer
{
public:
    using iterator = std::vector<QStringRef>::iterator;
    using const_iterator = std::vector<QStringRef>::const_iterator;

    XTokenizer();
    XTokenizer(const QString& text, const QString& delimiters, bool keepDelimiters, bool quotedStrings);
    // A QStringRef points at a QString object, not just at its characters. Memberwise copies or
    // moves would leave the tokens pointing at the other tokenizer's m_text, so these members are
    // written out and the tokens need rebase().
    XTokenizer(const XTokenizer& other);
    XTokenizer(XTokenizer&& other) noexcept;
    XTokenizer& operator=(const XTokenizer& other);
    XTokenizer& operator=(XTokenizer&& other) noexcept;
    ~XTokenizer();

    unsigned int buildToken(const QString& text, const QString& delimiters, bool keepDelimiters, bool quotedStrings);

    unsigned long long size() const;
    unsigned long long rest() const;
    bool hasMoreToken() const;
    explicit operator bool() const;
    void reset() const;
    void seekHome() const;

    // A view assigned through this reference must lie within text(), because rebase() treats every
    // token as a part of m_text.
    QStringRef& tokenAt(unsigned int i);
    const QStringRef& tokenAt(unsigned int i) const;
    QStringRef& operator[](unsigned int i);
    const QStringRef& operator[](unsigned int i) const;
    // Returns a string of its own, which may outlive the tokenizer; the views from tokenAt() may
    // not.
    QString stringAt(unsigned int i) const;

    QStringRef& nextToken();
    const QStringRef& nextToken() const;
    // The offset is unsigned, so -1 arrives as 4294967295 and does not mean the token before.
    QStringRef& currentToken(unsigned int offset = 0);
    const QStringRef& currentToken(unsigned int offset = 0) const;
    const QStringRef& firstToken() const;
    const QStringRef& lastToken() const;
    void putBack() const;

    bool is_Next_Token(const QString& s) const;

    static bool is_One_of_these_Chars(const QStringRef& token, const QString& chars);
    static bool is_Operator(const QStringRef& token, const QString& chars);
    static bool is_Bracket_open(const QStringRef& token, const QString& chars);
    static bool is_Bracket_close(const QStringRef& token, const QString& chars);
    bool is_One_of_these_Chars(unsigned int offset, const QString& chars) const;
    bool is_Operator(unsigned int offset, const QString& chars) const;
    bool is_Bracket_open(unsigned int offset, const QString& chars) const;
    bool is_Bracket_close(unsigned int offset, const QString& chars) const;

    static bool is_Number(const QStringRef& token);
    static bool is_RealNumber(const QStringRef& token);
    static bool is_String(const QStringRef& token);
    static bool is_WhiteSpace(const QStringRef& token);
    bool is_Number(unsigned int offset) const;
    bool is_RealNumber(unsigned int offset) const;
    bool is_String(unsigned int offset) const;
    bool is_WhiteSpace(unsigned int i) const;

    // The result is again a view, so it lives no longer than the text behind the given token.
    static QStringRef get_String(const QStringRef& token);

    int nextInt() const;
    double nextDouble() const;

    // A set holds equal texts once and in sorted order: tokens b, a, b add just a and b.
    void fill(std::set<QString>& set) const;
    void remove_White_Space_Token();
    static QString removeWhitespace(const QString& text);

    // Iterators of the token vector; they become invalid when the tokens are rebuilt or removed.
    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;

    void show(unsigned int space, bool withKinds = false) const;

    // The text the tokens are views of.
    const QString& text() const { return m_text; }

private:
    // Points every token at this object's own copy of the text.
    void rebase();

    // Must not be edited while tokens exist: each view is a position and a length in it, so a
    // character inserted at the front would shift what every token shows.
    QString m_text;
    std::vector<QStringRef> m_tokens;
    mutable unsigned int m_cursor = 0;
};

} // namespace orv

#endif
