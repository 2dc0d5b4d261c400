/*
 * Keeps spare planes in a mutex-guarded deque, matched by exact byte size; evictions always take
 * the front, the oldest spare.
 */
#include "image/plane_stock.h"

#include <utility>

std::unique_ptr<BYTE[]> PlaneStock::Take(std::size_t bytes) {
  std::unique_ptr<BYTE[]> dropped;  // freed outside the lock
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = spares_.begin(); it != spares_.end(); ++it) {
    if (it->bytes == bytes) {
      std::unique_ptr<BYTE[]> plane = std::move(it->plane);
      spares_.erase(it);
      return plane;
    }
  }
  // A miss evicts one spare of another size; `dropped` was declared before the lock, so it is
  // freed after the lock is released.
  if (!spares_.empty()) {
    dropped = std::move(spares_.front().plane);
    spares_.pop_front();
  }
  return nullptr;
}

void PlaneStock::Put(std::unique_ptr<BYTE[]> plane, std::size_t bytes) {
  if (!plane) return;
  std::unique_ptr<BYTE[]> dropped;
  std::lock_guard<std::mutex> lock(mutex_);
  if (capacity_ == 0) return;  // `plane` is freed on return
  // At capacity the oldest spare is evicted before the new one joins the back.
  if (spares_.size() >= capacity_) {
    dropped = std::move(spares_.front().plane);
    spares_.pop_front();
  }
  spares_.push_back({std::move(plane), bytes});
}

std::size_t PlaneStock::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return spares_.size();
}
