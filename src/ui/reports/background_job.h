#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

// Long work (a report over a large database, a spreadsheet being written) runs on a worker
// thread so that the window keeps answering: its progress is polled on the event loop and its
// end is delivered there. `work` must touch nothing of the window; it reports progress through
// the counter it gets (0-100).
namespace background_job {

struct Handle {
  std::atomic<int> percent{0};
  std::atomic<bool> running{true};
};

std::shared_ptr<Handle> start(QObject* owner, std::function<void(std::atomic<int>& percent)> work,
                              std::function<void(int percent)> progress, std::function<void()> finished);

}  // namespace background_job
