#pragma once
// Keeps the running routines of one world and resumes them when their waits are over.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Log;

/// What routines belong to (a component): the scheduler keeps the owner's count of running
/// routines, so stopping those of an owner that has none costs nothing.
class RoutineOwner {
    friend class RoutineScheduler;
    int routineCount_ = 0;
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
    struct Entry {
        Routine::Handle handle;
        RoutineOwner* owner;
        std::string name;
        bool dead = false;
    };
    /// Notes the time of a fresh wait of `h` and of the routines it waits for.
    void Arm(Routine::Handle h) const;
    bool Ready(const Routine::promise_type& p, bool fixedPhase) const;
    /// Resumes `h` (or the child it waits for) if its wait is over; true when `h` has finished.
    bool Advance(Routine::Handle h, bool fixedPhase);
    void Report(const Entry& e) const;
    void Resume(bool fixedPhase);
    void Compact();

    const Time& time_;
    Log& log_;
    std::vector<Entry> entries_;
    bool resuming_ = false;
};

}  // namespace engine
