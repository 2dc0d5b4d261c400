/*
 * Carries out the shared steps of a run over the document's marked source files. Begin makes the
 * output folder and fills outputUrls. Walk takes each marked file in order and hands its decoded
 * image to the caller's Process. WriteResult and SaveImage write JPEGs into the output folder and
 * collect failures, and End reports them and enables the panes again. Walk decodes up to
 * kDecodeAhead files on other threads, within a byte budget that SetDecodeAheadBudget may change
 * at any moment, and decodes into planes kept by GiveBack. Begin must come first: it sets
 * outputFolder and outputIsSource_, which every write relies on.
 */
#include "document/run_walk.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <future>
#include <optional>
#include <system_error>

#include "app/main_frame.h"
#include "app/resize_panes.h"
#include "codec/ik5.h"
#include "document/tessaly_doc.h"
#include "platform/base/message_pump.h"
#include "platform/base/pause.h"
#include "platform/base/services.h"

namespace {

// Files decoded ahead of the one merged. Two keep a run of large frames at
// four planes (two decoding, the running result and the merge under way)
// and are enough to keep the decoders ahead of the merges.
constexpr std::size_t kDecodeAhead = 2;

// Read afresh at each launch, so a new budget set during a run applies to the next file launched;
// 1 << 30 is 1,073,741,824 bytes.
std::atomic<std::uint64_t> g_decodeAheadBudget{std::uint64_t{1} << 30};

// What a load of the file holds at its peak, from its headers: the DIB and
// the plane (counted as 24 bits each). Zero when the headers do not read:
// such a file fails before it allocates.
std::uint64_t LoadCost(const std::string& path) {
  int width = 0, height = 0;
  if (!Ik5ReadImageSize(path.c_str(), width, height)) return 0;
  // Widened to 64 bits before multiplying so large frames cannot overflow; if StrideOf gave 12000
  // bytes a row, a 3000-row file would cost 2 * 12000 * 3000 = 72,000,000 bytes.
  return 2 * static_cast<std::uint64_t>(CZnImage::StrideOf(width)) * static_cast<std::uint64_t>(height);
}

std::optional<std::string> RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  // realpath fails for a path that does not exist, so a missing folder never compares equal to
  // anything.
  if (!realpath(path.c_str(), buffer)) return std::nullopt;
  return std::string(buffer);
}

std::unique_ptr<CZnImage> Load(const std::string& path, PlaneStock& spares) {
  try {
    auto image = std::make_unique<CZnImage>();
    image->LoadFile(path, spares);
    return image;
  } catch (const std::bad_alloc&) {
    return nullptr;  // unreadable for want of memory: skipped like any unreadable file
  }
}

}  // namespace

// exchange returns the old budget in the same atomic step that sets the new one.
std::uint64_t SetDecodeAheadBudget(std::uint64_t bytes) { return g_decodeAheadBudget.exchange(bytes); }

void EnablePanes(BOOL enable) {
  if (g_pRightPane) g_pRightPane->EnableWindow(enable);
  if (g_pLeftPane) g_pLeftPane->EnableWindow(enable);
}

bool OutputFolderIsSourceFolder(const std::string& sourceFolder, const std::string& folderName) {
  const auto out = RealPath(sourceFolder + folderName);
  const auto src = RealPath(sourceFolder);
  return out && src && *out == *src;
}

const char* const kSameFolderMessage =
    "保存先のフォルダーが元の画像のフォルダーと同じです。\r\n"
    "元の画像を上書きしないよう、ファイル名の先頭に付ける文字を指定してください。";

bool RefuseSourceFolderWithoutPrefix(const CTessalyDoc& doc, const std::string& folderName,
                                     const std::string& prefix) {
  // A non-empty prefix always passes, since results then never carry a source file's name.
  if (!prefix.empty() || !OutputFolderIsSourceFolder(doc.sourceFolder, folderName)) return false;
  AfxMessageBox(kSameFolderMessage);
  return true;
}

void RunUnderBusyProtocol(CTessalyDoc& doc, const std::function<int()>& worker) {
  doc.busy = 1;
  if (g_pMainFrame) g_pMainFrame->ShowProcessingDlg();
  doc.ResetRunLists();
  // Panes are enabled here only on a stop; on success the worker is expected to have called End,
  // which enables them.
  if (worker() == 0) {
    AfxMessageBox("処理を中止しました。", MB_OK);
    EnablePanes(TRUE);
  }
  // Runs on both paths, so busy is always cleared however the worker returned.
  doc.EndProcessing();
}

RunWalk::RunWalk(CTessalyDoc& doc, const std::string& folderName, const std::string& prefix)
    : doc_(doc), folderName_(folderName), prefix_(prefix), spares_(kDecodeAhead) {}

void RunWalk::GiveBack(std::unique_ptr<CZnImage> image) {
  // A null image, as a skipped file leaves, is ignored.
  if (image) image->GivePixelsTo(spares_);
}

const std::string& RunWalk::OutputFolder() const { return doc_.outputFolder; }

