#include "engine/core/RoutineScheduler.h"

#include <utility>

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
    for (Entry& e : entries_) {
        if (e.dead) continue;
        e.owner->first_ = e.owner->last_ = kNone;
        doomed_.push_back(e.handle);
    }
    entries_.clear();
    ended_ = 0;
    DestroyEnded();
}

void RoutineScheduler::Add(Routine routine, RoutineOwner* owner, std::string name) {
    if (routine.done()) return;  // ran to its end without waiting
    Routine::Handle h = routine.Release();
    Arm(h);
    const auto i = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back({h, owner, std::move(name), owner->last_});
    (owner->last_ == kNone ? owner->first_ : entries_[owner->last_].next) = i;
    owner->last_ = i;
}

void RoutineScheduler::Stop(RoutineOwner* owner, std::string_view name) {
    for (std::uint32_t i = owner->first_; i != kNone;) {
        const std::uint32_t next = entries_[i].next;  // unlinking `i` leaves its successor in place
        if (name.empty() || entries_[i].name == name) End(i);
        i = next;
    }
    if (resuming_) return;  // the pass destroys and sweeps them when it is done
    DestroyEnded();
    if (ended_ * 2 > entries_.size()) Compact();
}

void RoutineScheduler::End(std::uint32_t i) {
    Entry& e = entries_[i];
    if (e.dead) return;
    e.dead = true;
    ++ended_;
    doomed_.push_back(std::exchange(e.handle, {}));
    (e.prev == kNone ? e.owner->first_ : entries_[e.prev].next) = e.next;
    (e.next == kNone ? e.owner->last_ : entries_[e.next].prev) = e.prev;
}

void RoutineScheduler::DestroyEnded() {
    if (destroying_) return;  // called from a frame being destroyed: the loop below takes them
    destroying_ = true;
    while (!doomed_.empty()) {
        const Routine::Handle h = doomed_.back();
        doomed_.pop_back();
        h.destroy();
    }
    destroying_ = false;
}

std::size_t RoutineScheduler::Count() const {
    return entries_.size() - ended_;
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
    for (std::uint32_t i = 0; i < count; ++i) {
        if (entries_[i].dead) continue;
        const Routine::Handle h = entries_[i].handle;
        if (Advance(h, fixedPhase)) {
            if (h.promise().failed) Report(entries_[i]);
            End(i);  // no-op when it stopped itself on its way out
        }
    }
    resuming_ = false;
    DestroyEnded();
    if (ended_ > 0) Compact();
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
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].dead) continue;
        // Never move an entry onto itself: a self-moved name is left empty, and the routine
        // could no longer be stopped by its name.
        if (kept != i) {
            Entry& e = entries_[kept] = std::move(entries_[i]);
            // The predecessor has already moved (and told us); the successor has not yet.
            (e.prev == kNone ? e.owner->first_ : entries_[e.prev].next) = kept;
            (e.next == kNone ? e.owner->last_ : entries_[e.next].prev) = kept;
        }
        ++kept;
    }
    entries_.erase(entries_.begin() + kept, entries_.end());
    ended_ = 0;
}

}  // namespace engine
