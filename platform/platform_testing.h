#pragma once
// Hooks that let the tests of the save reach situations a healthy machine never shows on
// demand: a disk that fills up in the middle of a write, another program that creates a file
// at an awkward moment, a clock that stands still. Both platform layers consult them; all are
// off unless a test turns them on, and then cost one atomic load per call.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/platform.h"

namespace platform::testing {

struct FileHooks {
    // Called with the path of every createNewFile call, before the file is created.
    std::function<void(const WideString& path)> beforeCreate;
    // Called with the byte count of every writeFile call, before anything is written.
    std::function<void(uint32_t count)> beforeWrite;
    // When not negative, the number of bytes the disk still takes: a write that needs more
    // writes what fits and fails, as on a full disk.
    int64_t writeBudget = -1;
    // When set, localTime() answers this instead of reading the clock.
    std::optional<LocalTime> fixedTime;
};

namespace detail {
inline std::atomic<bool> hooksOn{false};
inline std::mutex hooksLock;
inline FileHooks& hooks() {
    static FileHooks current;
    return current;
}
}  // namespace detail

// Replaces the hooks; FileHooks{} turns them all off again.
inline void setFileHooks(FileHooks hooks) {
    std::lock_guard<std::mutex> guard(detail::hooksLock);
    const bool on = hooks.beforeCreate || hooks.beforeWrite || hooks.writeBudget >= 0 ||
                    hooks.fixedTime.has_value();
    detail::hooks() = std::move(hooks);
    detail::hooksOn.store(on);
}

// The hooks are called outside the lock, so that they may use the platform layer themselves.
inline void beforeCreate(const WideString& path) {
    if (!detail::hooksOn.load())
        return;
    std::function<void(const WideString&)> hook;
    {
        std::lock_guard<std::mutex> guard(detail::hooksLock);
        hook = detail::hooks().beforeCreate;
    }
    if (hook)
        hook(path);
}

// Runs the write hook and returns how many of `count` bytes the disk takes.
inline uint32_t beforeWrite(uint32_t count) {
    if (!detail::hooksOn.load())
        return count;
    std::function<void(uint32_t)> hook;
    {
        std::lock_guard<std::mutex> guard(detail::hooksLock);
        hook = detail::hooks().beforeWrite;
    }
    if (hook)
        hook(count);
    std::lock_guard<std::mutex> guard(detail::hooksLock);
    int64_t& budget = detail::hooks().writeBudget;
    if (budget < 0)
        return count;
    const uint32_t taken = budget < count ? static_cast<uint32_t>(budget) : count;
    budget -= taken;
    return taken;
}

inline std::optional<LocalTime> fixedTime() {
    if (!detail::hooksOn.load())
        return std::nullopt;
    std::lock_guard<std::mutex> guard(detail::hooksLock);
    return detail::hooks().fixedTime;
}

}  // namespace platform::testing