bool RunWalk::Begin() {
  EnablePanes(FALSE);
  ResetOutput();
  doc_.outputFolder = doc_.sourceFolder + folderName_;
  struct stat st;
  // An existing directory is accepted, but an existing plain file of that name fails with EEXIST
  // and is reported.
  if (mkdir(doc_.outputFolder.c_str(), 0777) != 0 &&
      !(errno == EEXIST && stat(doc_.outputFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
    AfxMessageBox("保存先のフォルダーを作成できません。\r\n" + doc_.outputFolder);
    EnablePanes(TRUE);
    return false;
  }
  // Checked only after the folder exists, because RealPath needs it to resolve.
  outputIsSource_ = OutputFolderIsSourceFolder(doc_.sourceFolder, folderName_);
  // One address per listed file, marked or not.
  for (const std::string& name : doc_.fileNames) doc_.outputUrls.push_back(folderName_ + "/" + prefix_ + name);
  return true;
}

void RunWalk::ResetOutput() {
  if (g_pMainFrame) g_pMainFrame->ResetLeftList();
  doc_.outputPaths.clear();
}

bool RunWalk::Walk(const std::vector<int>& order, const Process& process, const Visit& visit) {
  std::vector<int> visits;
  for (int index : order) {
    // Indices outside the file list or unmarked are dropped before any decode starts, so ahead and
    // visits stay in step.
    if (index < 0 || static_cast<std::size_t>(index) >= doc_.fileNames.size()) continue;
    if (static_cast<std::size_t>(index) >= doc_.marks.size() || doc_.marks[index] == 0) continue;
    visits.push_back(index);
  }
  struct Ahead {
    std::future<std::unique_ptr<CZnImage>> image;
    std::uint64_t cost;
  };
  std::deque<Ahead> ahead;
  std::uint64_t aheadCost = 0;
  std::size_t launched = 0;
  // The cost of visits[launched], once read.
  std::uint64_t nextCost = 0;
  bool nextCostRead = false;
  auto launch = [&] {
    // When ahead is empty the budget test is skipped, so the file in turn is always launched and
    // ahead.front() below always exists.
    while (launched < visits.size() && ahead.size() < kDecodeAhead) {
      const std::string path = doc_.sourceFolder + doc_.fileNames[visits[launched]];
      // A file that waited keeps its cost, so its headers are read only once.
      if (!nextCostRead) {
        nextCost = LoadCost(path);
        nextCostRead = true;
      }
      // The file in turn is always loaded; one further ahead waits while it
      // would take the files held ahead past the budget.
      if (!ahead.empty() && aheadCost + nextCost > g_decodeAheadBudget.load()) break;
      const std::uint64_t cost = nextCost;
      nextCostRead = false;
      ++launched;
      PlaneStock& spares = spares_;
      try {
        ahead.push_back({std::async(std::launch::async, [path, &spares] { return Load(path, spares); }), cost});
      } catch (const std::system_error&) {
        // When no thread can be started, the load is deferred and runs on this thread at get().
        ahead.push_back({std::async(std::launch::deferred, [path, &spares] { return Load(path, spares); }), cost});
      }
      aheadCost += cost;
    }
  };
  for (int index : visits) {
    // Launched before the pause, so the next decodes overlap it and the processing.
    launch();
    if (visit) visit(index);
    DrainMessageQueue();
    // The queue is drained first so a stop command can clear busy; the pause is 100 ms.
    Sleep(100);
    // Returning here destroys the deque; each async future's destructor waits for its decode to
    // finish.
    if (!doc_.busy) return false;
    if (g_pMainFrame) g_pMainFrame->SetRightListCurSel(index);
    // Blocks until this file's decode is done; the futures were launched in visits order, so the
    // front is this index.
    std::unique_ptr<CZnImage> image = ahead.front().image.get();
    aheadCost -= ahead.front().cost;
    ahead.pop_front();
    // An unreadable file yields null or no pixels and is skipped without calling process.
    if (!image || !image->pixels) continue;
    if (!process(image, index)) return false;
  }
  return true;
}

bool RunWalk::WriteResult(CZnImage& result, const std::string& name, int quality) {
  if (!SaveImage(result, name, quality)) return false;
  ListWritten(name);
  return true;
}

bool RunWalk::SaveImage(CZnImage& image, const std::string& name, int quality) {
  // A name that would replace a source photograph is refused and counted as a failure, just like a
  // failed save.
  if (WouldReplaceSource(name) || !image.SaveFile(doc_.outputFolder + "/" + name, kSaveJpeg, quality)) {
    failed_.push_back(name);
    return false;
  }
  return true;
}

bool RunWalk::WouldReplaceSource(const std::string& name) const {
  if (!outputIsSource_) return false;
  // An exact, case-sensitive match against the listed file names.
  return std::find(doc_.fileNames.begin(), doc_.fileNames.end(), name) != doc_.fileNames.end();
}

void RunWalk::ListWritten(const std::string& name) {
  const std::string path = doc_.outputFolder + "/" + name;
  // A later result of the same name (two sources that differ only in the
  // case of their extension) replaced the earlier file: list it once.
  for (std::size_t i = 0; i < doc_.outputPaths.size(); ++i) {
    if (doc_.outputPaths[i] == path) {
      doc_.outputPaths.erase(doc_.outputPaths.begin() + static_cast<std::ptrdiff_t>(i));
      // Row i of the left list is removed too, as its rows follow outputPaths one to one.
      if (g_pMainFrame) g_pMainFrame->DeleteLeftListString(static_cast<int>(i));
      break;
    }
  }
  doc_.outputPaths.push_back(path);
  if (g_pMainFrame) {
    // The new row goes last and is selected, matching the path just appended.
    const int row = g_pMainFrame->GetLeftListCount();
    g_pMainFrame->InsertLeftListString(name, row);
    if (CListBox* list = g_pMainFrame->LeftList()) list->SetCurSel(row);
  }
}

void RunWalk::End(const std::string& message, const std::string& openTarget) {
  std::string text = message;
  if (!failed_.empty()) {
    text += "\r\n\r\n次の画像は保存できませんでした：";
    for (const std::string& name : failed_) text += "\r\n" + name;
  }
  AfxMessageBox(text, MB_OK);
  EnablePanes(TRUE);
  // Opened only after the message box is dismissed.
  if (!openTarget.empty()) Shell().Open(openTarget);
}
