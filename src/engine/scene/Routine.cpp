/*
 * Each await_suspend here only records in the coroutine's promise what it waits for; control then
 * returns to whoever resumed it. A Routine owns its frame until Release.
 */
#include "engine/scene/Routine.h"

#include "engine/scene/Time.h"

namespace Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    // Self-move would otherwise destroy the frame and keep its dangling handle.
    if (this != &other) {
        if (m_handle) {
            m_handle.destroy();
        }
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) {
        m_handle.destroy();
    }
}

// Release empties this Routine, so its destructor leaves the child's frame alone.
void Routine::await_suspend(Handle parent) noexcept {
    // The parent owns the child from now on and drives it through the scheduler.
    Handle child = Release();
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = child;
    child.promise().parent = parent;
}

void NextFrame::await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait = Routine::WaitKind::NextFrame;
}

void Seconds::await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait = Routine::WaitKind::GameSeconds;
    // The deadline is absolute: Seconds(2) awaited at game time 10 stores 12.
    handle.promise().until = Time::GameTime() + seconds;
}

void RealSeconds::await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait = Routine::WaitKind::RealSeconds;
    handle.promise().until = Time::UnscaledTime() + seconds;
}

void Until::await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait = Routine::WaitKind::Until;
    // The promise takes over the function Until's constructor allocated; Until never deletes it.
    handle.promise().condition.reset(m_condition);
}

void EndOfFrame::await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait = Routine::WaitKind::EndOfFrame;
}

}  // namespace Engine
