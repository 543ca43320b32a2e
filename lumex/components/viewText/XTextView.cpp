/*
 * Shows a text from a file or from memory as a list of rows, with selection, mouse-over marks,
 * wrapping, zoom and copying. The model supplies rows and their byte positions, the renderer
 * paints them with layers of marks, and setModelTextView ties the two together. Mouse positions
 * become byte offsets in the text and go out to listeners as ranges; the standard selection
 * behaviour writes such a range into the selection layer. Byte offsets still hold when the rows
 * are cut anew, so the top of the view is saved as one and looked up again afterwards.
 */
#include <orv/lumex/viewText/XTextView.h>

#include <orv/ErrorHandling.h>
#include <orv/FileNames.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/StringTools.h>
#include <orv/XLineReaderDA.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XButtonGroup.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTranslate.h>
#include <orv/lumex/event/XOrvKeyEvent.h>
#include <orv/lumex/viewText/XLinesMetric.h>
#include <orv/lumex/viewText/XTextViewModel.h>

#include "CharAdvances_p.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPalette>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace orv {
namespace viewText {

namespace {

// Row length in bytes that the model is given while wrapping is off.
constexpr unsigned int kRowBytes = 0x10000;
constexpr int kMenuDelayMs = 200;
constexpr int kResizeSettleMs = 150;

bool noModifiers(const XMouseEvent& e)
{
    return !e.isShift() && !e.isControl() && !e.isAlt();
}

// Positions in the text count UTF-8 bytes while QString counts UTF-16 units, so an index must be
// converted before it is added to a row's posMemory: "aé" has 2 units but 3 bytes.
int utf8Bytes(const QString& text, int pos, int len)
{
    if (len <= 0)
        return 0;
    return text.midRef(pos, len).toUtf8().size();
}

// x where the characters at byte offsets b1 and b2 <= b1 of the row start, placed as the
// renderer places them: only the row's bytes up to b2 are read, and a row of single-byte
// characters without tabs in a fixed-pitch font is not decoded at all.
std::pair<int, int> columnsAtBytes(const XTextViewModel& m, int row, quint64 b1, quint64 b2, const QFont& font,
                                   CharAdvances& advances)
{
    // b1 must not exceed b2, since the bytes between them are decoded as a second piece further
    // down. With b2 at 0 both columns are 0 and nothing needs to be read.
    if (b2 == 0)
        return {0, 0};
    const QFontMetricsF fm(font);
    const int tabStop = XLinesMetric::tabStop(font);
    const QByteArray bytes = m.rowBytes(row, 0, b2);
    // A model that does not deliver all the bytes asked for is measured through the row's string.
    // The byte offsets become character counts first, and a negative count is taken as 0.
    if (static_cast<quint64>(bytes.size()) != b2) {
        advances.setFont(font);
        // rows given as strings: short ones
        const QString text = m.stringAtRow(row);
        const int c1 = std::max(0, XLineInfo::get_UTF8_Chars_CountFromBytes(text, static_cast<unsigned int>(b1)));
        const int c2 = std::max(0, XLineInfo::get_UTF8_Chars_CountFromBytes(text, static_cast<unsigned int>(b2)));
        return {qRound(advances.width(text, c1, tabStop)), qRound(advances.width(text, c2, tabStop))};
    }
    const qreal pitch = fm.horizontalAdvance(QLatin1Char('W'));
    const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x80 && u != '\t';
    });
    // Equal advances of i and W are taken as the sign of a fixed-pitch font. Byte and character
    // offsets are then the same, so at a pitch of 8 the offset 10 lies at x 80.
    if (plain && pitch > 0 && fm.horizontalAdvance(QLatin1Char('i')) == pitch)
        return {qRound(pitch * static_cast<qreal>(b1)), qRound(pitch * static_cast<qreal>(b2))};
    advances.setFont(font);
    // Decoding in two pieces makes head.size() the character index that belongs to b1; one decoded
    // string would not tell where b1 falls.
    const QString head = QString::fromUtf8(bytes.constData(), static_cast<int>(b1));
    const QString text = head + QString::fromUtf8(bytes.constData() + b1, static_cast<int>(b2 - b1));
    return {qRound(advances.width(text, head.size(), tabStop)), qRound(advances.width(text, text.size(), tabStop))};
}

} // namespace

