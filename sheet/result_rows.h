#pragma once
// The rows of the result list for a search text, made on a helper thread and handed to the
// thread that lists them a chunk at a time, so that reading the state's block, testing the
// names and making the labels go on beside the list's own work; and the first row's course,
// decoded and measured there too, for the candidate.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "catalog/road_catalog.h"
#include "sheet/road_search.h"
#include "sheet/section_stretch.h"

// Rows in list order: each one's catalog position and label. The labels lie back to back in
// one buffer, each ended by a NUL, so that a list can copy each from where it lies.
struct ResultRowChunk {
    std::vector<uint32_t> positions;
    std::vector<uint32_t> labelStarts;
    WideString labels;
};

// Row `row`'s label, ended by a NUL.
inline const char16_t* chunkLabel(const ResultRowChunk& chunk, size_t row) {
    return chunk.labels.data() + chunk.labelStarts[row];
}

// A section's course as the candidate shows it: its points (none when one is out of range)
// and their measure, whose last mile is routeLengthMiles of the points to the bit.
struct CandidateCourse {
    int32_t position = -1;
    std::vector<GeoPoint> points;
    SectionMeasure measure;
};

// The course of `catalog[position]`; position -1 and nothing else for no such section.
CandidateCourse measureCandidate(const RoadCatalog& catalog, int32_t position);

// The course's length: 0 when it has no points.
inline double courseMiles(const CandidateCourse& course) {
    return course.measure.mileAt.empty() ? 0.0 : course.measure.mileAt.back();
}

// One thread kept for the refills of one list, started at the first and ended with its
// owner: under Wine starting and ending a thread takes about 1.5 ms, more than all the work
// a refill gives it. One refill at a time; what it hands over goes through here.
struct ResultRowsHelper {
    ResultRowsHelper() = default;
    ResultRowsHelper(const ResultRowsHelper&) = delete;
    ResultRowsHelper& operator=(const ResultRowsHelper&) = delete;
    ~ResultRowsHelper();

    std::mutex lock;
    std::condition_variable workChanged;  // a task, or the end, for the thread
    std::condition_variable rowsChanged;  // rows, or the task's end, for the lister
    std::function<void()> task;
    bool stopping = false;
    std::deque<ResultRowChunk> ready;
    bool finished = true;
    std::exception_ptr failure;
    bool noThread = false;  // none could be started: the work runs on the caller's thread
    std::thread thread;
};

// One refill: its rows come through the helper; `catalog` (when the helper reads a state),
// `read` and `first` are the helper's until finishResultRows.
struct ResultRowsJob {
    explicit ResultRowsJob(ResultRowsHelper& helper) : helper(helper) {}
    ResultRowsJob(const ResultRowsJob&) = delete;
    ResultRowsJob& operator=(const ResultRowsJob&) = delete;
    // A job left early (the lister's own failure) still waits for the helper to be done
    // with it; the helper never waits for anything.
    ~ResultRowsJob();

    ResultRowsHelper& helper;
    bool started = false;
    RoadCatalog catalog;
    bool read = true;       // false: the state's block could not be read, `catalog` is empty
    RoadCatalog retired;    // a catalog being replaced, freed by the helper
    CandidateCourse first;  // the first listed section's course; position -1 when none
};

// Starts the rows of the sections of `catalog` that `query` lists, in catalog order.
// `catalog` must stay unchanged until finishResultRows.
void startResultRows(ResultRowsJob& job, const RoadCatalog& catalog, const NameQuery& query);

// Starts reading state row `stateIndex` from `container` into `job.catalog` (as
// loadStateCatalog does) and the rows of its sections that `query` lists, each as soon as it
// is read. A block refused at its end gives `job.read` false and an empty catalog, after rows
// may have been handed over already: the lister then takes them out again.
void startStateRows(ResultRowsJob& job, std::span<const uint8_t> container, int stateIndex,
                    WideView unnamedName, const NameQuery& query);

// Waits for the job's next chunk and moves it into `chunk`; false once the helper has
// finished and every chunk it made has been taken.
bool takeResultRows(ResultRowsJob& job, ResultRowChunk& chunk);

// Waits for the helper to finish the job; what it left in the job is then the caller's. A
// failure the helper met (no memory) is thrown here, on the caller's thread, as it would have
// been had the work been done there.
void finishResultRows(ResultRowsJob& job);
