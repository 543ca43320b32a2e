/*
 * Builds one search bar and moves its state between the widgets, a configuration node and a
 * content filter. ini() creates the child widgets and has to run before the other methods, most of
 * which use the widget pointers unchecked. After that the widgets themselves hold the state: the
 * getters read pattern options and colour straight from them, and from_node(), to_node() and
 * set_content_filter() copy values in or out. No search is started here; the clear and search
 * buttons are created without handlers.
 */
#include "PanelSearch.h"

#include <orv/lumex/XTypedComboBox.h>

#include "gui/IconPath.h"
#include "gui/config/WinTroskarConfig.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/XNode.h>
#include <orv/dadi/XContentFilter.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XColorLabel.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XTools.h>

#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSizePolicy>

namespace troskar {

namespace {

// from_node() and to_node() share these keys, so changing one makes settings stored under the old
// key unreadable.
const QString kHistoryNode = QStringLiteral("SearchHistory");
const QString kColorKey = QStringLiteral("color");
const QString kPatternKey = QStringLiteral("pattern");
const QColor kDarkBackground(QStringLiteral("#1d2125"));

} // namespace

PanelSearch::PanelSearch() : orv::XPanel(Qt::Horizontal) {}

PanelSearch::~PanelSearch() = default;

// Only the third colour depends on the style: dark red on dark, cyan otherwise. Any n above 1 gets
// it too.
QColor PanelSearch::default_color(unsigned int n, bool darkStyle)
{
    switch (n) {
    case 0:
        return QColor(0, 255, 0);
    case 1:
        return QColor(255, 255, 0);
    default:
        return darkStyle ? QColor(142, 0, 0, 255) : QColor(0, 255, 255);
    }
}

// n counts from zero while the caption counts from one, so n = 0 reads "Search(1)". The number
// also picks the default colour.
void PanelSearch::ini(unsigned int n)
{
    setMargins(0, 5, 0, 5);
    number = n;
    createLabel(orv::xt(QStringLiteral("Search(%1)")).arg(n + 1), false);

    patternCombo = createComboBox(QString());
    patternCombo->setEditable(true);
    orv::XPanel::setGrowable(patternCombo);
    // A combo box has a line edit only once it is editable, so this must follow setEditable(true).
    if (QLineEdit* edit = patternCombo->lineEdit()) {
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(edit, &QWidget::customContextMenuRequested, patternCombo, [this](const QPoint&) {
            QMenu* menu = createPatternMenu();
            // popup() returns at once, so the menu has to free itself when it closes; each right
            // click builds a new one.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(QCursor::pos());
        });
    }

    problemLabel = createLabel(QString(), false);
    problemLabel->setObjectName(QStringLiteral("problemLabel"));
    // the reason is cut where it ends in sight (its tool tip holds it whole): the bar keeps to the
    // window, and the field keeps two thirds of the room the two share
    problemLabel->setElideMode(Qt::ElideRight);
    // This minimum overrides the one-third share in a narrow bar: of 600 shared pixels the label
    // gets 200, but of 300 it keeps 120 instead of 100.
    problemLabel->setMinimumWidth(120);
    // Ignored takes the text's length out of the layout, so a long reason cannot widen the bar.
    QSizePolicy reasonPolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    reasonPolicy.setHorizontalStretch(1);
    problemLabel->setSizePolicy(reasonPolicy);
    QSizePolicy fieldPolicy = patternCombo->sizePolicy();
    fieldPolicy.setHorizontalStretch(2);
    patternCombo->setSizePolicy(fieldPolicy);
    problemLabel->setStyleSheet(QStringLiteral("QLabel { color: #d02020; }"));
    problemLabel->hide();
    // Changing the text from code hides the reason as well, so set a new pattern first and call
    // show_problem() afterwards.
    QObject::connect(patternCombo, &QComboBox::editTextChanged, problemLabel,
                     [this](const QString&) { show_problem(QString()); });

    regexButton = createButtonImageIcon595(iconPath(QStringLiteral("brackets.svg")),
                                           orv::xt(QStringLiteral("Regular Expressions")), QSize(16, 16));
    regexButton->setChecked(false);
    // The configuration flag is read once, here; is_reg_ex() later relies on this hidden state.
    regexButton->setVisible(cfg.flagRegEx);

    colorLabel = createColorLabel(24);
    colorLabel->setCol(default_color(n, orv::XTools::isOrvStyleDark()));

    scopeCombo = create<orv::XTypedComboBox<unsigned int>>();
    if (scopeCombo == nullptr)
        ORV_FATAL_NULL(QStringLiteral("component == NULL"));
    scopeCombo->setToolTip(orv::xt(QStringLiteral("Scope")));
    scopeCombo->add(0u, orv::xt(QStringLiteral("File")));
    scopeCombo->add(1u, orv::xt(QStringLiteral("Paragraph")));
    scopeCombo->add(2u, orv::xt(QStringLiteral("Sentence")));
    scopeCombo->setCurrentIndex(0, false);

    hitsLabel = createLabel(QStringLiteral("0"), false);
    hitsLabel->setMinimumWidth(100);
    hitsLabel->setMaximumWidth(100);
    hitsLabel->setAutoFillBackground(true);
    if (orv::XTools::isOrvStyleDark())
        orv::XTools::setBackgroundColor(hitsLabel, kDarkBackground);
    else
        hitsLabel->setBackground(Qt::lightGray);
    hitsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    clearButton = createButtonImageIcon(iconPath(QStringLiteral("delete.svg")), QString(), QSize(16, 16));
    searchButton = createButtonImageIcon(iconPath(QStringLiteral("dadi.svg")), QString(), QSize(16, 16));
}

// The caller owns the returned menu and must arrange its deletion, as the handler in ini() does.
QMenu* PanelSearch::createPatternMenu()
{
    QLineEdit* edit = patternCombo ? patternCombo->lineEdit() : nullptr;
    QMenu* menu = edit ? edit->createStandardContextMenu() : new QMenu(this);
    menu->addSeparator();
    QAction* del = menu->addAction(orv::xt(QStringLiteral("Delete History")));
    // The guarded pointer turns the action into a no-op if the combo box is gone before the menu.
    QPointer<orv::XComboBox> combo(patternCombo);
    QObject::connect(del, &QAction::triggered, menu, [combo] {
        if (combo)
            combo->clear();
    });
    return menu;
}

void PanelSearch::show_problem(const QString& reason)
{
    if (reason.isEmpty()) {
        problemLabel->clear();
        problemLabel->setToolTip(QString());
        problemLabel->hide();
        return;
    }
    const QString text = orv::xt(QStringLiteral("Expression error:")) + QLatin1Char(' ') + reason;
    problemLabel->setText(text);
    problemLabel->setToolTip(text);
    problemLabel->show();
}

void PanelSearch::from_node(orv::XNode* node)
{
    if (node == nullptr)
        ORV_FATAL_NULL(QStringLiteral("nPanSearch == NULL"));
    // Without a stored colour the default from ini() stays. QColor built from a QRgb ignores
    // alpha, so a restored colour is opaque.
    if (node->hasAttribute(kColorKey))
        colorLabel->setCol(QColor(static_cast<QRgb>(node->getUInt(kColorKey, 0))));
    orv::XNode* history = node->getCreateNode(kHistoryNode, QString());
    patternCombo->set_data(history->get_string_array(kPatternKey), false);
}

void PanelSearch::to_node(orv::XNode* node) const
{
    if (node == nullptr)
        ORV_FATAL_NULL(QStringLiteral("nPanSearch == NULL"));
    // The colour is stored as one number in AARRGGBB order: opaque yellow (255, 255, 0) becomes
    // 0xFFFFFF00, or 4294967040.
    node->setUInt(kColorKey, colorLabel->color().rgba());
    orv::XNode* history = node->getCreateNode(kHistoryNode, QString());
    history->set_string_array(kPatternKey, patternCombo->get_string_items());
}

void PanelSearch::add_history(const QString& text)
{
    if (text.isEmpty())
        return;
    // Case counts in the comparison, so "Foo" and "foo" are kept as separate entries.
    patternCombo->add_to_history(text, Qt::MatchCaseSensitive);
}

void PanelSearch::set_content_filter(const orv::dadi::XContentFilter& filter)
{
    patternCombo->setCurrentText(filter.dadiString);
    select_scope(static_cast<unsigned int>(filter.scope));
    orv::logDebug("PanelSearch::set_content_filter, filter '$'", filter.toString(true));
    // The switch is set even while hidden; is_reg_ex() still returns false then.
    regexButton->setChecked(filter.flagRegEx);
}

void PanelSearch::set_hits(unsigned long long count)
{
    hitsLabel->setText(orv::format1000(static_cast<long long>(count)));
}

QColor PanelSearch::color() const
{
    return colorLabel->color();
}

unsigned int PanelSearch::scope() const
{
    return scopeCombo->selected();
}

bool PanelSearch::select_scope(unsigned int value)
{
    return scopeCombo->select(value);
}

// isHidden() reports only an explicit hide. isVisible() would also be false while a parent is not
// shown, and the expression would then be taken as plain text. The null check allows a call before
// ini().
bool PanelSearch::is_reg_ex() const
{
    return regexButton != nullptr && !regexButton->isHidden() && regexButton->isChecked();
}

QString PanelSearch::toString()
{
    // Counts from zero, unlike the caption: "pan#0" is the bar labelled "Search(1)".
    return QStringLiteral("pan#%1").arg(number);
}

} // namespace troskar
