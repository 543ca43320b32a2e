/*
 * Finds and orders the messages of the language table. sort_messages() copies the messages under a
 * root, takes a sort key for each from get_string(), and hangs the copies in key order under a new
 * root. The given tree is left as it was.
 */
#include "LangTable.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XNode.h>

#include <algorithm>
#include <vector>

namespace troskar {

namespace LangTable {

const QString MESSAGE = QStringLiteral("Message");
const QString ENGLISH = QStringLiteral("en");

orv::XNode* firstChild(orv::XNode* node, const QString& type)
{
    if (node == nullptr)
        return nullptr;
    // Only direct children are looked at, and the first of the wanted type wins.
    for (orv::XNode* child : node->children()) {
        if (child->isType(type))
            return child;
    }
    return nullptr;
}

QString get_string(orv::XNode* message)
{
    if (message == nullptr) {
        orv::logError("get_string, nMessage == nullptr");
        return QString();
    }
    orv::XNode* en = firstChild(message, ENGLISH);
    if (en == nullptr) {
        orv::logError("get_string, nEN == nullptr");
        return QString();
    }
    // Lower-casing makes the order ignore case: " Save As " gives the key "save as".
    return en->getText().trimmed().toLower();
}

orv::XNode* sort_messages(const orv::XNode* root)
{
    if (root == nullptr)
        ORV_FATAL_NULL(QStringLiteral("nGUI == NULL"));
    std::vector<std::pair<QString, orv::XNode*>> messages;
    for (const orv::XNode* child : root->children()) {
        if (child->isType(MESSAGE)) {
            orv::XNode* copy = child->deepCopy();
            // A message without English text gets an empty key and so sorts to the front; it is
            // not dropped.
            messages.emplace_back(get_string(copy), copy);
        }
    }
    orv::logDebug("count nodes:$", (unsigned long long)messages.size());
    // Stable, so messages with equal keys, such as "Open" and "open", keep their order from the
    // table.
    std::stable_sort(messages.begin(), messages.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    orv::XNode* sorted = orv::XNode::createRoot(QStringLiteral("GUI"), QString());
    for (auto& entry : messages) {
        entry.second->iterateTree([](orv::XNode* n, unsigned int) {
            n->removeAttrib(QStringLiteral("_pointer"));
            return true;
        });
        // Done for the message node itself as well, so the result does not depend on whether
        // iterateTree() visits its starting node.
        entry.second->removeAttrib(QStringLiteral("_pointer"));
        sorted->addNode(entry.second, false);
    }
    return sorted;
}

} // namespace LangTable

} // namespace troskar
