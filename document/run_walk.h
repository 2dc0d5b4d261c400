// The skeleton that every composite and batch run of the document follows:
// the panes disabled, the output list emptied, the output folder made, the
// walk over the marked files (the queue drained, the pause, the stop test,
// the row selected, the file loaded), results written and listed, and the
// end message with the output folder opened.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image/plane_stock.h"
#include "image/zn_image.h"

class CTessalyDoc;

// The memory the walk's files decoded ahead may hold together, each counted
// from its headers as its DIB and its plane; the file in turn is loaded
// whatever its size. 1 GiB unless set; returns the previous budget.
std::uint64_t SetDecodeAheadBudget(std::uint64_t bytes);

// Enables or disables both preview panes (right first, then left).
void EnablePanes(BOOL enable);

// True when `folderName` under the source folder is the source folder itself
// (through a link): results written there with an empty prefix could
// overwrite the photographs.
bool OutputFolderIsSourceFolder(const std::string& sourceFolder, const std::string& folderName);
// What a command shows when it refuses such an output folder.
extern const char* const kSameFolderMessage;
// Shows kSameFolderMessage and returns true when the output folder is the
// source folder and no prefix keeps the results apart from the photographs.
bool RefuseSourceFolderWithoutPrefix(const CTessalyDoc& doc, const std::string& folderName,
                                     const std::string& prefix);

// The busy protocol around a worker: `busy` set, the processing dialog shown,
// the run lists emptied, the worker run; after a stop (the worker returned 0)
// "処理を中止しました。" and the panes enabled; then the run ended.
void RunUnderBusyProtocol(CTessalyDoc& doc, const std::function<int()>& worker);

class RunWalk {
 public:
  RunWalk(CTessalyDoc& doc, const std::string& folderName, const std::string& prefix);

  // Panes disabled, output list emptied, output folder made, one address per
  // listed file in `outputUrls`. False when the folder cannot be made: that
  // has been reported once, the panes are enabled again and nothing is written.
  bool Begin();
  // Empties the output list and `outputPaths`.
  void ResetOutput();

  // Called for every marked file in its turn, before its pause.
  using Visit = std::function<void(int index)>;
  // Gets every file that could be read (and may keep the image); false ends
  // the walk. An image it does not keep is freed, unless given back.
  using Process = std::function<bool(std::unique_ptr<CZnImage>& image, int index)>;

  // Visits the marked files of `order`. False when the run was stopped (busy
  // cleared) or `process` ended it. A file that cannot be read is skipped.
  //
  // The next files are decoded on other threads while the current one is
  // processed and the pause runs: marks cannot change during a run (the lists
  // ignore the user while it is busy), and each file is still taken in its
  // turn, after its pause and stop test, so what is shown and written is the
  // same as loading it then. Decoding ahead is held to a memory budget (see
  // SetDecodeAheadBudget): a file further ahead waits for its decode while it
  // would take the files held ahead past it.
  //
  // The files are decoded into the picture planes given back (GiveBack) when
  // one has the file's size, so a run over photographs of one size decodes
  // into memory already touched rather than a fresh block every time.
  bool Walk(const std::vector<int>& order, const Process& process, const Visit& visit = nullptr);
  // Keeps the picture plane of a loaded image, merged in place or not, for a
  // later file of its size (see CZnImage::GivePixelsTo); the image goes.
  void GiveBack(std::unique_ptr<CZnImage> image);

  // Writes `result` as a JPEG of `quality` named `name` in the output folder,
  // and lists it when it was written; a failure is remembered for the end
  // message. True when written.
  bool WriteResult(CZnImage& result, const std::string& name, int quality = 100);
  // Writes without listing (a contact sheet); a failure is remembered.
  bool SaveImage(CZnImage& image, const std::string& name, int quality);
  // True when a file of this name in the output folder would replace one of
  // the listed photographs (the output folder is the source folder): such a
  // result is never written.
  bool WouldReplaceSource(const std::string& name) const;
  // Lists a file the command wrote itself (a page, a sheet).
  void ListWritten(const std::string& name);
  // Remembers a result that could not be written.
  void RecordFailure(const std::string& name) { failed_.push_back(name); }
  void ForgetFailures() { failed_.clear(); }
  const std::vector<std::string>& Failures() const { return failed_; }

  // The end message (with the results that could not be written, if any),
  // the panes enabled, and `openTarget` opened with the shell when not empty.
  void End(const std::string& message, const std::string& openTarget);

  const std::string& OutputFolder() const;
  const std::string& Prefix() const { return prefix_; }

 private:
  CTessalyDoc& doc_;
  std::string folderName_;
  std::string prefix_;
  std::vector<std::string> failed_;
  bool outputIsSource_ = false;
  PlaneStock spares_;
};
