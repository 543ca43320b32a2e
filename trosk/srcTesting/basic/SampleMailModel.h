#ifndef TESTTROSKAR_SAMPLEMAILMODEL_H
#define TESTTROSKAR_SAMPLEMAILMODEL_H

class QAbstractItemModel;
class QObject;

namespace testTroskar {
namespace fi_proxy {

// Ten sample mails (subject, sender, date), each inserted as the first row, so the model lists
// them in reverse order of adding. The first sender's first name is "Grace".
QAbstractItemModel* createMailModel(QObject* parent);

} // namespace fi_proxy
} // namespace testTroskar

#endif
