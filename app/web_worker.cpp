/*
 * Runs one job at a time on its own thread, with running_ telling whether it is at work and stop_
 * asking it to end.
 */
#include "app/web_worker.h"

#include <system_error>
#include <utility>

bool WebWorker::Start(Job job) {
    if (IsRunning()) return false;
    // Assigning to a std::thread that is still joinable terminates the program.
    Reap();
    stop_.store(false);
    running_.store(true, std::memory_order_release);
    try {
        thread_ = std::thread([this, job = std::move(job)] {
            job(stop_);
            running_.store(false, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        running_.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

void WebWorker::Reap() {
    if (!IsRunning() && thread_.joinable()) thread_.join();
}

void WebWorker::Wait() {
    if (thread_.joinable()) thread_.join();
}

void WebWorker::Stop() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
    stop_.store(false);
}
