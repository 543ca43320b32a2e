#ifndef TROSKAR_XAPP_H
#define TROSKAR_XAPP_H

#include <orv/XAtomic.h>
#include <orv/XTree.h>

#include <QString>

namespace orv {
class XTypeSupporter;
}

namespace troskar {

// One external application; its attributes are the entries of a typed tree, so records are
// stored, copied and dumped by the tree's own machinery. Adds no members (array elements are
// addressed at the size of a tree).
class XApp : public orv::XTree
{
public:
    static const QString KEY_NAME, KEY_TITLE, KEY_PATH, KEY_ARGUMENTS, KEY_ENVIRO, KEY_ICON_PATH, KEY_WORKING_DIR,
        KEY_TOOL_TIP, KEY_FLAG_ENABLED, KEY_FLAG_TERMINAL, KEY_FLAG_TERM_WIN_OPEN, KEY_FLAG_SHOW_OUTPUT;
    static orv::XAtomic<bool> atomicFlagDebug;

    static QString staticTypeName() { return QStringLiteral("XApp"); }
    static constexpr unsigned char staticCategory = orv::XCategory::TREE;

    // tag of the new-application constructor
    struct NewApp
    {};

    XApp();
    XApp(orv::XTree&& tree);
    XApp(const orv::XTree& other);
    XApp(const XApp& other);
    XApp(XApp&& other) noexcept;
    // A fresh record: a random name of 9 upper-case letters, empty texts, flags false; no "flagEnabled".
    explicit XApp(NewApp);
    XApp& operator=(const orv::XTree& other);
    XApp& operator=(const XApp& other);
    XApp& operator=(XApp&& other) noexcept;
    ~XApp() override;

    // 9 random upper-case letters from a generator seeded at start
    static QString randomName();

    // texts; with replace every "$(NAME)" is replaced from the environment (for display)
    QString name(bool replace = false) const;
    QString title(bool replace = false) const;
    QString path(bool replace = false) const;
    QString arguments(bool replace = false) const;
    QString enviro(bool replace = false) const;
    QString iconPath(bool replace = false) const;
    QString workingDir(bool replace = false) const;
    QString toolTip(bool replace = false) const;

    bool flagEnabled() const;
    bool flagTerminal() const;
    bool flagTermWinOpen() const;
    bool flagShowOutput() const;

    bool hasArguments() const;
    // the text of the "Open with ..." entry: the title (variables replaced, trimmed), else the name
    QString menuText() const;
    bool isName(const QString& text) const;

    void setName(const QString& text);
    void setTitle(const QString& text);
    void setPath(const QString& text);
    void setArguments(const QString& text);
    void setEnviro(const QString& text);
    void setIconPath(const QString& text);
    void setWorkingDir(const QString& text);
    void setToolTip(const QString& text);
    void setFlagEnabled(bool on);
    void setFlagTerminal(bool on);
    void setFlagTermWinOpen(bool on);
    void setFlagShowOutput(bool on);

    void show(unsigned int indent) const;

private:
    QString text(const QString& key, bool replace) const;
    void copyFrom(const orv::XTree& other);
};

} // namespace troskar

#endif
