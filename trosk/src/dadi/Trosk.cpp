#include "Trosk.h"

#include "SearchRun_p.h"
#include "ThreadControllerDadi.h"

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/StringTools.h>
#include <orv/ThreadTools.h>
#include <orv/TimeTools.h>
#include <orv/XDadiStats.h>
#include <orv/XFileMapper.h>
#include <orv/XLineReaderDA.h>

#include <QMutexLocker>
#include <QThreadPool>

#include <algorithm>
#include <cstring>

namespace troskar {

namespace {

constexpr unsigned long long kMaxLineLength = 0x10000;
constexpr unsigned long long kBinaryProbe = 1024;

// What a file with hits adds to the counts: its lines and whether it reads as binary
// (a control byte other than backspace, tab, line feed and carriage return near its start).
struct HitFileFacts
{
    unsigned long long lines = 0;
    bool binary = false;
};

// False when the mapping faulted: the file shrank while it was read.
bool readHitFileFacts(const char* data, unsigned long long size, HitFileFacts& facts)
{
    return orv::XFileMapper::runGuarded([&] {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
        const unsigned long long head = std::min(size, kBinaryProbe);
        for (unsigned long long i = 0; i < head && !facts.binary; ++i)
            facts.binary = p[i] < 0x20 && p[i] != 0x08 && p[i] != 0x09 && p[i] != 0x0A && p[i] != 0x0D;
        const char* pos = data;
        const char* end = data + size;
        while (pos < end) {
            const void* lf = std::memchr(pos, '\n', static_cast<size_t>(end - pos));
            ++facts.lines;
            if (lf == nullptr)
                break;
            pos = static_cast<const char*>(lf) + 1;
        }
    });
}

} // namespace

Trosk::Trosk()
    : controller(new ThreadControllerDadi)
{
}

Trosk::~Trosk()
{
    if (currentRun) {
        // the controller and its workers use this object until the pool task returns
        requestStop();
        while (!currentRun->taskReturned.load())
            orv::xSleep(1);
        currentRun->engine = nullptr;
    }
}

void Trosk::prepareFiles(std::vector<const QFileInfo*>&& files)
{
    std::vector<const QFileInfo*> taken(std::move(files));
    files.clear();
    arTextFiles.swap(taken);
    orv::logDebug("Trosk2::prepareFiles, arTextFiles:$", static_cast<unsigned long long>(arTextFiles.size()));
    bytesToRead = 0;
    for (const QFileInfo* file : arTextFiles) {
        const qint64 size = file ? file->size() : 0;
        if (size > 0)
            bytesToRead += static_cast<unsigned long long>(size);
    }
    orv::logDebug("Trosk2::prepareFiles, bytesToRead:$", orv::format1000(static_cast<long long>(bytesToRead)));
}

void Trosk::start_search()
{
    orv::logDebug("Trosk2::start_search, arTextFiles:$", static_cast<unsigned long long>(arTextFiles.size()));
    if (searching.load()) {
        orv::logDebug("Trosk2::start_search - RUNNING");
        requestStop();
        return;
    }
    orv::logDebug("Trosk2::start_search()");
    controller->ini(*this);
    currentRun = std::make_shared<SearchRun>();
    currentRun->engine = this;
    searching.store(true);
    QThreadPool::globalInstance()->start(new ControllerTask(*controller, currentRun));
    orv::logDebug("Trosk2::~start_search");
}

void Trosk::stop_search()
{
    if (!searching.load()) {
        orv::logDebug("Trosk::stop_search - not running");
        return;
    }
    orv::logDebug("Trosk::stop_search - will stop now");
    requestStop();
}

void Trosk::requestStop()
{
    controller->requestStop();
}

void Trosk::searchEnded(const std::shared_ptr<SearchRun>& run)
{
    if (run != currentRun)
        return;
    searching.store(false);
    listenerDone.fire();
}

unsigned long long Trosk::bytesRead() const
{
    return controller->bytesRead();
}

unsigned long long Trosk::countResults() const
{
    return controller->countResults();
}

unsigned int Trosk::countHits() const
{
    return controller->countHits();
}

std::vector<FileResult>& Trosk::results()
{
    return controller->arResults;
}

const QFileInfo* Trosk::nextFile()
{
    QMutexLocker lock(&mutexNextFile);
    const unsigned int index = indexNextFile.load();
    if (index >= arTextFiles.size())
        return nullptr;
    indexNextFile.store(index + 1);
    return arTextFiles[index];
}

FileResult Trosk::searchFile(const QFileInfo& file, orv::dadi::XContentFilter& filter, orv::XDadiStats* stats,
                             const char* prefix)
{
    FileResult result;
    filter.seekHome();
    // FIFOs, devices and folders are never opened
    if (!file.isFile()) {
        orv::logDebug("$, IS NOT A FILE <<<$>>>", prefix, orv::qt::toString(file));
        return result;
    }
    if (stats)
        stats->filesTotal += 1;
    if (file.size() <= 0)
        return result;

    // The search needs no line index: the file is only mapped.
    orv::XLineReaderDA reader;
    if (!reader.openFile(file.absoluteFilePath(), kMaxLineLength, false)) {
        orv::logError("$, problems with <<<$>>>", prefix, file.absoluteFilePath());
        return result;
    }
    if (stats)
        stats->bytes += reader.getMemorySize();
    orv::dadi::XRamLayer layer = filter.dadi(0, reader);
    filter.seekHome();
    if (!layer)
        return result;
    HitFileFacts facts;
    if (!readHitFileFacts(reader.getMemory(), reader.getMemorySize(), facts))
        return result; // the file shrank meanwhile: its marks may point past its end
    if (stats)
        stats->lines += facts.lines;
    layer.set_binary_file(facts.binary);
    layer.lineAccess = nullptr; // the reader is closed on return
    result.ramLayer = std::move(layer);
    result.fileInfo = file;
    return result;
}

FileResult Trosk::dadi(const QFileInfo& file, orv::dadi::XContentFilter& filter)
{
    return searchFile(file, filter, nullptr, "Trosk::dadi");
}

std::vector<FileResult> Trosk::dadi_in_files(orv::ArrayView<const QFileInfo*> files,
                                             orv::dadi::XContentFilter filter)
{
    std::vector<FileResult> out;
    for (const QFileInfo* file : files) {
        if (!file)
            continue;
        filter.seekHome();
        FileResult result = dadi(*file, filter);
        if (result.hasHits())
            out.push_back(std::move(result));
    }
    return out;
}

std::vector<QFileInfo> Trosk::files_from_view(orv::ArrayView<const QFileInfo*> files)
{
    std::vector<QFileInfo> out;
    out.reserve(files.size());
    for (const QFileInfo* file : files) {
        if (file)
            out.push_back(*file);
    }
    return out;
}

// -- SearchRun ------------------------------------------------------------------------------------

void SearchRun::reportEnd(const std::shared_ptr<SearchRun>& run)
{
    if (run->engine)
        run->engine->searchEnded(run);
}

ControllerTask::ControllerTask(ThreadControllerDadi& controller, std::shared_ptr<SearchRun> run)
    : controller(controller), searchRun(std::move(run))
{
    setAutoDelete(true);
}

void ControllerTask::run()
{
    QRunnable& task = controller;
    task.run();
    std::shared_ptr<SearchRun> run = searchRun;
    orv::qt::run_in_Gui_Thread([run]() { SearchRun::reportEnd(run); }, 0);
    run->taskReturned.store(true);
}

} // namespace troskar
