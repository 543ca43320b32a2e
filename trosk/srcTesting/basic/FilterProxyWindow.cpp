/*
 * Builds a window with two tree views of one source model: the upper shows it directly, the lower
 * through a sorting and filtering proxy. The fields below the lower view drive the proxy: each
 * change of pattern, syntax or case builds a new regular expression, and each change of a date
 * passes on both bounds. The proxy then filters again and the lower view follows, while the upper
 * view and the source model stay untouched. A model has to be handed in through setSourceModel
 * before either view has rows.
 */
#include "FilterProxyWindow.h"

#include "MySortFilterProxyModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTreeView>
#include <QVBoxLayout>

namespace testTroskar {
namespace fi_proxy {

namespace {

// Stored as item data in the syntax box and read back in textFilterChanged, so the choice depends
// on these values and not on the order or the translated text of the items.
enum Syntax { REGULAR_EXPRESSION = 0, WILDCARD = 1, FIXED_STRING = 2 };

// '*' and '?' of a wildcard as an expression that may match anywhere in a text
QString wildcardPattern(const QString& wildcard)
{
    // Each character is translated on its own: "a*b?" becomes "a.*b." and "x.y" becomes "x\.y".
    // Brackets are escaped too, so a set such as "[ab]" is matched literally. No anchors are
    // added, which lets the pattern match in the middle of a text.
    QString pattern;
    for (const QChar c : wildcard) {
        if (c == QLatin1Char('*'))
            pattern += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    return pattern;
}

} // namespace

Window::Window(QWidget* parent) : QWidget(parent)
{
    // The window is the proxy's parent and so deletes it. The widgets below start without a parent
    // and get one when their layout is set on a group box or on the window.
    m_proxyModel = new MySortFilterProxyModel(this);

    m_sourceView = new QTreeView;
    m_sourceView->setRootIsDecorated(false);
    m_sourceView->setAlternatingRowColors(true);
    m_sourceGroupBox = new QGroupBox(tr("Original Model"));
    auto* sourceLayout = new QHBoxLayout;
    sourceLayout->addWidget(m_sourceView);
    m_sourceGroupBox->setLayout(sourceLayout);

    m_proxyView = new QTreeView;
    m_proxyView->setRootIsDecorated(false);
    m_proxyView->setAlternatingRowColors(true);
    m_proxyView->setModel(m_proxyModel);
    m_proxyView->setSortingEnabled(true);
    // Column 1 holds the sender in the mail model; the proxy compares it by mail address, not by
    // the full text.
    m_proxyView->sortByColumn(1, Qt::AscendingOrder);

    m_filterCaseSensitivityCheckBox = new QCheckBox(tr("Case sensitive filter"));
    m_filterCaseSensitivityCheckBox->setChecked(true);
    m_filterPatternLineEdit = new QLineEdit;
    m_filterPatternLineEdit->setText(QStringLiteral("Grace|Sports"));
    m_filterPatternLabel = new QLabel(tr("&Filter pattern:"));
    m_filterPatternLabel->setBuddy(m_filterPatternLineEdit);
    m_filterSyntaxComboBox = new QComboBox;
    m_filterSyntaxComboBox->addItem(tr("Regular expression"), REGULAR_EXPRESSION);
    m_filterSyntaxComboBox->addItem(tr("Wildcard"), WILDCARD);
    m_filterSyntaxComboBox->addItem(tr("Fixed string"), FIXED_STRING);
    m_fromDateEdit = new QDateEdit;
    m_fromDateEdit->setDate(QDate(1970, 1, 1));
    m_fromLabel = new QLabel(tr("F&rom:"));
    m_fromLabel->setBuddy(m_fromDateEdit);
    m_toDateEdit = new QDateEdit;
    m_toDateEdit->setDate(QDate(2099, 12, 31));
    m_toLabel = new QLabel(tr("&To:"));
    m_toLabel->setBuddy(m_toDateEdit);

    // Connected after the fields have their first values, so filling them above runs no slot. The
    // proxy gets its pattern and its bounds from here at the first change of a field.
    connect(m_filterPatternLineEdit, &QLineEdit::textChanged, this, &Window::textFilterChanged);
    // The cast picks the int form of the signal, which is overloaded in some Qt releases; the slot
    // ignores the argument.
    connect(m_filterSyntaxComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Window::textFilterChanged);
    connect(m_filterCaseSensitivityCheckBox, &QCheckBox::toggled, this, &Window::textFilterChanged);
    connect(m_fromDateEdit, &QDateEdit::dateChanged, this, &Window::dateFilterChanged);
    connect(m_toDateEdit, &QDateEdit::dateChanged, this, &Window::dateFilterChanged);

    m_proxyGroupBox = new QGroupBox(tr("Sorted/Filtered Model"));
    auto* proxyLayout = new QGridLayout;
    proxyLayout->addWidget(m_proxyView, 0, 0, 1, 3);
    proxyLayout->addWidget(m_filterPatternLabel, 1, 0);
    proxyLayout->addWidget(m_filterPatternLineEdit, 1, 1);
    proxyLayout->addWidget(m_filterSyntaxComboBox, 1, 2);
    proxyLayout->addWidget(m_filterCaseSensitivityCheckBox, 2, 0, 1, 3);
    proxyLayout->addWidget(m_fromLabel, 3, 0);
    proxyLayout->addWidget(m_fromDateEdit, 3, 1, 1, 2);
    proxyLayout->addWidget(m_toLabel, 4, 0);
    proxyLayout->addWidget(m_toDateEdit, 4, 1, 1, 2);
    m_proxyGroupBox->setLayout(proxyLayout);

    auto* mainLayout = new QVBoxLayout;
    mainLayout->addWidget(m_sourceGroupBox);
    mainLayout->addWidget(m_proxyGroupBox);
    setLayout(mainLayout);

    setWindowTitle(tr("Custom Sort/Filter Model"));
    resize(500, 450);
}

// Both views show the same model object, so a change in it appears in both. Neither the proxy nor
// the view takes ownership, so the caller must keep the model alive.
void Window::setSourceModel(QAbstractItemModel* model)
{
    m_proxyModel->setSourceModel(model);
    m_sourceView->setModel(model);
}

// Rebuilds the whole expression from the three text filter fields, so it does not matter which of
// them changed.
void Window::textFilterChanged()
{
    const QString text = m_filterPatternLineEdit->text();
    QString pattern;
    switch (m_filterSyntaxComboBox->currentData().toInt()) {
    case WILDCARD:
        pattern = wildcardPattern(text);
        break;
    case FIXED_STRING:
        // Escaping turns "a.b" into "a\.b", so the dot matches a dot and nothing else.
        pattern = QRegularExpression::escape(text);
        break;
    // Covers REGULAR_EXPRESSION, and also a box without a selection, whose invalid data converts
    // to 0.
    default:
        pattern = text;
        break;
    }
    // A half-typed pattern such as "(" is invalid and matches no text, so the lower view is empty
    // until the pattern is complete. A new expression is case sensitive unless the option is
    // added.
    QRegularExpression expression(pattern);
    if (!m_filterCaseSensitivityCheckBox->isChecked())
        expression.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    m_proxyModel->setFilterRegularExpression(expression);
}

// Sends both bounds whichever field changed, so the first edit of one date also puts the other
// field's date into force. The proxy excludes the bounds: a mail from the very day in the "From"
// field is hidden.
void Window::dateFilterChanged()
{
    m_proxyModel->setFilterMinimumDate(m_fromDateEdit->date());
    m_proxyModel->setFilterMaximumDate(m_toDateEdit->date());
}

} // namespace fi_proxy
} // namespace testTroskar
