#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <stop_token>
#include <thread>

namespace Engine {

/// Threads for work that must not block the frame: file copies, downloads,
/// extraction. Two lanes with their own limits: worker jobs (computation) and
/// I/O jobs (waiting on files and sockets).
///
/// Threads start on demand up to the limit of their lane; lowering a limit
/// lets surplus threads end after their current job. A job gets a stop token
/// and should return soon once it is asked to stop. `Stop` (also run by the
/// destructor) asks every running job to stop, drops the queued ones and joins
/// every thread, so quitting in the middle of any job ends cleanly. Jobs run on
/// their own thread: a result reaches the main thread only through what the
/// job hands on (the run loop). All operations are safe from any thread but a
/// job's own thread may not call Stop or WaitIdle.
class WorkerPool {
public:
    using Job = std::function<void(std::stop_token)>;
    enum class Lane { Worker, Io };

    static constexpr int kStartWorkerThreads = 4;
    static constexpr int kStartIoThreads = 4;

    WorkerPool(int workerThreads = kStartWorkerThreads, int ioThreads = kStartIoThreads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// The pool of the process, stopped when the process exits.
    static WorkerPool& Shared();

    /// At least one thread per lane.
    void SetLimits(int workerThreads, int ioThreads);
    int Limit(Lane lane) const;

    /// Queues a job; false (and the job dropped) once the pool has stopped.
    bool Run(Job job, Lane lane = Lane::Worker);
    bool RunIo(Job job) { return Run(std::move(job), Lane::Io); }

    /// Blocks until no job is queued or running.
    void WaitIdle();
    void Stop();
    bool Stopped() const;

private:
    struct Queue {
        std::deque<Job> jobs;
        std::list<std::jthread> threads;
        std::list<std::thread::id> finished;
        int limit = 1;
        int running = 0;  ///< threads alive
        int busy = 0;     ///< threads inside a job
    };

    Queue& QueueOf(Lane lane) { return lane == Lane::Worker ? m_worker : m_io; }
    const Queue& QueueOf(Lane lane) const { return lane == Lane::Worker ? m_worker : m_io; }
    void ThreadLoop(Queue& queue);
    void ReapFinished(Queue& queue);
    void SpawnForQueuedJobs(Queue& queue);

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::stop_source m_stop;
    bool m_stopped = false;
    Queue m_worker;
    Queue m_io;
};

}  // namespace Engine