XTextView::XTextView()
{
    renderer.setListView(this);
    setFocusPolicy(Qt::StrongFocus);
    colorSelection = KernelGUI::isOrvStyleDark() ? QColor(142, 0, 0) : QColor(Qt::cyan);

    listenerMouseMove += [this](const XMouseEvent& e) { on_roll_over(e); };
    listenerMouseDrag += [this](const XMouseEvent& e) {
        if (e.isLeftButton(false) && noModifiers(e))
            on_mouse_drag(e);
    };
    // The flag ties a release to a press made with the left button and no modifier key. It is
    // cleared first, so any other press leaves the following release without effect.
    listenerMousePress += [this](const XMouseEvent& e) {
        flagMousePressed = false;
        if (e.isLeftButton(true) && noModifiers(e)) {
            flagMousePressed = true;
            on_mouse_press(e);
        }
    };
    listenerMouseRelease += [this](const XMouseEvent& e) {
        if (flagMousePressed && noModifiers(e))
            on_mouse_release(e);
        // Cleared even if a modifier key kept the release from being handled, so one press counts
        // for one release at most.
        flagMousePressed = false;
    };
    listenerMouseInside += [this](bool inside) {
        if (!inside)
            onMouseEnter(false);
    };
    // a large file builds its wrapped rows in the background: once the size has settled, not
    // once per step of a resize
    m_resizeSettle = new QTimer(this);
    m_resizeSettle->setSingleShot(true);
    m_resizeSettle->setInterval(kResizeSettleMs);
    // Wrapping may have been switched off while the timer ran, and the width then no longer
    // decides the row length.
    QObject::connect(m_resizeSettle, &QTimer::timeout, this, [this] {
        if (wrap)
            reset_model();
    });
    // Without wrapping the row length is fixed, so a new width asks for no new rows. Each resize
    // restarts the single-shot timer, which puts a background rebuild 150 ms after the last step;
    // other models are rebuilt at once.
    listenerResized += [this] {
        if (!wrap)
            return;
        const XTextViewModel* m = getTextViewModel();
        if (m && m->rebuildsInBackground())
            m_resizeSettle->start();
        else
            reset_model();
    };
    listenerScrolled += [this] { on_update_mark_viewport(); };
    // With Control held, each wheel event changes the font by one size, and the wheel stops at 5
    // and 48. Qt reports a point size of -1 for a font set in pixels, so the pixel size is tried
    // next and 12 stands in when neither is positive.
    listenerWheel += [this](bool forward) {
        if (!(wheelModifiers() & Qt::ControlModifier) && !XTools::is_modifier_control())
            return;
        const QFont f = font();
        const int size = f.pointSize() > 0 ? f.pointSize() : (f.pixelSize() > 0 ? f.pixelSize() : 12);
        if (forward) {
            if (size >= 48) {
                logDebug("XTextView::XTextView, font size:$, cannot be bigger", size);
                return;
            }
            setFont(XTools::getMonoFont(size + 1));
        } else {
            if (size <= 5) {
                logDebug("XTextView::XTextView, font size:$, cannot be smaller", size);
                return;
            }
            setFont(XTools::getMonoFont(size - 1));
        }
    };
}

XTextView::~XTextView()
{
    // The model pointer is fetched first because model() no longer returns it after
    // setModel(nullptr). The delegate is this view's own renderer, so it is detached rather than
    // deleted, while the model is deleted here once the view has let go of it.
    QAbstractItemModel* m = model();
    setItemDelegate(nullptr);
    setModel(nullptr);
    delete m;
}

// The checks that can fail come before the new model is installed, so a failed load keeps the old
// text on show. The reason is then in problem, except for an empty path, which leaves it blank.
bool XTextView::loadFile(const QString& sFile, bool autoWrap)
{
    problem.clear();
    if (sFile.isEmpty()) {
        logError("XTextView::loadFile, sFile.isEmpty()");
        return false;
    }
    // a path past the system's limit is looked at (and opened) folder by folder
    struct stat st;
    if (!statLongPath(QFile::encodeName(sFile), &st)) {
        // errno is saved at once, because the calls that build the message may change it.
        const int err = errno;
        problem = err == ENOENT ? xt(QStringLiteral("does not exist"))
                  : err == ENAMETOOLONG
                      ? xt(QStringLiteral("its path is too long"))
                      : xt(QStringLiteral("cannot be read: %1")).arg(QString::fromLocal8Bit(std::strerror(err)));
        logError("XTextView::loadFile, '$' $", sFile, problem);
        return false;
    }
    XTextViewModel_File* m = XTextViewModel_File::openFile(sFile);
    if (m == nullptr) {
        problem = xt(QStringLiteral("cannot be read"));
        logError("XTextView::loadFile, problems with '$'", sFile);
        return false;
    }
    setModelTextView(m, true);
    if (autoWrap) {
        // With autoWrap the text decides, whatever the setting was before: one detected as the
        // 3-byte type is wrapped, others are not.
        const bool cjk = m->detect_UTF8(1024).is3BytesType();
        if (cjk != wrap) {
            wrap = cjk;
            reset_model();
        }
    }
    // The model was opened from the path alone, so the wrapped row length, which depends on the
    // view's width and font, is applied here.
    if (wrap)
        reset_model();
    if (m->rowCount() > 0)
        scrollToRow(0);
    listenerFileLoaded.fire(this);
    return true;
}

