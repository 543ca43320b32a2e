#ifndef TROSKAR_LANGTABLE_H
#define TROSKAR_LANGTABLE_H

#include <QString>

namespace orv {
struct XNode;
}

namespace troskar {

// Steps over the language table: a root of "Message" elements, each with one child per language.
namespace LangTable {

extern const QString MESSAGE; // "Message"
extern const QString ENGLISH; // "en"

orv::XNode* firstChild(orv::XNode* node, const QString& type);
// the trimmed, lower-cased English text of a message; empty without one
QString get_string(orv::XNode* message);
// a new root "GUI" with copies of the root's messages in sort-key order, "_pointer" attributes removed
orv::XNode* sort_messages(const orv::XNode* root);

} // namespace LangTable

} // namespace troskar

#endif
