#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Runs a job on a thread of its own each time it is asked to, one run at a time. Requests made
// while a run waits to start fold into it: the run that starts next sees everything requested so
// far, so there is no point in queueing more.
class CoalescingWorker {
public:
    explicit CoalescingWorker(std::function<void()> work);
    // Waits for a run in progress; a run that has not started is dropped.
    ~CoalescingWorker();

    CoalescingWorker(const CoalescingWorker&) = delete;
    CoalescingWorker& operator=(const CoalescingWorker&) = delete;

    void request();

private:
    void serve();

    std::function<void()> job;
    std::mutex mutex;
    std::condition_variable wake;
    bool requested = false;
    bool stopping = false;
    std::thread thread;
};
