// The composite runs of the document: lighten (star trails), darken, the
// three meteor modes, add, add-average, and moving-object detection and
// removal, over the marked photographs of the source folder.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/resize_panes.h"
#include "dialogs/output_settings_dlg.h"
#include "document/composite_merge.h"
#include "document/tessaly_doc.h"
#include "image/zn_image.h"
#include "platform/base/message_pump.h"
#include "platform/base/pause.h"
#include "platform/base/services.h"
#include "res/resource.h"

namespace {

constexpr const char* kSizeWarning = "右リストで選択されている画像と縦横のサイズが異なる画像は無視されます。";
constexpr const char* kTwoPassWarning = "右リストの読み込みは二周行われます。";
constexpr const char* kStopped = "処理を中止しました。";
constexpr const char* kSelectReference =
    "合成の基準にする画像を右リストで選択してください。\r\n選択した画像と縦横のサイズが同じ画像が合成されます。";
constexpr const char* kSameFolder =
    "保存先のフォルダーが元の画像のフォルダーと同じです。\r\n"
    "元の画像を上書きしないよう、ファイル名の先頭に付ける文字を指定してください。";

std::optional<std::string> RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (!realpath(path.c_str(), buffer)) return std::nullopt;
  return std::string(buffer);
}

void EnablePanes(BOOL enable) {
  if (g_pRightPane) g_pRightPane->EnableWindow(enable);
  if (g_pLeftPane) g_pLeftPane->EnableWindow(enable);
}

// The skeleton every worker follows: the output folder, the walk over the
// marked files with the pause and stop test before each, the size test,
// writing and listing results, and the end message.
class CompositeWalk {
 public:
  CompositeWalk(CTessalyDoc& doc, const std::string& folderName, const std::string& prefix,
                int refHeight, int refWidth)
      : doc_(doc), folderName_(folderName), prefix_(prefix), refHeight_(refHeight),
        refWidth_(refWidth) {}

