/*
 * Offers the text preview to callers and passes the work on to a private_PreviewAsc object, which
 * builds and holds the widgets. ini() has to run before the text view is used: get_XTextView
 * treats a missing view as fatal, while getters such as get_font and is_wrap fall back to a
 * default. Opening and closing a file also move the open counter shared by all previews.
 */
#include <orv/lumex/PreviewAscii.h>

#include "impl/private_PreviewAsc.h"

#include <orv/lumex/XButton.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XPanel.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/XFileFilter.h>
#include <orv/XMemFile.h>
#include <orv/lumex/XRuler.h>
#include <orv/lumex/viewText/XTextView.h>

#include <QPushButton>

namespace orv {

PreviewAscii::PreviewAscii() : d(new private_PreviewAsc(this))
{
    extensions = get_text_file_extensions();
}

PreviewAscii::~PreviewAscii()
{
    if (is_debug())
        logDebug("PreviewAscii::~PreviewAscii");
    // The private object deletes the top panel, so the pointer from widget_preview must not be
    // used after this.
    delete d;
}

QWidget* PreviewAscii::widget_preview()
{
    return d->topPanel.data();
}

void PreviewAscii::ini()
{
    // d->ini() has a guard of its own, but leaving here also keeps the double-click listener from
    // being added twice and firing twice per click.
    if (d->topPanel) {
        logError("PreviewAscii::Impl::ini - already initialized");
        return;
    }
    d->ini();
    d->textView->listenerMouseDoubleClick += [this](const XMouseEvent&) {
        logDebug("PreviewAscii::ini - double click");
        listenerDoubleClick.fire(this);
    };
}

void PreviewAscii::set_font(const QFont& font)
{
    get_XTextView().setFont(font);
}

QFont PreviewAscii::get_font() const
{
    return d->textView ? d->textView->font() : Preview::get_font();
}

bool PreviewAscii::open_file(const QFileInfo& info)
{
    if (is_debug())
        logDebug("PreviewAscii::open_file, <<<$>>>", qt::toString(info));
    // Counted before the load, so a file that fails to load counts too; close_preview takes it
    // back.
    increment_open_counter();
    return d->open_file(info.absoluteFilePath());
}

QFileInfo PreviewAscii::file_info() const
{
    return QFileInfo(d->path);
}

bool PreviewAscii::set_mem_file(const XMemFile& mem)
{
    // The stored path is not touched, so file_info still names the file opened last.
    get_XTextView().setText(mem.asString(), true);
    return true;
}

void PreviewAscii::from_node(XNode* node)
{
    d->node = node;
}

QString PreviewAscii::toString() const
{
    return QStringLiteral("%1: can handle '%2' ").arg(name(), file_extentions_as_string());
}

void PreviewAscii::refresh()
{
    logDebug("PreviewAscii::refresh");
    logDebug("PreviewAscii::Impl::refresh '$'", d->path);
    // Goes past PreviewAscii::open_file, so a refresh does not raise the open counter.
    d->open_file(d->path);
}

void PreviewAscii::close_preview()
{
    decrement_open_counter();
    d->close_preview();
}

viewText::XTextView& PreviewAscii::get_XTextView()
{
    if (d->textView == nullptr)
        ORV_FATAL_NULL(QStringLiteral("textView == NULL"));
    return *d->textView;
}

void PreviewAscii::set_XRamLayer(dadi::XRamLayer* layer)
{
    if (layer == nullptr)
        ORV_FATAL_NULL(QStringLiteral("pLayer == NULL"));
    d->pLayer = layer;
    // The id is kept beside the pointer so that activeLayer can look the layer up again.
    d->pLayerId = static_cast<int>(layer->idLayer);
}

void PreviewAscii::set_ruler(bool on)
{
    if (d->rulerPanel == nullptr)
        return;
    // isVisibleTo answers for the ruler within the panel, even while the whole preview is hidden.
    // isVisible would be false then, and the listener would fire without a change.
    const bool before = d->rulerPanel->isVisibleTo(d->topPanel);
    d->rulerPanel->setVisible(on);
    if (before != on)
        listenerRuler.fire(on);
}

bool PreviewAscii::is_ruler() const
{
    return d->rulerPanel != nullptr && d->rulerPanel->isVisibleTo(d->topPanel);
}

void PreviewAscii::set_wrap(bool on)
{
    get_XTextView().setWrap(on);
}

bool PreviewAscii::is_wrap() const
{
    return d->textView != nullptr && d->textView->isWrap();
}

void PreviewAscii::set_auto_wrap(bool on)
{
    // Stored only; it takes effect when a file is next loaded.
    d->autoWrap = on;
}

bool PreviewAscii::is_auto_wrap() const
{
    return d->autoWrap;
}

void PreviewAscii::set_line_info_pos(LINE_INFO_POS pos)
{
    d->set_line_info_pos(pos);
}

PreviewAscii::LINE_INFO_POS PreviewAscii::get_line_info_pos() const
{
    return d->lineInfoPos;
}

void PreviewAscii::set_selection_color(const QColor& color)
{
    get_XTextView().set_selection_color(color);
}

QString PreviewAscii::lineInfoText() const
{
    return d->lineInfo ? d->lineInfo->text() : QString();
}

void PreviewAscii::setLineInfoText(const QString& text)
{
    if (d->lineInfo) {
        d->lineInfo->setText(text);
        // New text can change the label's width, so it is aligned again.
        d->placeLabel();
    }
}

// Replaces the function set before. It is called each time the menu is built.
void PreviewAscii::add_extra_context_menu(std::function<void(XMenu&, const QString&)> fn)
{
    d->extraMenu = std::move(fn);
}

void PreviewAscii::add_extra_context_menu_web_search(std::function<void(XMenu&, const QString&)> fn)
{
    d->webSearchMenu = std::move(fn);
}

// Null until ini() has made the text view. A caller that shows the menu has to see to its
// deletion, as on_context_menu does.
XMenu* PreviewAscii::createContextMenu()
{
    return d->textView ? d->createContextMenu() : nullptr;
}

std::unordered_set<QString, QHashString> PreviewAscii::get_text_file_extensions()
{
    return XFileFilter::default_text_file_extensions();
}

} // namespace orv
