// Spare picture planes kept between the frames of a run, so that the next
// frame of the same size is decoded into memory already touched instead of a
// fresh block whose every page faults in on first write. Shared by the
// threads that decode ahead.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/base/types.h"

class PlaneStock {
 public:
  // Holds at most `capacity` spares; a spare put beyond that is freed, the
  // oldest first.
  explicit PlaneStock(std::size_t capacity) : capacity_(capacity) {}
  PlaneStock(const PlaneStock&) = delete;
  PlaneStock& operator=(const PlaneStock&) = delete;

  // A spare of exactly `bytes`, or null. A miss frees the oldest spare of
  // another size, so that a change of size replaces spares rather than adds.
  std::unique_ptr<BYTE[]> Take(std::size_t bytes);
  // Keeps `plane`, a block of exactly `bytes`, for a later Take. Its bytes are
  // whatever it held: whoever takes it writes every byte it will use.
  void Put(std::unique_ptr<BYTE[]> plane, std::size_t bytes);
  std::size_t Count() const;

 private:
  struct Spare {
    std::unique_ptr<BYTE[]> plane;
    std::size_t bytes = 0;
  };
  mutable std::mutex mutex_;
  std::deque<Spare> spares_;
  std::size_t capacity_;
};
