#include "ui/map_scene_job_win32.h"

#include <new>
#include <thread>

#include "platform/platform.h"

std::unique_ptr<MapScene> (*buildSceneForMap)(const RoadCatalog& shapes,
                                              std::span<const uint8_t> outlineResource,
                                              int32_t fipsCode,
                                              const std::atomic<bool>& stop) = buildMapScene;

namespace {

// Stores what `store` moves into the job and tells the window, unless it has let go.
template <typename Store>
bool handOver(SceneJob& job, UINT message, Store&& store) {
    const std::lock_guard<std::mutex> held(job.lock);
    if (!job.window)
        return false;
    store();
    PostMessageW(job.window, message, static_cast<WPARAM>(job.generation), 0);
    return true;
}

// The scene first, so that the map is drawn as soon as it can be, then the pick index from
// the same lines; until then a pick scans.
void runSceneJob(const std::shared_ptr<SceneJob>& job) {
    job->retiredScene.reset();
    job->retiredJob.reset();
    std::unique_ptr<MapScene> scene;
    std::optional<TextId> failure;
    try {
        scene = buildSceneForMap(job->shapes, job->outlineResource, job->fipsCode, job->abandoned);
    } catch (const std::bad_alloc&) {
        failure = TextId::MapOutOfMemory;
    } catch (...) {
        failure = TextId::MapBuildFault;
    }
    RoadCatalog().swap(job->shapes);  // read by this thread alone, and no more
    if (failure) {
        handOver(*job, WM_APP_SCENE_FAILED, [&] { job->failure = failure; });
        return;
    }
    if (!scene)
        return;  // no longer wanted: another state was chosen, or the map closed
    const std::shared_ptr<const MapLines> lines = scene->sections;
    const double squeeze = scene->stateSqueeze;
    if (!handOver(*job, WM_APP_SCENE_READY, [&] { job->scene = std::move(scene); }) ||
        job->abandoned)
        return;
    try {
        auto index = std::make_shared<const SectionPickIndex>(buildPickIndex(*lines, squeeze));
        handOver(*job, WM_APP_PICK_INDEX_READY, [&] { job->pickIndex = std::move(index); });
    } catch (...) {
        // Out of memory for the index: picks go on scanning, with the same answers.
    }
}

}  // namespace

std::shared_ptr<SceneJob> startSceneJob(HWND window, uint64_t generation, int32_t fipsCode,
                                        const RoadCatalog& catalog, MapScene&& retiredScene,
                                        std::shared_ptr<SceneJob> retiredJob) {
    auto job = std::make_shared<SceneJob>();
    job->retiredJob = std::move(retiredJob);
    job->retiredScene = std::make_unique<MapScene>(std::move(retiredScene));
    job->generation = generation;
    job->fipsCode = fipsCode;
    job->outlineResource = platform::outlineResource();
    job->shapes.reserve(catalog.size());
    for (const RoadSection& section : catalog)
        job->shapes.push_back(
            {{}, section.packedPoints, section.pointCount, section.sectionNumber});
    job->window = window;
    try {
        std::thread(runSceneJob, job).detach();
    } catch (...) {
        runSceneJob(job);
    }
    return job;
}

std::shared_ptr<SceneJob> dropSceneJob(std::shared_ptr<SceneJob>& job) {
    if (!job)
        return nullptr;
    job->abandoned = true;
    {
        const std::lock_guard<std::mutex> held(job->lock);
        job->window = nullptr;
    }
    return std::move(job);
}

SceneHandOver takeFromSceneJob(SceneJob& job, bool sceneHeld) {
    SceneHandOver taken;
    const std::lock_guard<std::mutex> held(job.lock);
    taken.scene = std::move(job.scene);
    if (sceneHeld || taken.scene)
        taken.pickIndex = std::move(job.pickIndex);
    taken.failure = job.failure;
    job.failure.reset();
    return taken;
}
