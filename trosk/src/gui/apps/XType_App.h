#ifndef TROSKAR_XTYPE_APP_H
#define TROSKAR_XTYPE_APP_H

#include <orv/XTypeSupporter.h>

namespace troskar {

// Makes XApp records readable and writable inside typed trees, alone and as array elements.
class XType_App : public orv::XTypeSupporter
{
public:
    XType_App();
    ~XType_App() override;

    QString arrayAsString(const orv::XTreeArray& array) const override;
    bool showArray(const orv::XTreeArray& array, unsigned int indent) const override;

protected:
    bool readTreeArray(orv::XDataStream& stream, const QString& elementType, orv::XVal& value,
                       quint64 count) const override;
    bool writeTree(orv::XDataStream& stream, const orv::XVal& value) const override;
    bool readTree(orv::XDataStream& stream, orv::XVal& value, const QString& type) const override;
};

} // namespace troskar

#endif
