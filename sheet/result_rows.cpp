#include "sheet/result_rows.h"

#include <system_error>
#include <utility>

#include "catalog/catalog_loader.h"
#include "catalog/point_decoder.h"
#include "sheet/section_label.h"

namespace {

// Few enough that the lister has rows soon after it starts, enough that the two threads
// seldom meet at the lock.
constexpr size_t ROWS_PER_CHUNK = 512;
// Room for the labels of a chunk of typical names at once.
constexpr size_t LABEL_UNITS_PER_CHUNK = ROWS_PER_CHUNK * 32;

ResultRowChunk emptyChunk() {
    ResultRowChunk chunk;
    chunk.positions.reserve(ROWS_PER_CHUNK);
    chunk.labelStarts.reserve(ROWS_PER_CHUNK);
    chunk.labels.reserve(LABEL_UNITS_PER_CHUNK);
    return chunk;
}

void handOver(ResultRowsHelper& helper, ResultRowChunk& chunk) {
    {
        const std::lock_guard<std::mutex> hold(helper.lock);
        helper.ready.push_back(std::move(chunk));
    }
    helper.rowsChanged.notify_one();
    chunk = emptyChunk();
}

// Runs a task, and then tells the lister it is done and what failure it met, if any.
void runTask(ResultRowsHelper& helper, std::function<void()>& task) {
    std::exception_ptr failure;
    try {
        task();
    } catch (...) {
        failure = std::current_exception();
    }
    task = nullptr;
    {
        const std::lock_guard<std::mutex> hold(helper.lock);
        helper.finished = true;
        helper.failure = std::move(failure);
    }
    helper.rowsChanged.notify_one();
}

void serveTasks(ResultRowsHelper& helper) {
    std::unique_lock<std::mutex> hold(helper.lock);
    for (;;) {
        helper.workChanged.wait(hold, [&] { return helper.task || helper.stopping; });
        if (helper.stopping)
            return;
        std::function<void()> task = std::move(helper.task);
        helper.task = nullptr;
        hold.unlock();
        runTask(helper, task);
        hold.lock();
    }
}

// Gives `task` to the job's helper thread, started at the first task; on this thread when
// none can be started.
void startTask(ResultRowsJob& job, std::function<void()> task) {
    ResultRowsHelper& helper = job.helper;
    {
        const std::lock_guard<std::mutex> hold(helper.lock);
        helper.ready.clear();
        helper.finished = false;
        helper.failure = nullptr;
    }
    job.started = true;
    if (!helper.thread.joinable() && !helper.noThread) {
        try {
            helper.thread = std::thread(serveTasks, std::ref(helper));
        } catch (const std::system_error&) {
            helper.noThread = true;
        }
    }
    if (helper.noThread) {
        runTask(helper, task);
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(helper.lock);
        helper.task = std::move(task);
    }
    helper.workChanged.notify_one();
}

void waitUntilFinished(ResultRowsHelper& helper) {
    std::unique_lock<std::mutex> hold(helper.lock);
    helper.rowsChanged.wait(hold, [&] { return helper.finished; });
}

// Takes the sections one by one in catalog order and hands the listed ones over in chunks.
struct RowCollector {
    ResultRowsHelper& helper;
    const NameQuery& query;
    ResultRowChunk chunk = emptyChunk();
    int32_t first = -1;

    void offer(const RoadSection& section, size_t position) {
        if (!sectionMatches(section.name, query))
            return;
        if (first < 0)
            first = static_cast<int32_t>(position);
        chunk.positions.push_back(static_cast<uint32_t>(position));
        chunk.labelStarts.push_back(static_cast<uint32_t>(chunk.labels.size()));
        appendSectionLabel(chunk.labels, section);
        chunk.labels.push_back(u'\0');
        if (chunk.positions.size() == ROWS_PER_CHUNK)
            handOver(helper, chunk);
    }
    void flush() {
        if (!chunk.positions.empty())
            handOver(helper, chunk);
    }
};

}  // namespace

ResultRowsHelper::~ResultRowsHelper() {
    if (!thread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    workChanged.notify_one();
    thread.join();
}

ResultRowsJob::~ResultRowsJob() {
    if (started)
        waitUntilFinished(helper);
}

CandidateCourse measureCandidate(const RoadCatalog& catalog, int32_t position) {
    CandidateCourse course;
    if (position < 0 || static_cast<size_t>(position) >= catalog.size())
        return course;
    course.position = position;
    course.points = decodePoints(catalog[static_cast<size_t>(position)]);
    course.measure = measureSection(course.points);
    return course;
}

void startResultRows(ResultRowsJob& job, const RoadCatalog& catalog, const NameQuery& query) {
    startTask(job, [&job, &catalog, query]() {
        RowCollector rows{job.helper, query};
        for (size_t p = 0; p < catalog.size(); ++p) rows.offer(catalog[p], p);
        rows.flush();
        job.first = measureCandidate(catalog, rows.first);
    });
}

void startStateRows(ResultRowsJob& job, std::span<const uint8_t> container, int stateIndex,
                    WideView unnamedName, const NameQuery& query) {
    startTask(job, [&job, container, stateIndex, unnamedName, query]() {
        RowCollector rows{job.helper, query};
        job.read = loadStateCatalog(container, stateIndex, unnamedName, job.catalog,
                                    [&rows](const RoadSection& section, size_t position) {
                                        rows.offer(section, position);
                                    });
        if (job.read) {
            rows.flush();
            job.first = measureCandidate(job.catalog, rows.first);
        }
        RoadCatalog().swap(job.retired);
    });
}

bool takeResultRows(ResultRowsJob& job, ResultRowChunk& chunk) {
    ResultRowsHelper& helper = job.helper;
    std::unique_lock<std::mutex> hold(helper.lock);
    helper.rowsChanged.wait(hold, [&] { return !helper.ready.empty() || helper.finished; });
    if (helper.ready.empty())
        return false;
    chunk = std::move(helper.ready.front());
    helper.ready.pop_front();
    return true;
}

void finishResultRows(ResultRowsJob& job) {
    waitUntilFinished(job.helper);
    job.started = false;
    if (job.helper.failure)
        std::rethrow_exception(job.helper.failure);
}
