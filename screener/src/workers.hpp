// The engine's worker pool: a batch of independent tasks shared out over a few threads started for
// it (the caller's thread is one of them). Used by the scan's check and replay and by the parallel
// reading of a scan's data.
#pragma once

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace quorva::screener {

// The processors this thread may run on (its affinity mask), at least 1, so that a process
// confined to fewer processors starts no more workers than it can run at once.
[[nodiscard]] inline unsigned processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

// Workers for `tasks` tasks: one per processor, no more than there are tasks, at least one.
[[nodiscard]] inline unsigned pool_size(std::size_t tasks) {
  return static_cast<unsigned>(
      std::min<std::size_t>(processors(), std::max<std::size_t>(tasks, 1)));
}

// Runs task(i) for every i < n on `workers` threads (the caller's thread is one of them). Each
// index is taken by exactly one thread; the first exception is rethrown on the caller's thread,
// and once one is thrown no further index is started.
template <class Task>
void parallel_for(std::size_t n, unsigned workers, Task&& task) {
  if (workers <= 1 || n <= 1) {
    for (std::size_t i = 0; i < n; ++i) task(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::atomic<bool> failed{false};
  auto run = [&] {
    try {
      for (std::size_t i = next++; i < n && !failed.load(std::memory_order_relaxed); i = next++) {
        task(i);
      }
    } catch (...) {
      if (!failed.exchange(true)) failure = std::current_exception();
    }
  };
  // A worker that cannot be started (a thread or memory limit) is simply missing: the indices
  // are shared out among the workers that did start and the caller's thread.
  std::vector<std::thread> threads;
  try {
    threads.reserve(workers - 1);
    for (unsigned w = 1; w < workers; ++w) threads.emplace_back(run);
  } catch (...) {
  }
  run();
  for (std::thread& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quorva::screener
