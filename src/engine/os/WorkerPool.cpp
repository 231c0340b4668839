/*
 * Runs queued jobs on two separate sets of threads, one per lane, with a single mutex guarding
 * both queues and their counters. Run appends a job and starts a thread when too few are idle;
 * ThreadLoop takes jobs from the front and lets go of the mutex while one runs. m_wake tells
 * threads that there is work or a reason to leave, and m_idle tells WaitIdle to look at the
 * counters again.
 */
#include "engine/os/WorkerPool.h"

#include <algorithm>

#include "engine/base/Fault.h"

namespace Engine {

WorkerPool::WorkerPool(int workerThreads, int ioThreads) {
    SetLimits(workerThreads, ioThreads);
}

WorkerPool::~WorkerPool() {
    Stop();
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool;
    return pool;
}

void WorkerPool::SetLimits(int workerThreads, int ioThreads) {
    std::lock_guard guard(m_lock);
    m_worker.limit = std::max(1, workerThreads);
    m_io.limit = std::max(1, ioThreads);
    if (!m_stopped) {
        SpawnForQueuedJobs(m_worker);
        SpawnForQueuedJobs(m_io);
    }
    m_wake.notify_all();
}

int WorkerPool::Limit(Lane lane) const {
    std::lock_guard guard(m_lock);
    return QueueOf(lane).limit;
}

bool WorkerPool::Run(Job job, Lane lane) {
    std::lock_guard guard(m_lock);
    if (m_stopped) {
        return false;
    }
    Queue& queue = QueueOf(lane);
    ReapFinished(queue);
    queue.jobs.push_back(std::move(job));
    SpawnForQueuedJobs(queue);
    // Both lanes wait on this one condition. Waking a single thread could pick one of the other
    // lane, which would go back to sleep and leave the job waiting.
    m_wake.notify_all();
    return true;
}

void WorkerPool::SpawnForQueuedJobs(Queue& queue) {
    // Idle threads are running minus busy. With 2 running, 2 busy, 1 job queued and a limit of 4,
    // 0 < 1 starts a thread, then 1 < 1 ends the loop.
    while (queue.running - queue.busy < static_cast<int>(queue.jobs.size()) && queue.running < queue.limit) {
        ++queue.running;
        queue.threads.emplace_back([this, &queue] { ThreadLoop(queue); });
    }
}

void WorkerPool::ThreadLoop(Queue& queue) {
    std::unique_lock guard(m_lock);
    for (;;) {
        m_wake.wait(guard, [&] { return m_stopped || !queue.jobs.empty() || queue.running > queue.limit; });
        if (m_stopped || queue.running > queue.limit) {
            break;
        }
        Job job = std::move(queue.jobs.front());
        queue.jobs.pop_front();
        ++queue.busy;
        std::stop_token token = m_stop.get_token();
        guard.unlock();
        Fault::Guard("worker job", [&] { job(token); });
        // Destroys the job's captures while unlocked, so their destructors may call Run, and
        // before busy drops, so WaitIdle waits for them too.
        job = nullptr;
        guard.lock();
        --queue.busy;
        m_idle.notify_all();
    }
    --queue.running;
    queue.finished.push_back(std::this_thread::get_id());
    m_idle.notify_all();
}

void WorkerPool::ReapFinished(Queue& queue) {
    for (std::thread::id id : queue.finished) {
        auto it = std::find_if(queue.threads.begin(), queue.threads.end(),
                               [id](const std::jthread& thread) { return thread.get_id() == id; });
        if (it != queue.threads.end()) {
            // The id was pushed under the mutex held here, so that thread has already released it
            // and the join cannot deadlock.
            it->join();
            queue.threads.erase(it);
        }
    }
    queue.finished.clear();
}

void WorkerPool::WaitIdle() {
    std::unique_lock guard(m_lock);
    m_idle.wait(guard, [&] {
        return m_worker.jobs.empty() && m_io.jobs.empty() && m_worker.busy == 0 && m_io.busy == 0;
    });
}

void WorkerPool::Stop() {
    std::list<std::jthread> threads;
    {
        std::lock_guard guard(m_lock);
        m_stopped = true;
        m_stop.request_stop();
        m_worker.jobs.clear();
        m_io.jobs.clear();
        // The threads are joined without the mutex, since they need it to leave ThreadLoop. A
        // second Stop finds these lists empty.
        threads.splice(threads.end(), m_worker.threads);
        threads.splice(threads.end(), m_io.threads);
        m_wake.notify_all();
    }
    for (std::jthread& thread : threads) {
        thread.join();
    }
    std::lock_guard guard(m_lock);
    m_worker.finished.clear();
    m_io.finished.clear();
}

bool WorkerPool::Stopped() const {
    std::lock_guard guard(m_lock);
    return m_stopped;
}

}  // namespace Engine