void XTextView::setText(const QString& text, bool deleteOld)
{
    XTextViewModel_File* m = XTextViewModel_File::fromString(text);
    // Without a new model the present text stays as it is.
    if (m == nullptr)
        return;
    setModelTextView(m, deleteOld);
    if (m->rowCount() > 0)
        scrollToRow(0);
}

// The text of the model, at most COPY_LIMIT bytes, cut at a character boundary.
QString XTextView::cappedText(bool& truncated)
{
    truncated = false;
    XTextViewModel* m = getTextViewModel();
    if (m == nullptr)
        return QString();
    QString text = m->get_text(COPY_LIMIT, &truncated);
    // a text given in memory comes whole
    if (static_cast<quint64>(text.size()) > COPY_LIMIT / 3) {
        // One UTF-16 unit takes at most 3 bytes in UTF-8, so a text of no more than a third of
        // COPY_LIMIT units must fit and skips this conversion.
        QByteArray bytes = text.toUtf8();
        if (static_cast<quint64>(bytes.size()) > COPY_LIMIT) {
            int cut = static_cast<int>(COPY_LIMIT);
            // Bytes of the form 10xxxxxx continue a character, so the cut steps back to the byte
            // where that character starts. If a 3-byte character starts at COPY_LIMIT - 1, the cut
            // moves back by one and the whole character is dropped.
            while (cut > 0 && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0u) == 0x80u)
                --cut;
            bytes.truncate(cut);
            text = QString::fromUtf8(bytes);
            truncated = true;
        }
    }
    if (truncated) {
        logError("XTextView::get_string, text truncated to $ bytes", format1000(static_cast<long long>(COPY_LIMIT)));
        // Listeners get the size of the text that was kept, not of the whole text.
        listenerTextTruncated.fire(static_cast<quint64>(text.toUtf8().size()));
    }
    return text;
}

QString XTextView::get_string()
{
    bool truncated = false;
    return cappedText(truncated);
}

void XTextView::close_file()
{
    logDebug("XTextView::close_file");
    // A generated model takes the old one's place, so getTextViewModel() still returns a model
    // after a close.
    setModelTextView(new XTextViewModel_Generated, true);
}

void XTextView::setModelTextView(XTextViewModel* m, bool deleteOld)
{
    // The renderer is switched before the old model can be deleted, so it does not paint from a
    // dead one. The standard selection, the selection in progress and the waiting scroll are
    // dropped as well, since their byte positions belong to the old text.
    renderer.setStringListModel(m);
    if (dadi::XRam* sel = renderer.layerSelection.mark_by_category(SELECTION_STANDARD))
        sel->setInvalid();
    selectionRam.setInvalid();
    m_pendingScroll.setInvalid();
    setModelStringList(m, deleteOld);
    setItemDelegate(&renderer);
    // The listener belongs to the model and not to the view, so each new model has to be
    // subscribed to again.
    if (m)
        m->listenerReset += [this] { onModelRowsReplaced(); };
}

// Returns the view itself so that the call can be chained. A fontSize of 0 keeps the present font.
XTextView* XTextView::set_args(const QString& text, bool grow, unsigned int fontSize, bool standardSelection)
{
    setText(text, true);
    if (grow) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        policy.setHorizontalStretch(1);
        policy.setVerticalStretch(1);
        setSizePolicy(policy);
    }
    if (fontSize != 0)
        setFont(XTools::getMonoFont(static_cast<int>(fontSize)));
    if (standardSelection)
        set_standard_selection_behaviour(SELECTION_STANDARD);
    return this;
}

XTextViewModel* XTextView::getTextViewModel()
{
    return dynamic_cast<XTextViewModel*>(model());
}

const XTextViewModel* XTextView::getTextViewModel() const
{
    return dynamic_cast<const XTextViewModel*>(model());
}

void XTextView::setWrap(bool on)
{
    // An unchanged value returns early, which spares a rebuild of the rows.
    if (on == wrap)
        return;
    wrap = on;
    reset_model();
}

