/*
 * Declares a window that shows a model unchanged and, below it, the same model sorted and
 * filtered. The input fields feed two slots, one for the text filter and one for the dates, and
 * these write to the proxy that the lower view displays. The accessors hand out the proxy and the
 * fields, so calling code can change a field and then look at the rows that pass.
 */
#ifndef TESTTROSKAR_FILTERPROXYWINDOW_H
#define TESTTROSKAR_FILTERPROXYWINDOW_H

#include <QWidget>

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeView;

namespace testTroskar {
namespace fi_proxy {

// A forward declaration is enough for the pointer; code that calls methods on proxyModel() has to
// include the proxy's own header.
class MySortFilterProxyModel;

// A mail list twice: as it is, and through the sort/filter proxy with its pattern, syntax,
// case and date fields.
class Window : public QWidget
{
    Q_OBJECT

public:
    explicit Window(QWidget* parent = nullptr);

    // Does not take ownership; the model must outlive its use in both views.
    void setSourceModel(QAbstractItemModel* model);

    MySortFilterProxyModel* proxyModel() const { return m_proxyModel; }
    QLineEdit* patternField() const { return m_filterPatternLineEdit; }
    QComboBox* syntaxBox() const { return m_filterSyntaxComboBox; }
    QCheckBox* caseBox() const { return m_filterCaseSensitivityCheckBox; }
    QDateEdit* fromDate() const { return m_fromDateEdit; }
    QDateEdit* toDate() const { return m_toDateEdit; }

public slots:
    void textFilterChanged();
    void dateFilterChanged();

private:
    // Created with the window as parent, so it is not deleted by hand.
    MySortFilterProxyModel* m_proxyModel;
    QGroupBox* m_sourceGroupBox;
    QGroupBox* m_proxyGroupBox;
    QTreeView* m_sourceView;
    QTreeView* m_proxyView;
    QCheckBox* m_filterCaseSensitivityCheckBox;
    QLabel* m_filterPatternLabel;
    QLabel* m_fromLabel;
    QLabel* m_toLabel;
    QLineEdit* m_filterPatternLineEdit;
    QComboBox* m_filterSyntaxComboBox;
    QDateEdit* m_fromDateEdit;
    QDateEdit* m_toDateEdit;
};

} // namespace fi_proxy
} // namespace testTroskar

#endif
