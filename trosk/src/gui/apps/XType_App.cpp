/*
 * Teaches the tree's type system to write, read and print application records and arrays of them.
 * Each function first lets the base class try and steps in only when the base declines and the
 * type name is that of a record. Record copying and the loading and saving of the list depend on
 * it, so what is written here must stay readable by its counterpart.
 */
#include "XType_App.h"

#include "XApp.h"

#include <orv/Log.h>

#include <QStringList>

#include <functional>

namespace troskar {

XType_App::XType_App()
{
    setName(QStringLiteral("app"));
    addTreeType(XApp::staticTypeName());
}

XType_App::~XType_App() = default;

bool XType_App::writeTree(orv::XDataStream& stream, const orv::XVal& value) const
{
    if (orv::XTypeSupporter::writeTree(stream, value))
        return true;
    if (!value.isType(XApp::staticTypeName()))
        return false;
    // A record is written as a plain tree, which suffices because it adds no members. An object
    // that is no tree gives null and thus false.
    const auto* app = dynamic_cast<const orv::XTree*>(value.object());
    return app != nullptr && app->writeToStream(stream);
}

// False means that neither the base nor this class knows the type, or that reading the record
// failed.
bool XType_App::readTree(orv::XDataStream& stream, orv::XVal& value, const QString& type) const
{
    if (orv::XTypeSupporter::readTree(stream, value, type))
        return true;
    return type == XApp::staticTypeName() && readTreeOf<XApp>(stream, value);
}

bool XType_App::readTreeArray(orv::XDataStream& stream, const QString& elementType, orv::XVal& value,
                              quint64 count) const
{
    if (orv::XTypeSupporter::readTreeArray(stream, elementType, value, count))
        return true;
    return elementType == XApp::staticTypeName() && readTreeArrayOf<XApp>(stream, value, count);
}

namespace {

// the records of an XApp array, first five and last five when there are more than ten
template <typename F>
void forShownRecords(quint64 count, F visit, std::function<void()> gap)
{
    // With 12 records, 0 to 4 and 7 to 11 are visited and 5 and 6 are skipped; with 10, all are.
    // Above ten the two ranges cannot overlap, and count - 5 cannot wrap below zero.
    if (count > 10) {
        for (quint64 i = 0; i < 5; ++i)
            visit(i);
        gap();
        for (quint64 i = count - 5; i < count; ++i)
            visit(i);
    } else {
        for (quint64 i = 0; i < count; ++i)
            visit(i);
    }
}

} // namespace

QString XType_App::arrayAsString(const orv::XTreeArray& array) const
{
    // the base's text of an array of records is only its element texts, which it has none of
    const QString base = orv::XTypeSupporter::toString(array);
    if (!base.isEmpty())
        return base;
    // Two records give "XApp [2] {(...), (...)}" with each record's text in the parentheses; a
    // null element leaves them empty.
    QString text = orv::xprintF("$ [$] ", array.type(), (unsigned long long)array.size());
    text += QLatin1Char('{');
    if (array.isType(XApp::staticTypeName())) {
        const quint64 count = array.size();
        QStringList parts;
        forShownRecords(
            count,
            [&](quint64 i) {
                const orv::XTree* t = array.treeAt(i);
                parts << QStringLiteral("(") + (t ? t->toString(orv::XTypeSupporter::basicTypes()) : QString())
                             + QStringLiteral(")");
            },
            [&]() { parts << QStringLiteral("..."); });
        text += parts.join(QStringLiteral(", "));
    }
    text += QLatin1Char('}');
    return text;
}

bool XType_App::showArray(const orv::XTreeArray& array, unsigned int indent) const
{
    if (orv::XTypeSupporter::showArray(array, indent))
        return true;
    if (array.isType(XApp::staticTypeName())) {
        QString line;
        forShownRecords(
            array.size(),
            [&](quint64 i) {
                const orv::XTree* t = array.treeAt(i);
                // One digit per visited record: 1 when it has entries, 0 when it is empty or null.
                line += (t && !t->isEmpty()) ? QStringLiteral("1 ") : QStringLiteral("0 ");
            },
            [&]() { line += QStringLiteral("..."); });
        orv::logDebug(indent, line);
    }
    return false;
}

} // namespace troskar