// Works out how many bytes fit into a row, has the model cut its rows to that length and brings
// the former top position back into view. With wrapping on, a viewport of 800 pixels, characters
// 10 pixels wide and a detector factor of 3 give 80 characters and so 240 bytes per row.
void XTextView::reset_model()
{
    XTextViewModel* m = getTextViewModel();
    if (m == nullptr) {
        logError("XTextView::reset_model");
        return;
    }
    const XUTF8_Detector detector = m->detect_UTF8(1024);
    const QFontMetrics fm(font());
    const int widthW = fm.tightBoundingRect(QStringLiteral("W")).width();
    const int widthCJK = fm.tightBoundingRect(QString(QChar(0x695A))).width();
    const bool chinese = detector.is3BytesType();
    renderer.setChinese(chinese);
    // The floor of 1 keeps the division below from failing when the font yields an empty box for
    // the glyph.
    const int charWidth = std::max(1, chinese ? widthCJK + 1 : widthW);
    // a view that is not laid out yet still gets rows of a sensible length
    const int charsPerRow = std::max(8, viewport()->width() / charWidth);
    const unsigned int maxRowBytes =
        wrap ? static_cast<unsigned int>(charsPerRow * std::max(1, detector.get_factor_for_gui())) : kRowBytes;

    // Saved before the rows change, because a row number may stand for other text afterwards.
    // onModelRowsReplaced() needs the position too, when a background build ends later. If no row
    // is found at the top, row 0 is used.
    m_topPos = m->lineInfoAt(static_cast<unsigned int>(std::max(0, rowAt(QPoint(5, 5))))).posMemory;
    // a large file keeps its rows while the new ones are built; no relayout until they arrive.
    // Rows that would come out as they are need neither.
    const bool background = m->rebuildsInBackground() || m->keepsRows(maxRowBytes);
    // While this flag is set, onModelRowsReplaced() ignores a reset reported by the model; this
    // method restores the position and tells the listeners itself, and they would otherwise be
    // told twice.
    m_inReset = true;
    if (!background)
        m->begin_Reset_Model();
    const bool ok = m->reset(maxRowBytes);
    if (!background)
        m->end_Reset_Model();
    m_inReset = false;
    if (!ok) {
        logError("XTextView::reset_model, problems with reopen");
        return;
    }
    // The saved byte position is looked up among the rows as they are now. Row 0 and a position
    // without a row cause no scroll.
    const int top = m->logicalRow(m_topPos);
    if (top > 0)
        scrollTo(m->index(top, 0), PositionAtTop);
    listenerModelReset.fire(this);
}

// The model replaced its rows on its own (a background index build ended): keep the top
// position, run a scroll that waited for the rows, tell the listeners.
void XTextView::onModelRowsReplaced()
{
    if (m_inReset)
        return;
    XTextViewModel* m = getTextViewModel();
    if (m == nullptr)
        return;
    const int top = m->logicalRow(m_topPos);
    if (top > 0)
        scrollTo(m->index(top, 0), PositionAtTop);
    listenerModelReset.fire(this);
    if (m_pendingScroll.isValid()) {
        // Copied and cleared before the call, since scrollToRam() may store a new waiting scroll
        // in the same member.
        const dadi::XRam pending = m_pendingScroll;
        m_pendingScroll.setInvalid();
        scrollToRam(pending);
    }
}

// QWidget::setFont is not virtual, so a call through a plain Qt base pointer changes the font but
// skips the colours and listenerFontChanged.
void XTextView::setFont(const QFont& f)
{
    QListView::setFont(f);
    setBackground(renderer.colorBackground);
    // the strip below the last row is painted in the viewport's palette
    QPalette palette = viewport()->palette();
    palette.setColor(viewport()->backgroundRole(), renderer.colorBackground);
    viewport()->setPalette(palette);
    listenerFontChanged.fire();
}

void XTextView::scrollToRow(int row)
{
    XTextViewModel* m = getTextViewModel();
    if (m == nullptr)
        return;
    if (row < 0 || row >= m->rowCount()) {
        logError("XTextView::scrollToRow, row:$, model size:$", row, m->rowCount());
        return;
    }
    const QModelIndex idx = m->index(row, 0);
    if (!idx.isValid()) {
        logError("XTextView::scrollToRow, row:$ - model index not valid", row);
        return;
    }
    // EnsureVisible moves the view only as far as needed; a row that is already on show stays
    // where it is.
    scrollTo(idx, EnsureVisible);
}

// Brings a mark into view, first its row and then its columns. A negative start counts as 0.
void XTextView::scrollToRam(const dadi::XRam& mark)
{
    XTextViewModel* m = getTextViewModel();
    if (m == nullptr) {
        logDebug("XTextView::scrollToRam, model == nullptr");
        return;
    }
    const long long start = std::max(0LL, mark.start);
    const int row = m->logicalRow(static_cast<quint64>(start));
    if (row < 0) {
        // Only one scroll can wait: a later call during indexing replaces the earlier mark, and
        // onModelRowsReplaced() runs the one that is left.
        auto* fileModel = dynamic_cast<XTextViewModel_File*>(m);
        if (fileModel && fileModel->isIndexing()) {
            // the row is not indexed yet: scroll when the index is complete
            m_pendingScroll = mark;
            return;
        }
        logError("XTextView::scrollToRam, row < 0 !");
        return;
    }
    scrollToRow(row);
    const XLineInfo& info = m->lineInfoAt(static_cast<unsigned int>(row));
    int x1 = 0;
    int x2 = 0;
    if (static_cast<quint64>(start) >= info.posMemory) {
        // Both offsets count from the row start and are held within the row: for a row at 100 with
        // 50 bytes, a mark from 120 to 180 gives b1 20 and b2 50. Taking the larger of end and
        // start keeps b2 from falling below b1, as columnsAtBytes() requires.
        const quint64 b1 = std::min<quint64>(static_cast<quint64>(start) - info.posMemory, info.lenBytes);
        const quint64 b2 =
            std::min<quint64>(static_cast<quint64>(std::max(mark.end, start)) - info.posMemory, info.lenBytes);
        if (!m_advances)
            m_advances.reset(new CharAdvances);
        const std::pair<int, int> xs = columnsAtBytes(*m, row, b1, b2, font(), *m_advances);
        x1 = xs.first;
        x2 = xs.second;
    }
    QScrollBar* scrollBar = horizontalScrollBar();
    if (scrollBar == nullptr)
        ORV_FATAL_NULL(QStringLiteral("scrollBar == NULL"));
    const int width = viewport()->width();
    // A mark that starts within the first viewport width is shown from the left edge, otherwise
    // its end is put at the right edge. At a width of 800, x1 900 and x2 1000 give a scroll value
    // of 200.
    scrollBar->setValue(x1 < width ? 0 : x2 - width);
}

