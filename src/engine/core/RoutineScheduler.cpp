#include "engine/core/RoutineScheduler.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
// Waits compare accumulated frame times; the tolerance keeps 30 frames of 1/60 s equal to 0.5 s.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (Entry& e : entries_) e.handle.destroy();
    entries_.clear();
}

void RoutineScheduler::Add(Routine routine, RoutineOwner* owner, std::string name) {
    if (routine.done()) return;  // ran to its end without waiting
    Routine::Handle h = routine.Release();
    Arm(h);
    entries_.push_back({h, owner, std::move(name)});
    ++owner->routineCount_;
}

void RoutineScheduler::Stop(RoutineOwner* owner, std::string_view name) {
    if (owner->routineCount_ == 0) return;
    for (Entry& e : entries_)
        if (e.owner == owner && !e.dead && (name.empty() || e.name == name)) e.dead = true;
    if (!resuming_) Compact();
}

std::size_t RoutineScheduler::Count() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += e.dead ? 0 : 1;
    return n;
}

void RoutineScheduler::Arm(Routine::Handle h) const {
    for (; h && !h.done(); h = h.promise().child) {
        Routine::promise_type& p = h.promise();
        if (p.armed) continue;
        p.armed = true;
        p.frame = time_.frameCount;
        p.fixedStep = time_.fixedStepCount;
        if (p.wait == WaitKind::GameSeconds) p.wake = time_.time + p.seconds;
        if (p.wait == WaitKind::RealSeconds) p.wake = time_.unscaledTime + p.seconds;
    }
}

bool RoutineScheduler::Ready(const Routine::promise_type& p, bool fixedPhase) const {
    switch (p.wait) {
        case WaitKind::FixedStep:
            return fixedPhase && time_.fixedStepCount > p.fixedStep;
        case WaitKind::Frame:
            return !fixedPhase && time_.frameCount > p.frame;
        case WaitKind::GameSeconds:
            return !fixedPhase && time_.frameCount > p.frame && time_.time + kTimeTolerance >= p.wake;
        case WaitKind::RealSeconds:
            return !fixedPhase && time_.frameCount > p.frame && time_.unscaledTime + kTimeTolerance >= p.wake;
        case WaitKind::None:
        case WaitKind::Routine:
            return false;
    }
    return false;
}

bool RoutineScheduler::Advance(Routine::Handle h, bool fixedPhase) {
    Routine::promise_type& p = h.promise();
    if (p.wait == WaitKind::Routine) {
        if (p.child && !p.child.done() && !Advance(p.child, fixedPhase)) return false;
        if (p.child) {
            p.child.destroy();
            p.child = {};
        }
    } else if (!Ready(p, fixedPhase)) {
        return false;
    }
    p.wait = WaitKind::None;
    h.resume();
    if (h.done()) return true;
    Arm(h);
    return false;
}

void RoutineScheduler::Resume(bool fixedPhase) {
    resuming_ = true;
    // Routines started while resuming are appended and wait at least until the next pass.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].dead) continue;
        const Routine::Handle h = entries_[i].handle;
        if (Advance(h, fixedPhase)) {
            if (h.promise().failed) Report(entries_[i]);
            entries_[i].dead = true;
        }
    }
    resuming_ = false;
    Compact();
}

void RoutineScheduler::ResumeFrame() {
    Resume(false);
}
void RoutineScheduler::ResumeFixedStep() {
    Resume(true);
}

void RoutineScheduler::Report(const Entry& e) const {
    log_.Error("routine " + (e.name.empty() ? std::string("(unnamed)") : e.name) + " ended with an exception");
}

void RoutineScheduler::Compact() {
    std::size_t kept = 0;
    for (Entry& e : entries_) {
        if (e.dead) {
            e.handle.destroy();
            --e.owner->routineCount_;
        } else {
            // Never move an entry onto itself: a self-moved name is left empty, and the routine
            // could no longer be stopped by its name.
            if (&entries_[kept] != &e) entries_[kept] = std::move(e);
            ++kept;
        }
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
}

}  // namespace engine
