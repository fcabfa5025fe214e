#pragma once
// Keeps the running routines of one world and resumes them when their waits are over.
//
// Routines resume in the order they were started. Stopping one costs only the walk over its
// owner's routines: it is marked and unlinked at once, and its slot is reclaimed by one sweep
// after the resume pass (or once half the slots are stopped), so removing many objects in one
// frame stays linear. A routine stopped while routines are resuming (perhaps the running one)
// is destroyed after the pass; one stopped outside a pass is destroyed at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Log;

/// What routines belong to (a component): the scheduler chains the owner's running routines,
/// so stopping them walks only those (and costs nothing for an owner that has none).
class RoutineOwner {
    friend class RoutineScheduler;
    static constexpr std::uint32_t kNone = UINT32_MAX;
    std::uint32_t first_ = kNone;
    std::uint32_t last_ = kNone;
};

class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes over a routine that has run to its first wait. A finished routine is dropped.
    void Add(Routine routine, RoutineOwner* owner, std::string name);
    /// Ends the routines of `owner` with this name (all of them when `name` is empty).
    void Stop(RoutineOwner* owner, std::string_view name);

    /// Resumes the routines whose frame or time waits are over (after Update).
    void ResumeFrame();
    /// Resumes the routines waiting for a fixed step (after each fixed step).
    void ResumeFixedStep();

    std::size_t Count() const;
    /// Ends every routine (the world is going away).
    void Clear();

private:
    static constexpr std::uint32_t kNone = RoutineOwner::kNone;
    struct Entry {
        Routine::Handle handle;  // empty once destroyed
        RoutineOwner* owner;     // never read once dead: the owner may be gone
        std::string name;
        std::uint32_t prev = kNone;  // the owner's chain of running routines, in start order
        std::uint32_t next = kNone;
        bool dead = false;
    };
    /// Notes the time of a fresh wait of `h` and of the routines it waits for.
    void Arm(Routine::Handle h) const;
    bool Ready(const Routine::promise_type& p, bool fixedPhase) const;
    /// Resumes `h` (or the child it waits for) if its wait is over; true when `h` has finished.
    bool Advance(Routine::Handle h, bool fixedPhase);
    void Report(const Entry& e) const;
    void Resume(bool fixedPhase);
    /// Marks entry `i` ended, unlinks it from its owner's chain and queues its routine for
    /// destruction (once).
    void End(std::uint32_t i);
    /// Destroys the queued routines; a routine's frame may stop others as it goes.
    void DestroyEnded();
    /// Drops the ended entries, keeping the order of the others.
    void Compact();

    const Time& time_;
    Log& log_;
    std::vector<Entry> entries_;
    std::size_t ended_ = 0;                // entries marked dead and not yet swept
    std::vector<Routine::Handle> doomed_;  // ended routines not yet destroyed
    bool resuming_ = false;
    bool destroying_ = false;
};

}  // namespace engine
