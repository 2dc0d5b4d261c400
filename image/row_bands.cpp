#include "image/row_bands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace lumareth::image {

namespace {
// At most this many bands, whatever the machine.
constexpr unsigned kMaxBands = 16;
// Below RowBandLimits::minPixels (by default 2^18) pixels the threads cost
// more than they save.
std::atomic<int> g_threads{0};
std::atomic<std::size_t> g_minPixels{RowBandLimits{}.minPixels};
std::atomic<bool> g_wideVectors{true};

// The threads that run the bands, made as they are first needed and then
// kept, waiting for work: starting a thread for every band of every call
// cost milliseconds on a busy machine, as much as a whole pass of a simple
// map over a photograph. Several calls may run at once (from several
// threads, or a band that cuts its own work into bands): each caller takes
// bands of its own call too, so a call always ends even when every kept
// thread is busy with another.
class BandThreads {
 public:
  // Never destroyed: its threads wait until the program ends.
  static BandThreads& Get() {
    static BandThreads* threads = new BandThreads;
    return *threads;
  }

  // Calls work(i) for i = 0 .. count − 1, work(0) on the calling thread, and
  // returns when all have ended. What a call throws is thrown again here
  // once every call has ended (work(0)'s own, else the first of the
  // others').
  void Run(int count, const std::function<void(int)>& work) {
    Job job{&work, count, std::vector<std::exception_ptr>(static_cast<std::size_t>(count))};
    if (count > 1) {
      std::lock_guard<std::mutex> lock(mutex_);
      while (threads_ < std::min(count - 1, static_cast<int>(kMaxBands) - 1)) {
        std::thread(&BandThreads::Serve, this).detach();
        ++threads_;
      }
      queue_.push_back(&job);
    }
    wake_.notify_all();
    std::unique_lock<std::mutex> lock(mutex_);
    RunOne(job, 0, lock);
    for (int i; (i = Take(job)) >= 0;) RunOne(job, i, lock);
    finished_.wait(lock, [&job] { return job.unfinished == 0; });
    lock.unlock();
    for (const std::exception_ptr& failure : job.failures)
      if (failure) std::rethrow_exception(failure);
  }

 private:
  struct Job {
    const std::function<void(int)>* work;
    int count;
    std::vector<std::exception_ptr> failures;
    int next = 1;  // 0 is the caller's
    int unfinished = count;
  };

  // The next index of the job, or −1; the job leaves the queue with its
  // last index. Under the lock.
  int Take(Job& job) {
    if (job.next >= job.count) return -1;
    const int i = job.next++;
    if (job.next == job.count) queue_.erase(std::find(queue_.begin(), queue_.end(), &job));
    return i;
  }

  // Runs index i of the job outside the lock.
  void RunOne(Job& job, int i, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    try {
      (*job.work)(i);
    } catch (...) {
      job.failures[static_cast<std::size_t>(i)] = std::current_exception();
    }
    lock.lock();
    if (--job.unfinished == 0) finished_.notify_all();
  }

  void Serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return !queue_.empty(); });
      Job& job = *queue_.front();
      RunOne(job, Take(job), lock);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<Job*> queue_;
  int threads_ = 0;
};
}  // namespace

bool SetWideVectorsAllowed(bool allowed) { return g_wideVectors.exchange(allowed); }

bool UseAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool present = __builtin_cpu_supports("avx2");
  return present && g_wideVectors.load();
#else
  return false;
#endif
}

RowBandLimits SetRowBandLimits(RowBandLimits limits) {
  return {g_threads.exchange(std::max(0, limits.threads)), g_minPixels.exchange(limits.minPixels)};
}

void ForEachRowBand(int rows, std::size_t pixelsPerRow, const std::function<void(int, int)>& band) {
  if (rows <= 0) return;
  const int limit = g_threads.load();
  const unsigned cores = limit > 0 ? static_cast<unsigned>(limit) : std::max(1u, std::thread::hardware_concurrency());
  const std::size_t pixels = static_cast<std::size_t>(rows) * pixelsPerRow;
  const int bands = static_cast<int>(std::min<std::size_t>({cores, static_cast<std::size_t>(rows), kMaxBands}));
  if (bands <= 1 || pixels < g_minPixels.load()) {
    band(0, rows);
    return;
  }
  auto bound = [rows, bands](int i) { return static_cast<int>(static_cast<long long>(rows) * i / bands); };
  BandThreads::Get().Run(bands, [&band, &bound](int i) { band(bound(i), bound(i + 1)); });
}

}  // namespace lumareth::image