  // Panes disabled, output list emptied, output folder made, addresses listed.
  // False when the folder cannot be made: that has been reported, the panes
  // are enabled again and the run ends without writing anything.
  bool Begin() {
    EnablePanes(FALSE);
    ResetOutput();
    doc_.outputFolder = doc_.sourceFolder + folderName_;
    struct stat st;
    if (mkdir(doc_.outputFolder.c_str(), 0777) != 0 &&
        !(errno == EEXIST && stat(doc_.outputFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
      AfxMessageBox("保存先のフォルダーを作成できません。\r\n" + doc_.outputFolder);
      EnablePanes(TRUE);
      return false;
    }
    for (const std::string& name : doc_.fileNames) doc_.outputUrls.push_back(folderName_ + "/" + prefix_ + name);
    return true;
  }

  void ResetOutput() {
    if (g_pMainFrame) g_pMainFrame->ResetLeftList();
    doc_.outputPaths.clear();
  }

  using Merge = std::function<bool(std::unique_ptr<CZnImage>&, int)>;

  // Visits the marked files in `order`; `merge(image, index)` gets every
  // loaded image of the reference size (and may keep it) and returns false
  // to end the walk. False when the run was stopped or a merge ended it.
  //
  // The next files are decoded on other threads while the current one is
  // merged and the pause runs: the marks cannot change during a run (the
  // lists ignore the user while it is busy), and each file is still taken in
  // its turn, after its pause and stop test, so what is shown and written is
  // the same as loading it then.
  bool Walk(const std::vector<int>& order, const Merge& merge) {
    std::vector<int> visits;
    for (int index : order) {
      if (index < 0 || static_cast<std::size_t>(index) >= doc_.fileNames.size()) continue;
      if (static_cast<std::size_t>(index) >= doc_.marks.size() || doc_.marks[index] == 0) continue;
      visits.push_back(index);
    }
    std::deque<std::future<std::unique_ptr<CZnImage>>> ahead;
    std::size_t launched = 0;
    auto launch = [&] {
      while (launched < visits.size() && ahead.size() < kDecodeAhead) {
        const std::string path = doc_.sourceFolder + doc_.fileNames[visits[launched++]];
        try {
          ahead.push_back(std::async(std::launch::async, [path] { return Load(path); }));
        } catch (const std::system_error&) {
          ahead.push_back(std::async(std::launch::deferred, [path] { return Load(path); }));
        }
      }
    };
    for (int index : visits) {
      launch();
      DrainMessageQueue();
      Sleep(100);
      if (!doc_.busy) return false;
      if (g_pMainFrame) g_pMainFrame->SetRightListCurSel(index);
      std::unique_ptr<CZnImage> image = ahead.front().get();
      ahead.pop_front();
      if (!image || !image->pixels || image->height != refHeight_ || image->width != refWidth_) continue;
      if (!merge(image, index)) return false;
    }
    return true;
  }

  // Writes a result as JPEG of quality 100 named after source file `index`,
  // and lists it when it was written.
  void WriteResult(CZnImage& result, int index) {
    const std::string name = ResultFileName(prefix_, doc_.fileNames[index]);
    const std::string path = doc_.outputFolder + "/" + name;
    if (!result.SaveFile(path, kSaveJpeg, 100)) {
      failed_.push_back(name);
      return;
    }
    // A later result of the same name replaces an earlier one in the lists too.
    for (std::size_t i = 0; i < doc_.outputPaths.size(); ++i) {
      if (doc_.outputPaths[i] == path) {
        doc_.outputPaths.erase(doc_.outputPaths.begin() + static_cast<std::ptrdiff_t>(i));
        if (g_pMainFrame) g_pMainFrame->DeleteLeftListString(static_cast<int>(i));
        break;
      }
    }
    doc_.outputPaths.push_back(path);
    if (g_pMainFrame) {
      const int row = g_pMainFrame->GetLeftListCount();
      g_pMainFrame->InsertLeftListString(name, row);
      if (CListBox* list = g_pMainFrame->LeftList()) list->SetCurSel(row);
    }
  }

  // The end message, the panes enabled, the output folder opened.
  void End(const std::string& middle) {
    std::string text = doc_.sourceFolder + middle + doc_.outputFolder + "\r\nに保存しました。";
    if (!failed_.empty()) {
      text += "\r\n\r\n次の画像は保存できませんでした：";
      for (const std::string& name : failed_) text += "\r\n" + name;
    }
    AfxMessageBox(text, MB_OK);
    EnablePanes(TRUE);
    Shell().Open(doc_.outputFolder);
  }

  void ForgetFailures() { failed_.clear(); }

 private:
  static constexpr std::size_t kDecodeAhead = 3;

  static std::unique_ptr<CZnImage> Load(const std::string& path) {
    try {
      auto image = std::make_unique<CZnImage>();
      image->LoadFile(path);
      return image;
    } catch (const std::bad_alloc&) {
      return nullptr;  // unreadable for want of memory: skipped like any unreadable file
    }
  }

  CTessalyDoc& doc_;
  std::string folderName_;
  std::string prefix_;
  int refHeight_;
  int refWidth_;
  std::vector<std::string> failed_;
};

constexpr const char* kCompositeMiddle = "\r\nの画像をコンポジット合成し、\r\n";

PlaneShape ShapeOf(const CZnImage& image) { return {image.width, image.height, image.Stride()}; }

// The last merged result when only the final one is written: kept until the
// walk ends, then written under its own file's name.
struct PendingResult {
  std::unique_ptr<CZnImage> image;
  int index = -1;
};

enum class Brightness { lighten, darken };

int RunLightenFamily(CTessalyDoc& doc, const std::string& folderName, const std::string& prefix,
                     int refHeight, int refWidth, int saveAll, int decay, WalkOrder order,
                     Brightness rule) {
  CompositeWalk walk(doc, folderName, prefix, refHeight, refWidth);
  if (!walk.Begin()) return 1;
  std::unique_ptr<CZnImage> running;
  PendingResult last;
  const bool done = walk.Walk(WalkIndices(order, static_cast<int>(doc.fileNames.size())),
                              [&](std::unique_ptr<CZnImage>& image, int index) {
    const PlaneShape shape = ShapeOf(*image);
    if (!running) {
      running = std::make_unique<CZnImage>(image->width, image->height);
    } else if (rule == Brightness::lighten) {
      MergeLighten(image->pixels, running->pixels, shape);
    } else {
      MergeDarken(image->pixels, running->pixels, shape);
    }
    if (saveAll) walk.WriteResult(*image, index);
    // The running result: this result, lowered by the decay in the lighten modes.
    CopyDecayed(running->pixels, image->pixels, shape, rule == Brightness::lighten ? decay : 0);
    if (!saveAll) {
      last.image = std::move(image);
      last.index = index;
    }
    return true;
  });
  if (!done) return 0;
  if (last.image) walk.WriteResult(*last.image, last.index);
  running.reset();
  last.image.reset();
  walk.End(kCompositeMiddle);
  return 1;
}

enum class SumRule { average, add };

// One walk of sums in list order; the last result is kept in `last` when only
// the final result is wanted. False when stopped.
bool SumWalk(CTessalyDoc& doc, CompositeWalk& walk, SumRule rule, bool saveAll, PendingResult& last) {
  std::vector<std::int32_t> sums;
  int count = 0;
  return walk.Walk(WalkIndices(WalkOrder::forward, static_cast<int>(doc.fileNames.size())),
                   [&](std::unique_ptr<CZnImage>& image, int index) {
    if (sums.empty()) sums.assign(image->PlaneSize(), 0);
    const PlaneShape shape = ShapeOf(*image);
    if (rule == SumRule::average) {
      MergeAddAverage(image->pixels, sums.data(), ++count, shape);
    } else {
      MergeAdd(image->pixels, sums.data(), shape);
    }
    if (saveAll) {
      walk.WriteResult(*image, index);
    } else {
      last.image = std::move(image);
      last.index = index;
    }
    return true;
  });
}

int RunSum(CTessalyDoc& doc, const std::string& folderName, const std::string& prefix, int refHeight,
           int refWidth, int saveAll, SumRule rule) {
  CompositeWalk walk(doc, folderName, prefix, refHeight, refWidth);
  if (!walk.Begin()) return 1;
  PendingResult last;
  if (!SumWalk(doc, walk, rule, saveAll != 0, last)) return 0;
  if (last.image) walk.WriteResult(*last.image, last.index);
  walk.End(kCompositeMiddle);
  return 1;
}

enum class Moving { detect, remove };

int RunMoving(CTessalyDoc& doc, const std::string& folderName, const std::string& prefix, int refHeight,
              int refWidth, Moving rule) {
  CompositeWalk walk(doc, folderName, prefix, refHeight, refWidth);
  if (!walk.Begin()) return 1;
  // First pass: the mean image, written as the pass's only file.
  PendingResult mean;
  if (!SumWalk(doc, walk, SumRule::average, false, mean)) return 0;
  std::string meanPath;
  if (mean.image) {
    walk.WriteResult(*mean.image, mean.index);
    if (!doc.outputPaths.empty()) meanPath = doc.outputPaths.back();
    mean.image.reset();
  }
  walk.ResetOutput();
  walk.ForgetFailures();

  // Second pass: per pixel, the photograph farthest from (detection) or
  // nearest to (removal) the mean as it was written and read back.
  std::unique_ptr<CZnImage> meanImage;
  std::unique_ptr<CZnImage> running;
  PendingResult last;
  const bool done = walk.Walk(WalkIndices(WalkOrder::forward, static_cast<int>(doc.fileNames.size())),
                              [&](std::unique_ptr<CZnImage>& image, int index) {
    if (!running) {
      // Without its mean the pass has nothing to compare against: it ends
      // as a stop does.
      meanImage = std::make_unique<CZnImage>();
      if (meanPath.empty() || !meanImage->LoadFile(meanPath) || meanImage->width != image->width ||
          meanImage->height != image->height) {
        return false;
      }
      running = std::make_unique<CZnImage>(image->width, image->height);
    } else if (rule == Moving::detect) {
      MergeDetectMoving(image->pixels, running->pixels, meanImage->pixels, ShapeOf(*image));
    } else {
      MergeRemoveMoving(image->pixels, running->pixels, meanImage->pixels, ShapeOf(*image));
    }
    CopyDecayed(running->pixels, image->pixels, ShapeOf(*image), 0);
    last.image = std::move(image);
    last.index = index;
    return true;
  });
  if (!done) return 0;
  if (last.image) walk.WriteResult(*last.image, last.index);
  walk.End(rule == Moving::detect ? "\r\nの画像を移動体検出し、\r\n" : "\r\nの画像を移動体消去し、\r\n");
  return 1;
}

}  // namespace

void CTessalyDoc::RegisterCompositeCommands() {
  OnCommandId(ID_LIGHTEN, &CTessalyDoc::OnLighten);
  OnCommandId(ID_DARKEN, &CTessalyDoc::OnDarken);
  OnCommandId(ID_ADD_AVERAGE, &CTessalyDoc::OnAddAverage);
  OnCommandId(ID_DETECT_MOVING, &CTessalyDoc::OnDetectMovingObjects);
  OnCommandId(ID_REMOVE_MOVING, &CTessalyDoc::OnRemoveMovingObjects);
  OnCommandId(ID_METEOR, &CTessalyDoc::OnLightenMeteor);
  OnCommandId(ID_METEOR_REVERSE, &CTessalyDoc::OnLightenMeteorReverse);
  OnCommandId(ID_METEOR_BOTH_ENDS, &CTessalyDoc::OnLightenMeteorBothEnds);
  OnCommandId(ID_ADD, &CTessalyDoc::OnAdd);
  for (UINT id : {ID_LIGHTEN, ID_DARKEN, ID_ADD_AVERAGE, ID_DETECT_MOVING, ID_REMOVE_MOVING, ID_METEOR,
                  ID_METEOR_REVERSE, ID_METEOR_BOTH_ENDS, ID_ADD}) {
    OnUpdateCommandUI(id, &CTessalyDoc::OnUpdateBatchCommand);
  }
}

void CTessalyDoc::ResetRunLists() {
  meanRed.clear();
  meanGreen.clear();
  meanBlue.clear();
  outputUrls.clear();
  markedUrls.clear();
  outputPaths.clear();
  sheetPartPaths.clear();
}

void CTessalyDoc::OnLighten() { RunCompositeCommand(4); }
void CTessalyDoc::OnDarken() { RunCompositeCommand(5); }
void CTessalyDoc::OnAddAverage() { RunCompositeCommand(6); }
void CTessalyDoc::OnDetectMovingObjects() { RunCompositeCommand(7); }
void CTessalyDoc::OnRemoveMovingObjects() { RunCompositeCommand(8); }
void CTessalyDoc::OnLightenMeteor() { RunCompositeCommand(9); }
void CTessalyDoc::OnLightenMeteorReverse() { RunCompositeCommand(10); }
void CTessalyDoc::OnLightenMeteorBothEnds() { RunCompositeCommand(11); }
void CTessalyDoc::OnAdd() { RunCompositeCommand(12); }

void CTessalyDoc::RunCompositeCommand(int kind) {
  if (busy) return;
  AfxMessageBox(kSizeWarning, MB_OK);
  if (kind == 7 || kind == 8) AfxMessageBox(kTwoPassWarning, MB_OK);
  commandKind = kind;
  COutputSettingsDlg dlg(kind);
  if (dlg.DoModal() != IDOK) return;

  // The reference size is that of the first selected source row; without one
  // there is nothing to compare against, so the run does not start.
  int reference = -1;
  if (g_pMainFrame) {
    const int rows = g_pMainFrame->GetRightListCount();
    for (int i = 0; i < rows; ++i) {
      if (g_pMainFrame->IsRightListSelected(i)) {
        reference = i;
        break;
      }
    }
  }
  if (reference < 0 || static_cast<std::size_t>(reference) >= fileNames.size()) {
    AfxMessageBox(kSelectReference);
    return;
  }
  // Results never overwrite the photographs: an output folder that is the
  // source folder itself (through a link) needs a prefix.
  if (dlg.prefix.empty()) {
    const auto out = RealPath(sourceFolder + dlg.folderName);
    const auto src = RealPath(sourceFolder);
    if (out && src && *out == *src) {
      AfxMessageBox(kSameFolder);
      return;
    }
  }

  busy = 1;
  if (g_pMainFrame) g_pMainFrame->ShowProcessingDlg();
  const CSize ref = GetSourceImageSize(reference);
  ResetRunLists();
  int result = 1;
  const std::string& f = dlg.folderName;
  const std::string& p = dlg.prefix;
  switch (kind) {
    case 4: result = CompositeLighten(f, p, ref.cy, ref.cx, dlg.saveAll, 0); break;
    case 5: result = CompositeDarken(f, p, ref.cy, ref.cx, dlg.saveAll); break;
    case 6: result = CompositeAddAverage(f, p, ref.cy, ref.cx, dlg.saveAll); break;
    case 7: result = CompositeDetectMovingObjects(f, p, ref.cy, ref.cx); break;
    case 8: result = CompositeRemoveMovingObjects(f, p, ref.cy, ref.cx); break;
    case 9: result = CompositeLighten(f, p, ref.cy, ref.cx, dlg.saveAll, dlg.lightDecay); break;
    case 10: result = CompositeLightenReverse(f, p, ref.cy, ref.cx, dlg.saveAll, dlg.lightDecay); break;
    case 11: result = CompositeLightenBothEnds(f, p, ref.cy, ref.cx, dlg.saveAll, dlg.lightDecay); break;
    case 12: result = CompositeAdd(f, p, ref.cy, ref.cx, dlg.saveAll); break;
  }
  if (result == 0) {
    AfxMessageBox(kStopped, MB_OK);
    EnablePanes(TRUE);
  }
  EndProcessing();
}

int CTessalyDoc::CompositeLighten(const std::string& folderName, const std::string& prefix, int refHeight,
                                  int refWidth, int saveAll, int decay) {
  return RunLightenFamily(*this, folderName, prefix, refHeight, refWidth, saveAll, decay,
                          WalkOrder::forward, Brightness::lighten);
}

int CTessalyDoc::CompositeLightenReverse(const std::string& folderName, const std::string& prefix,
                                         int refHeight, int refWidth, int saveAll, int decay) {
  return RunLightenFamily(*this, folderName, prefix, refHeight, refWidth, saveAll, decay,
                          WalkOrder::reverse, Brightness::lighten);
}

int CTessalyDoc::CompositeLightenBothEnds(const std::string& folderName, const std::string& prefix,
                                          int refHeight, int refWidth, int saveAll, int decay) {
  return RunLightenFamily(*this, folderName, prefix, refHeight, refWidth, saveAll, decay,
                          WalkOrder::bothEnds, Brightness::lighten);
}

int CTessalyDoc::CompositeDarken(const std::string& folderName, const std::string& prefix, int refHeight,
                                 int refWidth, int saveAll) {
  return RunLightenFamily(*this, folderName, prefix, refHeight, refWidth, saveAll, 0, WalkOrder::forward,
                          Brightness::darken);
}

int CTessalyDoc::CompositeAddAverage(const std::string& folderName, const std::string& prefix,
                                     int refHeight, int refWidth, int saveAll) {
  return RunSum(*this, folderName, prefix, refHeight, refWidth, saveAll, SumRule::average);
}

int CTessalyDoc::CompositeAdd(const std::string& folderName, const std::string& prefix, int refHeight,
                              int refWidth, int saveAll) {
  return RunSum(*this, folderName, prefix, refHeight, refWidth, saveAll, SumRule::add);
}

int CTessalyDoc::CompositeDetectMovingObjects(const std::string& folderName, const std::string& prefix,
                                              int refHeight, int refWidth) {
  return RunMoving(*this, folderName, prefix, refHeight, refWidth, Moving::detect);
}

int CTessalyDoc::CompositeRemoveMovingObjects(const std::string& folderName, const std::string& prefix,
                                              int refHeight, int refWidth) {
  return RunMoving(*this, folderName, prefix, refHeight, refWidth, Moving::remove);
}