int XTextView::count_lines() const
{
    const XTextViewModel* m = getTextViewModel();
    return m ? m->rowCount() : 0;
}

int XTextView::count_real_lines() const
{
    const XTextViewModel* m = getTextViewModel();
    return m ? m->countRealLines() : 0;
}

const XLineInfo& XTextView::lineInfoFromRamPos(quint64 pos) const
{
    // The method returns a reference, so the case without a model needs an object that outlives
    // the call.
    static const XLineInfo empty;
    const XTextViewModel* m = getTextViewModel();
    return m ? m->lineInfoFromRamPos(pos) : empty;
}

void XTextView::showInfo(unsigned int indent) const
{
    logDebug(indent, "XTextView");
    renderer.showInfo(indent + 4);
}

int XTextView::sizeHintForRow(int row) const
{
    for (unsigned int i = 0; i < 4; ++i)
        logDebug(i, "XTextView::sizeHintForRow, row:$", row);
    return XUniformRowView::sizeHintForRow(row);
}

// Replaces Qt's selection of whole rows by a mark over a range of bytes, which the renderer paints
// as part of its selection layer.
void XTextView::set_standard_selection_behaviour(int category)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    // Category 0 empties the layer. Any other category gets a mark without a position, unless it
    // has one already, so that the listener below finds something to fill.
    if (category == 0) {
        renderer.layerSelection.clear();
    } else if (!renderer.layerSelection.contains_mark(category)) {
        renderer.layerSelection.add_mark(dadi::XRam(-1, -1, category));
        renderer.layerSelection.adapt_layers_order();
    }
    listenerSelection = [this, category](const dadi::XRam& range) {
        // Looked up at each event rather than captured as a pointer, since the layer's marks may
        // be changed or cleared in the meantime.
        dadi::XRam* mark = renderer.layerSelection.mark_by_category(category);
        if (mark == nullptr) {
            logDebug("XTextView::set_standard_selection_behaviour, markRam ?");
            return;
        }
        // Only the range and the colour are taken over; the mark keeps its own category, whatever
        // category the reported range has.
        mark->start = range.start;
        mark->end = range.end;
        mark->color = colorSelection.rgba();
        viewport()->update();
    };
    listenerContextMenu = [this] { on_standard_context_menu(); };
}

QString XTextView::getSelectedText(unsigned int n) const
{
    const XTextViewModel* m = getTextViewModel();
    // n counts from SELECTION_STANDARD, so 0 means the standard mark and 1 the category after it.
    // A missing or invalid mark gives an empty string.
    const dadi::XRam* mark = renderer.layerSelection.mark_by_category(SELECTION_STANDARD + static_cast<int>(n));
    if (m == nullptr || mark == nullptr || !mark->isValid())
        return QString();
    return const_cast<XTextViewModel*>(m)->midString(static_cast<quint64>(mark->start),
                                                     static_cast<quint64>(mark->end));
}

bool XTextView::hasSelectedText(unsigned int n) const
{
    const dadi::XRam* mark = renderer.layerSelection.mark_by_category(SELECTION_STANDARD + static_cast<int>(n));
    return mark != nullptr && mark->isValid();
}

QString XTextView::getText(quint64 limit)
{
    XTextViewModel* m = getTextViewModel();
    return m ? m->get_text(limit) : QString();
}

QString XTextView::textFromMarkRam(const dadi::XRam& mark) const
{
    const XTextViewModel* m = getTextViewModel();
    // A negative start must be caught before the cast to an unsigned type, which would turn it
    // into a huge offset. An empty or reversed range has no text.
    if (m == nullptr || mark.start < 0 || mark.end <= mark.start)
        return QString();
    return const_cast<XTextViewModel*>(m)->midString(static_cast<quint64>(mark.start), static_cast<quint64>(mark.end));
}

