/*
 * Shows an XML document as a tree and picks how to parse it by file size. Small files are parsed
 * in the calling thread, larger ones on a thread pool behind a progress page, and files over the
 * limit are refused with a message. A background job is shared between worker and widget: the
 * worker stores the tree under the job's mutex, then posts a call to the GUI thread, which shows
 * it if the job is still current. Opening another file or destroying the preview first cancels the
 * running job and waits for it.
 */
#include <orv/lumex/PreviewXml.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/XNodeParseControl.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTranslate.h>
#include <orv/lumex/panel/XScrollPane.h>
#include <orv/lumex/xmlComponent/XMLTreeComponent.h>
#include <orv/lumex/xmlComponent/XMLTreeConfig.h>

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRunnable>
#include <QStackedWidget>
#include <QThreadPool>
#include <QVBoxLayout>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>

namespace orv {

namespace {

// One background parse: the worker fills it, the GUI thread takes the result.
struct ParseJob
{
    std::shared_ptr<XNode_Parse_Control> control = XNode_Parse_Control::create();
    QFileInfo info;
    unsigned long long generation = 0;
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false;
    std::unique_ptr<XNode> root;
    // our own flag: the parse resets the control's flag when it starts, so a cancel that comes
    // before the worker runs would be lost there
    std::atomic<bool> cancelled{false};

    void cancel()
    {
        // Both flags are needed: ours lets a job still in the queue skip its parse, the control's
        // stops a parse already under way.
        cancelled = true;
        control->cancel = true;
    }

    void waitFinished()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is checked under the mutex, so a worker that finished before this call is
        // noticed and the wait returns at once.
        cv.wait(lock, [this] { return finished; });
    }
};

} // namespace

class PreviewXml::Impl
{
public:
    ~Impl()
    {
        // closing mid-parse: the worker stops at its next progress point and is waited for
        dropJob();
        delete top.data();
    }

    void ini()
    {
        if (top) {
            logError("PreviewXml::Impl::ini - already initialized");
            return;
        }
        top = new QWidget;
        top->setObjectName(QStringLiteral("PreviewXml"));
        auto* layout = new QVBoxLayout(top);
        layout->setContentsMargins(0, 0, 0, 0);
        stack = new QStackedWidget(top);
        layout->addWidget(stack, 1);

        treePage = new QWidget;
        auto* treeLayout = new QVBoxLayout(treePage);
        treeLayout->setContentsMargins(0, 0, 0, 0);
        tree = new XMLTreeComponent;
        auto* pane = new XScrollPane(tree);
        pane->setObjectName(QStringLiteral("scroll_xml_tree"));
        treeLayout->addWidget(pane, 1);
        std::unique_ptr<XNode> cfg(XMLTreeConfig::createDefaultConfig());
        tree->configFromXML(cfg.get());
        tree->setIconRenderer(IconRenderer());
        stack->addWidget(treePage);

        loadingPage = new QWidget;
        auto* loading = new QVBoxLayout(loadingPage);
        loading->addStretch(1);
        loading->addWidget(new QLabel(xt(QStringLiteral("parsing XML"))));
        cancel = new QPushButton(xt(QStringLiteral("Cancel")));
        loading->addWidget(cancel);
        progress = new QProgressBar;
        progress->setRange(0, 100);
        progress->setValue(0);
        loading->addWidget(progress);
        loading->addStretch(1);
        loadingPage->setAutoFillBackground(true);
        QPalette p = loadingPage->palette();
        p.setColor(QPalette::Window, Qt::green);
        loadingPage->setPalette(p);
        QObject::connect(cancel, &QPushButton::clicked, [this] { cancelLoading(); });
        stack->addWidget(loadingPage);

        tooLarge = new QLabel;
        tooLarge->setObjectName(QStringLiteral("xml_too_large"));
        tooLarge->setAlignment(Qt::AlignCenter);
        tooLarge->setWordWrap(true);
        stack->addWidget(tooLarge);
        stack->setCurrentWidget(treePage);
    }

    void show(std::unique_ptr<XNode> root)
    {
        tree->showXMLNode(root.get());
        tree->expand(root.get(), true);
        stack->setCurrentWidget(treePage);
        document = std::move(root); // the former document goes now that the tree no longer shows it
    }

