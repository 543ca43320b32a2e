/*
 * Cuts a text into a list of tokens that are read one after the other or by index. The constructor
 * with a text, or scan, supplies the tokens. The next methods share one cursor, so nextToken
 * followed by nextInt reads two successive tokens.
 */
#ifndef ORV_TOKENIZER_H
#define ORV_TOKENIZER_H

#include <orv/base_export.h>

#include <QString>

#include <queue>
#include <stack>
#include <vector>

namespace orv {

// Splits a text at any of a set of delimiter characters and hands the tokens out through a read cursor.
class ORV_BASE_EXPORT Tokenizer
{
public:
    Tokenizer();
    Tokenizer(const QString& text, const QString& delimiters, bool keepDelimiters = false);

    void scan(const QString& text, const QString& delimiters, bool keepDelimiters = false);

    unsigned int size() const;
    unsigned int remain() const;
    bool hasMoreToken() const;
    bool isLastToken() const;
    void reset();

    QString nextToken() const;
    QString peekNextToken() const;
    bool isPeekNextToken(const QString& s) const;
    bool isNextToken_a_Number() const;

    int nextInt(int def = 0) const;
    unsigned int nextUInt(unsigned int def = 0) const;
    long long nextLong(long long def = 0) const;
    unsigned long long nextULong(unsigned long long def = 0) const;
    float nextFloat(float def = 0.0f) const;

    QString tokenAt(unsigned int i) const;
    QString operator[](unsigned int i) const;
    int intAt(unsigned int i, int def = 0) const;
    unsigned int uintAt(unsigned int i, unsigned int def = 0) const;
    long long LONG_at(unsigned int i, long long def = 0) const;
    unsigned long long ULONG_at(unsigned int i, unsigned long long def = 0) const;

    // Returned by value: popping the queue leaves the tokenizer's own tokens in place.
    std::queue<QString> getQueue() const;
    std::stack<QString> getStack() const;

    void show(unsigned int space) const;

private:
    // mutable lets the const next methods move it, so two readers of one object take tokens from
    // each other; a copy of the tokenizer has its own cursor.
    mutable unsigned int m_cursor = 0;
    std::vector<QString> m_tokens;
};

} // namespace orv

#endif
