#ifndef ORV_DADI_XSYMBOL_H
#define ORV_DADI_XSYMBOL_H

#include <orv/base_export.h>

#include <QString>

namespace orv {
namespace dadi {

// One token of a parsed content expression.
struct ORV_BASE_EXPORT XSymbol
{
    enum Type : int { DADI = 0, AND = 1, OR = 2, NOT = 3, BRACKET_OPEN = 4, BRACKET_CLOSE = 5, INVALID = 6 };

    int type = INVALID;
    QString text;                     // term text without enclosing double quotes
    bool flagCaseInsensitive = false; // option i
    bool flagWholeWord = false;       // option w
    int countMinimum = 0;             // option n: at least n hits, 0 = no minimum

    XSymbol() = default;
    explicit XSymbol(int type, const QString& text = QString()) : type(type), text(text) {}

    bool isDadi() const { return type == DADI; }
    bool is_op_AND() const { return type == AND; }
    bool is_op_OR() const { return type == OR; }
    bool is_op_NOT() const { return type == NOT; }
    bool isOperator() const { return type >= AND && type <= NOT; }
    bool isBracketOpen() const { return type == BRACKET_OPEN; }
    bool isBracketClose() const { return type == BRACKET_CLOSE; }
    bool isBracket() const { return isBracketOpen() || isBracketClose(); }
    bool isValid() const { return type >= DADI && type < INVALID; }
    explicit operator bool() const { return isValid(); }

    QString toString() const;
};

} // namespace dadi
} // namespace orv

#endif