    // Shown and Failed are final answers; Pending means a worker has the file and onFinished will
    // deliver the outcome later, unless another load or the destructor drops the job first.
    OpenResult load(const QFileInfo& info)
    {
        fileInfo = info;
        parseFailed = false;
        dropJob();
        // Raised for every load, including refused and small files, so a call still queued from an
        // older job no longer matches. Say job 4 finishes while its file is being replaced:
        // generation is then 5 and onFinished ignores job 4.
        ++generation;
        if (info.size() > MAX_PARSE_SIZE) {
            logWarning("PreviewXml::Impl::load_xml, <<<$>>> is too large to parse ($ bytes)", info.absoluteFilePath(),
                       info.size());
            tree->showXMLNode(nullptr);
            document.reset();
            // Integer division cuts the megabytes down: 25900000 bytes is shown as 25 MB.
            tooLarge->setText(xt(QStringLiteral("XML file too large to preview: %1 MB (at most %2 MB)"))
                                  .arg(info.size() / 1000000)
                                  .arg(MAX_PARSE_SIZE / 1000000));
            stack->setCurrentWidget(tooLarge);
            return OpenResult::Failed;
        }
        // Exactly BACKGROUND_SIZE bytes already goes to the worker; below that the parse blocks
        // the caller and the result is final on return.
        if (info.size() < BACKGROUND_SIZE) {
            auto control = XNode_Parse_Control::create();
            std::unique_ptr<XNode> root(XNode::parseFile(info, nullptr, control));
            if (!root) {
                logError("PreviewXml::Impl::load_xml, problems with <<<$>>>", info.absoluteFilePath());
                if (control->outOfMemory)
                    showNoMemory(info);
                return OpenResult::Failed;
            }
            show(std::move(root));
            return OpenResult::Shown;
        }
        logDebug("PreviewXml::Impl::load_xml, big XML !");
        stack->setCurrentWidget(loadingPage);
        progress->setValue(0);
        auto job = std::make_shared<ParseJob>();
        job->info = info;
        job->generation = generation;
        // A weak reference to aliveToken tells the callbacks whether this Impl still exists; they
        // check it before touching this.
        std::weak_ptr<bool> alive = aliveToken;
        job->control->listeners.set([this, alive](XNode_Parse_Control& c) {
            if (alive.expired())
                return;
            onProgress(c);
        });
        running = job;
        QThreadPool::globalInstance()->start(QRunnable::create([job, alive, this] {
            XNode* root = nullptr;
            try {
                logDebug("PreviewXml::Impl::on_background_work, fi:$", job->info.absoluteFilePath());
                // A job cancelled while queued never parses. The second check drops a tree whose
                // parse completed in spite of a late cancel.
                root = job->cancelled ? nullptr : XNode::parseFile(job->info, nullptr, job->control);
                if (job->cancelled) {
                    delete root;
                    root = nullptr;
                }
                logDebug("PreviewXml::Impl::on_background_work, done");
            } catch (const std::bad_alloc&) {
                // nothing may leave a worker: the whole program would end
                delete root;
                // root is still null if parseFile threw, and holds the tree if a later statement
                // did; clearing it keeps the reset below from owning freed memory.
                root = nullptr;
                job->control->outOfMemory = true;
            }
            {
                std::lock_guard<std::mutex> lock(job->mutex);
                job->root.reset(root);
                // finished is set together with the tree under one lock, so whoever wakes in
                // waitFinished finds both in place.
                job->finished = true;
            }
            job->cv.notify_all();
            // The job is captured by shared pointer and outlives the preview if needed; with the
            // token expired the call does nothing and the last reference frees the tree.
            XTools::run_in_gui_thread(
                [job, alive, this] {
                    if (!alive.expired())
                        onFinished(job);
                },
                0);
        }));
        return OpenResult::Pending;
    }

    // the document's tree would take more memory than there is
    void showNoMemory(const QFileInfo& info)
    {
        tree->showXMLNode(nullptr);
        document.reset();
        tooLarge->setText(xt(QStringLiteral("XML file too large for the memory its tree would take: %1 MB"))
                              .arg(info.size() / 1000000));
        stack->setCurrentWidget(tooLarge);
    }

    void showParseFailure(const QFileInfo& info)
    {
        tree->showXMLNode(nullptr);
        document.reset();
        tooLarge->setText(xt(QStringLiteral("The file is not well-formed XML: %1")).arg(info.fileName()));
        stack->setCurrentWidget(tooLarge);
        // The label page is shared with the size and memory messages, so this flag tells
        // isParseFailureShown which one is up; load clears it.
        parseFailed = true;
    }

    void onProgress(XNode_Parse_Control& c)
    {
        logDebug("xpc:$", c.toString());
        if (!c.isDone())
            progress->setValue(c.percent.load());
        else if (!c.isOK())
            logDebug("Cancelled");
    }