void XTextView::set_selection_1_to_invalid()
{
    if (dadi::XRam* mark = renderer.layerSelection.mark_by_category(SELECTION_STANDARD))
        mark->setInvalid();
}

// Finds the row by y and the character by x, then adds the bytes before that character to the
// row's posMemory: in a row at 100 that reads "aéc", the mouse on c gives 103. Without a hit the
// result is -1. On the way it sets the renderer's mouse-over row and fires listenerRowText.
long long XTextView::ram_pos_from_mouse(const XMouseEvent& event, QChar& ch)
{
    XTextViewModel* m = getTextViewModel();
    if (m == nullptr)
        return -1;
    const int row = rowAt(event.pos());
    if (row < 0)
        return -1;
    renderer.rowMouseOver = row;
    const int x = translate_With_Scrollbars(event.pos().x());
    const XLineInfo& info = m->lineInfoAt(static_cast<unsigned int>(row));
    const QString text = m->stringAtRow(row);
    listenerRowText.fire(text);
    const int index = XLinesMetric::indexFromString(text, font(), x);
    if (index < 0 || index >= text.size())
        return -1;
    ch = text.at(index);
    // A unit that counts no bytes of its own cannot form a range, so it is treated as no hit.
    if (XLineInfo::countBytes(ch) < 1)
        return -1;
    return static_cast<long long>(info.posMemory + static_cast<quint64>(utf8Bytes(text, 0, index)));
}

void XTextView::on_mouse_press(const XMouseEvent& event)
{
    QChar ch;
    const long long pos = ram_pos_from_mouse(event, ch);
    // Stored even when it is -1: drag and release then do nothing until a press hits a character.
    selectionAnchor = pos;
    selectionRam.setInvalid();
    logDebug("XTextView::on_mouse_press, pt:$, ramPos:$, ch => '$'",
             qt::toString(translate_With_Scrollbars(event.pos())), pos, QString(ch));
    if (pos < 0) {
        // With multiSelect a press beside the text leaves the marks alone; otherwise the standard
        // selection is dropped and the view repainted at once.
        if (multiSelect)
            return;
        logDebug("XTextView::on_mouse_press, no multi sel !");
        set_selection_1_to_invalid();
        viewport()->repaint();
        return;
    }
    // A press alone already selects the character under the mouse. The end is the first byte after
    // it.
    selectionRam = dadi::XRam(pos, pos + XLineInfo::countBytes(ch), SELECTION_STANDARD);
    listenerSelection.fire(selectionRam);
    setFocus();
}

void XTextView::on_mouse_drag(const XMouseEvent& event)
{
    on_drag_or_release(event);
}

void XTextView::on_mouse_release(const XMouseEvent& event)
{
    on_drag_or_release(event);
}

void XTextView::on_drag_or_release(const XMouseEvent& event)
{
    QChar ch;
    const long long pos = ram_pos_from_mouse(event, ch);
    logDebug("XTextView::on_mouse_press, pt:$, ramPos:$, ch => '$'",
             qt::toString(translate_With_Scrollbars(event.pos())), pos, QString(ch));
    if (pos < 0 || selectionAnchor < 0)
        return;
    long long start = 0;
    long long end = 0;
    // Going back from the anchor, the range stops before the character that was pressed: anchor 10
    // and the mouse at 4 give 4 to 10.
    if (pos < selectionAnchor) {
        start = pos;
        end = selectionAnchor;
    } else {
        // Going forward, the character under the mouse is included: after a press at 10, a first
        // drag to a one-byte character at 15 gives 10 to 16.
        const int len = XLineInfo::countBytes(ch);
        if (len < 1)
            return;
        start = selectionRam.isValid() ? selectionRam.start : selectionAnchor;
        end = pos + len;
    }
    selectionRam = dadi::XRam(start, end, SELECTION_STANDARD);
    listenerSelection.fire(selectionRam);
}

