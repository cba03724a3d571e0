#pragma once
// One state's map scene built on a thread of its own, so that a state switch does not wait for
// it. The window and the thread share the job; whichever lets go last frees it, so neither
// waits for the other. A job the window has let go of posts nothing more, and its thread gives
// up at the next stage of the build, freeing what it built.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "catalog/road_catalog.h"
#include "paint/map_scene.h"
#include "text/text_catalogue.h"
#include "ui/map_window_testing_win32.h"

// Posted to the window by the job's thread (wParam: the job's generation) when the scene is
// ready, when its pick index is, and when the scene could not be built.
constexpr UINT WM_APP_SCENE_READY = MAP_SCENE_READY_MESSAGE;
constexpr UINT WM_APP_PICK_INDEX_READY = MAP_SCENE_READY_MESSAGE + 1;
constexpr UINT WM_APP_SCENE_FAILED = MAP_SCENE_READY_MESSAGE + 2;

struct SceneJob {
    // Set before the thread starts and read by it alone after.
    uint64_t generation = 0;
    int32_t fipsCode = 0;
    std::span<const uint8_t> outlineResource;
    // The state's sections without their names: their points lie in the catalog container,
    // which outlives every thread.
    RoadCatalog shapes;
    std::atomic<bool> abandoned{false};
    std::mutex lock;
    HWND window = nullptr;            // under lock; null once the window has let go
    std::unique_ptr<MapScene> scene;  // under lock: built and not yet taken
    std::shared_ptr<const SectionPickIndex> pickIndex;  // under lock
    std::optional<TextId> failure;                      // under lock: why there is no scene
    // The last state's scene and job, freed by this job's thread: some 30 MB of Texas take the
    // window's thread milliseconds to give back.
    std::unique_ptr<MapScene> retiredScene;
    std::shared_ptr<SceneJob> retiredJob;
};

// Starts building the scene of the state `fipsCode` from `catalog`'s sections for `window`;
// the new job's thread also frees `retiredScene` and `retiredJob`. Built on this thread when no
// other can be had, handed over the same way.
std::shared_ptr<SceneJob> startSceneJob(HWND window, uint64_t generation, int32_t fipsCode,
                                        const RoadCatalog& catalog, MapScene&& retiredScene,
                                        std::shared_ptr<SceneJob> retiredJob);

// The window lets go of `job`: its thread posts nothing more and stops building. Answers the
// job, for whoever frees it; `job` is empty after.
std::shared_ptr<SceneJob> dropSceneJob(std::shared_ptr<SceneJob>& job);

// What a job has ready for the window, each taken once: the scene, its pick index (only once
// the window holds the scene, `sceneHeld`, or takes it now), or why it failed.
struct SceneHandOver {
    std::unique_ptr<MapScene> scene;
    std::shared_ptr<const SectionPickIndex> pickIndex;
    std::optional<TextId> failure;
};
SceneHandOver takeFromSceneJob(SceneJob& job, bool sceneHeld);