    // Runs in the GUI thread once the worker is done: takes the tree out of the job and shows it,
    // or picks the message for a null result. A null tree is sorted by the flags into out of
    // memory, cancelled, or a failed parse.
    void onFinished(const std::shared_ptr<ParseJob>& job)
    {
        if (job != running || job->generation != generation)
            return; // a newer file took over; the job frees its tree
        running.reset();
        logDebug("is done !");
        std::unique_ptr<XNode> root;
        {
            std::lock_guard<std::mutex> lock(job->mutex);
            // A cancel may arrive after the worker stored its tree; the tree then stays in the job
            // and is freed with it.
            if (!job->cancelled)
                root = std::move(job->root);
        }
        if (!root) {
            if (job->control->outOfMemory && !job->cancelled) {
                logError("PreviewXml::Impl::load_xml, problems with <<<$>>>", job->info.absoluteFilePath());
                showNoMemory(job->info);
                return;
            }
            if (!job->cancelled) {
                // the parse ended without a tree: the file is not well-formed
                logError("PreviewXml::Impl::load_xml, problems with <<<$>>>", job->info.absoluteFilePath());
                showParseFailure(job->info);
                return;
            }
            logDebug("Cancelled");
            return;
        }
        logDebug("OK, got the result");
        progress->setValue(100);
        show(std::move(root));
    }

    // Only sets flags and returns; the job stays registered until its worker ends and onFinished
    // sees the cancel.
    void cancelLoading()
    {
        if (running)
            running->cancel();
    }

    // cancels the running parse and waits for its worker; its result is dropped
    void dropJob()
    {
        if (!running)
            return;
        running->control->listeners.clear();
        running->cancel();
        // A job still queued also has to reach its run before this returns; its cancelled flag
        // makes that run skip the parse.
        running->waitFinished();
        running.reset();
    }

    QPointer<QWidget> top;
    QStackedWidget* stack = nullptr;
    XMLTreeComponent* tree = nullptr;
    QWidget* treePage = nullptr;
    QWidget* loadingPage = nullptr;
    QLabel* tooLarge = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* cancel = nullptr;
    QFileInfo fileInfo;
    XNode* configNode = nullptr;
    // Owns the nodes that the tree displays; replace it only after the tree has been given other
    // nodes or null.
    std::unique_ptr<XNode> document;
    bool parseFailed = false;
    std::shared_ptr<ParseJob> running;
    unsigned long long generation = 0;
    std::shared_ptr<bool> aliveToken = std::make_shared<bool>(true);
};

PreviewXml::PreviewXml() : d(new Impl)
{
    for (const char* e : {"xml", "eml", "eww", "ewp", "xaml", "qrc", "dyn", "vcproj", "vcxproj", "vssscc", "vsmdi",
                          "vspscc", "filters", "recipe", "rdf", "docbook", "gold"})
        extensions.insert(QString::fromLatin1(e));
}

PreviewXml::~PreviewXml()
{
    if (is_debug())
        logDebug("PreviewXml::~PreviewXml");
}

QWidget* PreviewXml::widget_preview()
{
    return d->top;
}

void PreviewXml::ini()
{
    d->ini();
}

void PreviewXml::from_node(XNode* node)
{
    d->configNode = node;
}

void PreviewXml::set_font(const QFont& font)
{
    get_XMLTree().setFont(font);
}

QFont PreviewXml::get_font() const
{
    return get_XMLTree().font();
}

bool PreviewXml::open_file(const QFileInfo& info)
{
    // Pending gives false too, so a caller that must tell a background parse from a failure needs
    // open_file_result.
    return open_file_result(info) == OpenResult::Shown;
}

Preview::OpenResult PreviewXml::open_file_result(const QFileInfo& info)
{
    if (is_debug())
        logDebug("PreviewXml::open_file, <<<$>>>", info.absoluteFilePath());
    if (!d->top)
        ini();
    return d->load(info);
}

QFileInfo PreviewXml::file_info() const
{
    return d->fileInfo;
}

bool PreviewXml::set_mem_file(const XMemFile&)
{
    return true;
}

QString PreviewXml::toString() const
{
    return QStringLiteral("%1: can handle '%2' ").arg(name(), file_extentions_as_string());
}

void PreviewXml::cancel_loading()
{
    d->cancelLoading();
}

XMLTreeComponent& PreviewXml::get_XMLTree()
{
    if (!d->tree)
        ORV_FATAL_NULL("d->get_tree_component() == NULL");
    return *d->tree;
}

const XMLTreeComponent& PreviewXml::get_XMLTree() const
{
    if (!d->tree)
        ORV_FATAL_NULL("d->get_tree_component() == NULL");
    return *d->tree;
}

bool PreviewXml::isLoadingPageShown() const
{
    return d->stack && d->stack->currentWidget() == d->loadingPage;
}

// Also true for the out-of-memory and parse-failure messages, since they use the same label.
bool PreviewXml::isTooLargeShown() const
{
    return d->stack && d->stack->currentWidget() == d->tooLarge;
}

bool PreviewXml::isParseFailureShown() const
{
    return d->parseFailed && d->stack && d->stack->currentWidget() == d->tooLarge;
}

// Turns false as soon as the worker stores its result, which can be before onFinished has released
// running; the mutex guards finished against the worker.
bool PreviewXml::isBackgroundParseRunning() const
{
    if (!d->running)
        return false;
    std::lock_guard<std::mutex> lock(d->running->mutex);
    return !d->running->finished;
}

} // namespace orv