// Works out the marks for the units under the mouse and fires them together. Where no character is
// hit, such as far right of the text, only line and paragraph get positions and the others stay at
// -1.
void XTextView::on_roll_over(const XMouseEvent& event)
{
    XTextViewModel* m = getTextViewModel();
    if (m == nullptr)
        return;
    const int row = rowAt(event.pos());
    if (row < 0)
        return;
    renderer.rowMouseOver = row;
    const int x = translate_With_Scrollbars(event.pos().x());
    // A copy, so that the values hold across the further model calls below.
    const XLineInfo info = m->lineInfoAt(static_cast<unsigned int>(row));
    const QString text = m->stringAtRow(row);
    MouseOverMark marks;
    marks.markLine.start = static_cast<long long>(info.posMemory);
    marks.markLine.end = static_cast<long long>(info.posEnd());
    // The pair names the first and last row of the paragraph, so its mark runs from the start of
    // the one to the end of the other. A negative first row means there is none, and the mark
    // stays without a position.
    const std::pair<int, int> para = m->paragraphRows(static_cast<unsigned int>(row));
    if (para.first >= 0) {
        marks.markParagraph.start =
            static_cast<long long>(m->lineInfoAt(static_cast<unsigned int>(para.first)).posMemory);
        marks.markParagraph.end =
            static_cast<long long>(m->lineInfoAt(static_cast<unsigned int>(para.second)).posEnd());
    }
    const int d = XLinesMetric::indexFromString(text, font(), x);
    if (d >= 0 && d < text.size()) {
        const long long at = static_cast<long long>(info.posMemory) + utf8Bytes(text, 0, d);
        marks.markChar.start = at;
        marks.markChar.end = at + XLineInfo::countBytes(text.at(d));
        const XStringRef word = XLinesMetric::getWordAt(text, d);
        if (word.size() > 0) {
            marks.markWord.start =
                static_cast<long long>(info.posMemory) + utf8Bytes(text, 0, static_cast<int>(word.posBegin()));
            marks.markWord.end = marks.markWord.start
                                 + utf8Bytes(text, static_cast<int>(word.posBegin()), static_cast<int>(word.size()));
        }
        // the sentence is sought in a bounded window of the file line around the row
        int index = d;
        // paragraphAtRow() gets index and lineStart to adjust them to the text it returns: index
        // then points at the same character within lineText, and lineStart is the byte position
        // where lineText begins. Sentence positions therefore count from lineStart and not from
        // the row.
        quint64 lineStart = info.posMemory;
        const QString lineText = m->paragraphAtRow(row, info, index, &lineStart);
        const XStringRef sentence = XLinesMetric::getSentenceAt(lineText, index);
        if (sentence.size() > 0) {
            marks.markSentence.start =
                static_cast<long long>(lineStart) + utf8Bytes(lineText, 0, static_cast<int>(sentence.posBegin()));
            marks.markSentence.end =
                marks.markSentence.start
                + utf8Bytes(lineText, static_cast<int>(sentence.posBegin()), static_cast<int>(sentence.size()));
        }
    }
    listenerMouseOverMark.fire(marks);
}

void XTextView::onMouseEnter(bool inside)
{
    if (inside)
        return;
    // With -1 no row counts as being under the mouse, so the repaint drops the line highlight.
    renderer.rowMouseOver = -1;
    viewport()->update();
}

void XTextView::calc_mark_viewport(const XTextViewModel* m, dadi::XRam& mark) const
{
    if (m == nullptr)
        return;
    const QWidget* vp = viewport();
    // The rows are probed 5 pixels inside the top and bottom edges. If either probe hits no row,
    // the mark is left as it came in.
    const int first = rowAt(QPoint(5, 5));
    const int last = rowAt(QPoint(5, vp->height() - 5));
    if (first < 0 || last < 0)
        return;
    mark.start = static_cast<long long>(m->lineInfoAt(static_cast<unsigned int>(first)).posMemory);
    mark.end = static_cast<long long>(m->lineInfoAt(static_cast<unsigned int>(last)).posEnd());
}

void XTextView::on_update_mark_viewport()
{
    dadi::XRam mark;
    calc_mark_viewport(getTextViewModel(), mark);
    listenerViewport.fire(mark);
}

QMenu* XTextView::createStandardContextMenu()
{
    auto* menu = new QMenu(this);
    const QString selected = getSelectedText(0);
    if (!selected.isEmpty()) {
        QAction* copy = menu->addAction(xt(QStringLiteral("Copy '%1'")).arg(XLineInfo::elidedText(selected, 0)));
        // The text is captured when the menu is built, so the entry copies what it shows even if
        // the selection changes while the menu is open.
        QObject::connect(copy, &QAction::triggered, this, [this, selected] {
            // The view is the timer's context object, so the action is dropped if the view is
            // deleted during the delay.
            QTimer::singleShot(kMenuDelayMs, this, [selected] { XClipboard::setText(selected); });
        });
    }
    QAction* all = menu->addAction(xt(QStringLiteral("Copy all")));
    QObject::connect(all, &QAction::triggered, this,
                     [this] { QTimer::singleShot(kMenuDelayMs, this, [this] { copyAll(); }); });
    menu->addSeparator();
    QAction* wrapAction = menu->addAction(xt(QStringLiteral("Wrap Lines")));
    wrapAction->setCheckable(true);
    wrapAction->setChecked(wrap);
    // The new state is the opposite of wrap at the time the timer fires; the entry's check mark is
    // not consulted.
    QObject::connect(wrapAction, &QAction::triggered, this,
                     [this] { QTimer::singleShot(kMenuDelayMs, this, [this] { setWrap(!wrap); }); });
    return menu;
}

