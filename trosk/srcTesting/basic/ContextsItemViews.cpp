// Run contexts that try the toolkit's item views outside the framework's widgets:
//   filterProxy, qtreeViewDirs

#include "ContextSupport.h"
#include "FilterProxyWindow.h"
#include "SampleMailModel.h"

#include <orv/Log.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/TestGuiContext.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XTestWindow.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSizePolicy>
#include <QTreeView>

#include <initializer_list>

namespace testTroskar {

namespace {

// Does not use the kernel and enters the Qt event loop directly. The window is a local object,
// which is enough because exec() blocks until the loop ends.
int filterProxy(orv::KernelGUI&)
{
    fi_proxy::Window window;
    window.setSourceModel(fi_proxy::createMailModel(&window));
    window.show();
    return QApplication::exec();
}

// hides the listed sections and then the header, when the header has more sections than listed
void hideHeaderFields(QTreeView& view, std::initializer_list<int> sections)
{
    // Only the number of listed sections is compared with the header, not the indexes themselves.
    // With {1, 2, 3} and four columns, 3 >= 4 is false, so column 0 stays visible and the header
    // goes. With three columns the error is logged and nothing is hidden.
    QHeaderView* header = view.header();
    const int count = header->count();
    if (static_cast<int>(sections.size()) >= count) {
        orv::logError("XTreeView::hideHeaderFields, index $, we have $ items", static_cast<int>(sections.size()),
                      count);
        return;
    }
    for (int s : sections)
        header->setSectionHidden(s, true);
    header->hide();
}

int qtreeViewDirs(orv::KernelGUI& kernel)
{
    orv::XTestWindow win(nullptr, Qt::WindowFlags());
    setTestingStandard(win, kernel);
    orv::XMainPanel* content = win.createContentPanel(true);
    auto* view = new QTreeView();
    QSizePolicy grow(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    grow.setHorizontalStretch(1);
    grow.setVerticalStretch(1);
    view->setSizePolicy(grow);
    content->add(view, true);
    // lives until the application object goes, after the window
    auto* model = new QFileSystemModel(QCoreApplication::instance());
    // The model has to be set before hideHeaderFields(), because the header takes its section
    // count from the model. Without one the count is 0 and the helper would only log an error.
    view->setModel(model);
    hideHeaderFields(*view, {1, 2, 3});
    model->setRootPath(QStringLiteral("/"));
    // QFileSystemModel reads folders in a background thread, so rows can still be absent at this
    // point. The first top-level entry is therefore expanded only if its index is valid.
    const QModelIndex first = model->index(0, 0, QModelIndex());
    if (first.isValid())
        view->expand(first);
    addEndRow(win);
    win.setBounds(50, 50, 800, 500);
    win.show();
    return kernel.execute();
}

const orv::TestGuiContextAdder addFilterProxy(&filterProxy, QStringLiteral("filterProxy"), QString());
const orv::TestGuiContextAdder addQtreeViewDirs(&qtreeViewDirs, QStringLiteral("qtreeViewDirs"), QString());

} // namespace

} // namespace testTroskar
