// A file replaced whole or not at all. The new content goes to a fresh
// temporary file in the target's folder (created exclusively, never through
// a link, with the given mode less the umask), and is renamed over the
// target only once it is complete; destroying it uncommitted removes the
// temporary file. A reader therefore sees the old content or the new, never
// a half-written file, and a failed write leaves the old file as it was.
//
// Only a regular file, a link (which is replaced, not its target) or a new
// name is replaced: a folder, a pipe or a device under the name is refused.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

class AtomicFile {
 public:
  // Which step failed.
  enum class Step { none, create, write, replace };

  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file beside `target`. False (Step::create) when the
  // target is not a file that may be replaced or the folder refuses it.
  bool Open(const std::string& target, mode_t mode = 0666);
  // The temporary file's descriptor while open, -1 otherwise.
  int Descriptor() const { return fd_; }
  // Writes every byte or fails (Step::write).
  bool Write(std::string_view bytes);
  // Closes the file and renames it over the target. `durable`: the content
  // is flushed to the disk before the rename and the rename after it. When
  // `written` is given it receives the new file's status. False (the
  // temporary file removed) when any step fails.
  bool Commit(bool durable, struct stat* written = nullptr);
  // Removes the temporary file; the target stays as it was.
  void Abort();

  Step FailedStep() const { return step_; }
  int ErrorNumber() const { return errno_; }  // errno of the failed step

 private:
  bool Fail(Step step, int error);

  std::string target_;
  std::string temp_;
  int fd_ = -1;
  Step step_ = Step::none;
  int errno_ = 0;
};

// The whole of `bytes` as the new content of `path`, durably. False with the
// reason (strerror) in `error`.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t mode,
                         std::string& error);
