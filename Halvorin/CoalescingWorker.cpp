#include "CoalescingWorker.h"

#include <utility>

CoalescingWorker::CoalescingWorker(std::function<void()> work)
    : job(std::move(work)), thread([this] { serve(); }) {}

CoalescingWorker::~CoalescingWorker() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
}

void CoalescingWorker::request() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        requested = true;
    }
    wake.notify_one();
}

void CoalescingWorker::serve() {
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return requested || stopping; });
        if (stopping) {
            return;
        }
        requested = false;
        lock.unlock();
        job();
        lock.lock();
    }
}
