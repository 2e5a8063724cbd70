#pragma once

#include <atomic>
#include <functional>
#include <thread>

// One background job of the web at a time, with its stop flag. The running state is set before the
// thread starts and cleared by the job's thread after its last result, so the main thread never
// sees a finished job as running or a starting one as idle. Stop sets the flag and joins; the
// destructor stops, so no thread outlives the program's globals.
class WebWorker {
public:
    using Job = std::function<void(const std::atomic<bool>& stop)>;

    WebWorker() = default;
    ~WebWorker() { Stop(); }
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

    // False (and nothing started) while a job runs or when no thread can be made.
    bool Start(Job job);
    bool IsRunning() const { return running_.load(std::memory_order_acquire); }
    // Joins a job that has ended; nothing while one runs.
    void Reap();
    // Waits for a running job to end by itself (it is not asked to stop), for a caller that needs
    // its result before it goes on.
    void Wait();
    // Asks a running job to stop and waits for it (a download ends within one poll).
    void Stop();

private:
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stop_{false};
};
