#ifndef ORV_LUMEX_EDITORS_EDITORDESCRIPTION_H
#define ORV_LUMEX_EDITORS_EDITORDESCRIPTION_H

#include <orv/lumex/lumex_export.h>

#include <QSet>
#include <QString>

namespace orv {

class AbstractEditor;
class Attr;
class XPanelTypeEditors;

// The description of one typed editor, read from one "Attr" element, and the editor factory.
class ORV_LUMEX_EXPORT EditorDescription
{
public:
    EditorDescription();
    EditorDescription(const EditorDescription& other);
    EditorDescription(EditorDescription&& other) noexcept;
    EditorDescription& operator=(const EditorDescription& other);
    EditorDescription& operator=(EditorDescription&& other) noexcept;
    ~EditorDescription();

    // A null element ends the program ("nDescription == NULL").
    static EditorDescription fromXML(const Attr* nDescription, unsigned int minWidth);
    // The described editor as a child of the panel, or null (messages in the log).
    virtual AbstractEditor* createEditor(XPanelTypeEditors* panEditor);
    // One of the 35 type names of the description format (exact comparison).
    bool hasType(const QString& type) const;
    void show(unsigned int indent) const;

    QString name;
    QString type;
    QString textDefault;
    QString combo;
    QString textMin;
    QString textMax;
    QString toolTip;
    QString readOnly;
    int minWidth = -1;
    int alignment = 129;
    QString label;
    QString pointer;
    QSet<QString> types;
};

} // namespace orv

#endif