void XTextView::on_standard_context_menu()
{
    logDebug("XTextView::on_standard_context_menu");
    QMenu* menu = createStandardContextMenu();
    // popup() returns while the menu is still open, so the menu cannot be deleted here and frees
    // itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}

bool XTextView::copySelection()
{
    // Both early returns leave the clipboard as it was.
    if (!hasSelectedText(0))
        return false;
    const QString text = getSelectedText(0);
    if (text.isEmpty())
        return false;
    XClipboard::setText(text);
    return true;
}

void XTextView::keyPressEvent(QKeyEvent* e)
{
    if (!e->matches(QKeySequence::Copy)) {
        XUniformRowView::keyPressEvent(e);
        return;
    }
    // the list view would copy the whole row under the cursor
    const XOrvKeyEvent ke(this, e);
    // Listeners see the copy key first and can consume it; otherwise the selected byte range is
    // copied. The event is accepted in both cases, so it does not travel on to the parent widget.
    listenerKeyPress.fire(ke);
    if (!ke.isConsumed())
        copySelection();
    e->accept();
}

// The whole text to the clipboard, at most COPY_LIMIT bytes; a cut is shown to the user.
bool XTextView::copyAll()
{
    // The order matters: a changed file is reloaded, then the text is read, then the read is
    // checked for a fault, and only after that is the clipboard touched.
    if (getTextViewModel() == nullptr)
        return false;
    // a file changed since it was loaded is read as it is now, not through the old index
    if (isFileChanged() && !reloadFile()) {
        logError("XTextView::copyAll, '$' cannot be read, the clipboard is kept", filePath());
        QToolTip::showText(QCursor::pos(), xt(QStringLiteral("Nothing copied: the file cannot be read")), this);
        return false;
    }
    bool truncated = false;
    const QString text = cappedText(truncated);
    if (text.isEmpty())
        return false; // nothing to copy: the clipboard keeps its text
    // Fetched after the reload, which may have put another model in place, and tested after the
    // read, because a fault can arise while the text is being fetched.
    const XTextViewModel* m = getTextViewModel();
    const auto* file = dynamic_cast<const XTextViewModel_File*>(m);
    if (file && file->isReadFaulted()) {
        // a failed read: an empty or partial text must not replace the clipboard's
        logError("XTextView::copyAll, read of '$' failed, the clipboard is kept", filePath());
        QToolTip::showText(QCursor::pos(), xt(QStringLiteral("Nothing copied: the file changed while it was read")),
                           this);
        return false;
    }
    XClipboard::setText(text);
    if (truncated)
        QToolTip::showText(QCursor::pos(),
                           xtCount(static_cast<unsigned long long>(text.toUtf8().size()),
                                   QStringLiteral("Copied the first %1 byte only"),
                                   QStringLiteral("Copied the first %1 bytes only"))
                               .arg(format1000(static_cast<long long>(text.toUtf8().size()))),
                           this);
    return true;
}

// Empty unless the text is read from a file. A file model can also hold a text from memory, as
// setText() creates it, and its reader then has a memory block instead of a file to name.
QString XTextView::filePath() const
{
    const XTextViewModel* m = getTextViewModel();
    if (m == nullptr || dynamic_cast<const XTextViewModel_File*>(m) == nullptr)
        return QString();
    const XLineReaderDA& reader = m->lineReaderDA();
    return reader.memoryBlock() != nullptr ? QString() : reader.getFile();
}

bool XTextView::isFileChanged() const
{
    const QString path = filePath();
    if (path.isEmpty())
        return false;
    // The cast needs no check, since filePath() returns a non-empty path only for this type of
    // model.
    const auto* m = static_cast<const XTextViewModel_File*>(getTextViewModel());
    if (m->isReadFaulted())
        return true;
    const QFileInfo now(path);
    // A file that is gone or is no longer a regular file counts as changed. Otherwise the current
    // size is compared with the size the reader holds.
    return !now.isFile() || static_cast<unsigned long long>(now.size()) != m->lineReaderDA().getMemorySize();
}

bool XTextView::reloadFile()
{
    const QString path = filePath();
    if (path.isEmpty())
        return false;
    // Path and top row are taken before loadFile(), which replaces the model and scrolls to row 0.
    const int top = topRow();
    // autoWrap is off so that a reload keeps the wrapping the user has chosen. If the load fails
    // the view is closed, so it does not go on showing rows of a file that can no longer be read.
    if (!loadFile(path, false)) {
        close_file();
        return false;
    }
    const XTextViewModel* m = getTextViewModel();
    // The file may have become shorter, so the old row is held to the last one: a top row of 500
    // in a text that now has 200 rows becomes 199.
    if (m != nullptr && top > 0 && m->rowCount() > 0)
        scrollToRow(std::min(top, m->rowCount() - 1));
    return true;
}

} // namespace viewText
} // namespace orv
