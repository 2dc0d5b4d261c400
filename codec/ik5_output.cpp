// The output file of every saver: written through the program's atomic file,
// so a failed save never leaves a partial picture under the name asked for.
// The stream writes to a duplicate of the temporary file's descriptor.
#include <unistd.h>

#include <cstdio>

#include "codec/ik5_internal.h"

namespace ik5 {

OutputFile::~OutputFile() { Abort(); }

bool OutputFile::Open(const char* path) {
  Abort();
  if (!path || !*path || !file_.Open(path)) return false;
  const int copy = ::dup(file_.Descriptor());
  stream_ = copy >= 0 ? ::fdopen(copy, "wb") : nullptr;
  if (!stream_) {
    if (copy >= 0) ::close(copy);
    file_.Abort();
    return false;
  }
  return true;
}

int OutputFile::Descriptor() const { return stream_ ? ::fileno(stream_) : -1; }

bool OutputFile::Commit() {
  if (!stream_) return false;
  const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!flushed || !closed) {
    file_.Abort();
    return false;
  }
  // Pictures are many and replaceable: not flushed to the disk one by one.
  return file_.Commit(false);
}

void OutputFile::Abort() {
  if (stream_) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  file_.Abort();
}

}  // namespace ik5
