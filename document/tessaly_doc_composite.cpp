// The composite runs of the document: lighten (star trails), darken, the
// three meteor modes, add, add-average, and moving-object detection and
// removal, over the marked photographs of the source folder.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <system_error>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/resize_panes.h"
#include "dialogs/output_settings_dlg.h"
#include "document/composite_merge.h"
#include "document/run_walk.h"
#include "document/tessaly_doc.h"
#include "image/zn_image.h"
#include "platform/base/services.h"
#include "res/resource.h"

namespace {

constexpr const char* kSizeWarning = "右リストで選択されている画像と縦横のサイズが異なる画像は無視されます。";
constexpr const char* kTwoPassWarning = "右リストの読み込みは二周行われます。";
constexpr const char* kSelectReference =
    "合成の基準にする画像を右リストで選択してください。\r\n選択した画像と縦横のサイズが同じ画像が合成されます。";


// The run skeleton with what the composite runs add: the reference size that
// a file must have to take part, and results named after their file.
class CompositeWalk {
 public:
  CompositeWalk(CTessalyDoc& doc, const std::string& folderName, const std::string& prefix, int refHeight,
                int refWidth)
      : doc_(doc), walk_(doc, folderName, prefix), refHeight_(refHeight), refWidth_(refWidth) {}

  bool Begin() { return walk_.Begin(); }
  void ResetOutput() { walk_.ResetOutput(); }
  void ForgetFailures() { walk_.ForgetFailures(); }

  // `merge` may keep the image; whatever image it leaves in place (the file's,
  // or one it let go of) is a loaded picture merged in place, whose plane the
  // next files are decoded into.
  bool Walk(const std::vector<int>& order, const RunWalk::Process& merge) {
    return walk_.Walk(order, [&](std::unique_ptr<CZnImage>& image, int index) {
      const bool matches = image->height == refHeight_ && image->width == refWidth_;  // else skipped
      const bool go = !matches || merge(image, index);
      walk_.GiveBack(std::move(image));
      return go;
    });
  }

  void GiveBack(std::unique_ptr<CZnImage> image) { walk_.GiveBack(std::move(image)); }

  void WriteResult(CZnImage& result, int index) {
    walk_.WriteResult(result, ResultFileName(walk_.Prefix(), doc_.fileNames[index]));
  }

  void End(const std::string& middle) {
    walk_.End(doc_.sourceFolder + middle + doc_.outputFolder + "\r\nに保存しました。", doc_.outputFolder);
  }

 private:
  CTessalyDoc& doc_;
  RunWalk walk_;
  int refHeight_;
  int refWidth_;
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

// A merge that runs on other threads while the walk pauses before the next
// file, for runs that write no result per file: nothing waits for it but the
// next merge, the final write and the end of the run. The image whose plane
// it reads is given back to the walk once it has run.
class MergeBehind {
 public:
  explicit MergeBehind(CompositeWalk& walk) : walk_(walk) {}
  ~MergeBehind() {
    if (merge_.valid()) merge_.wait();
  }
  MergeBehind(const MergeBehind&) = delete;
  MergeBehind& operator=(const MergeBehind&) = delete;

  // Waits for the merge under way, then starts `merge`.
  void Start(std::function<void()> merge, std::unique_ptr<CZnImage> read) {
    Finish();
    read_ = std::move(read);
    try {
      merge_ = std::async(std::launch::async, std::move(merge));
    } catch (const std::system_error&) {
      merge();  // no thread to be had: merged here and now
    }
  }
  // Waits for the merge under way, if any, and gives back what it read.
  void Finish() {
    if (merge_.valid()) merge_.get();
    walk_.GiveBack(std::move(read_));
  }

 private:
  CompositeWalk& walk_;
  std::unique_ptr<CZnImage> read_;
  std::future<void> merge_;
};

// The running result is the last result itself, merged in place: the image
// becomes the result and takes the running result's place, and the decay of
// the meteor modes is applied to it just before the next merge. So no plane
// is copied, and one plane holds both what is written and what is merged.
// Without "全画像を保存する" each merge runs while the next file's pause does.
int RunLightenFamily(CTessalyDoc& doc, const std::string& folderName, const std::string& prefix,
                     int refHeight, int refWidth, int saveAll, int decay, WalkOrder order,
                     Brightness rule) {
  CompositeWalk walk(doc, folderName, prefix, refHeight, refWidth);
  if (!walk.Begin()) return 1;
  PendingResult last;
  MergeBehind behind(walk);  // after `last`: ends (waits) before it goes
  const bool done = walk.Walk(WalkIndices(order, static_cast<int>(doc.fileNames.size())),
                              [&](std::unique_ptr<CZnImage>& image, int index) {
    std::unique_ptr<CZnImage> previous = std::move(last.image);
    last.image = std::move(image);
    last.index = index;
    if (previous) {
      // The running result: the last result, lowered by the decay in the lighten modes.
      const PlaneShape shape = ShapeOf(*last.image);
      BYTE* result = last.image->pixels;
      BYTE* running = previous->pixels;
      const int lower = rule == Brightness::lighten ? decay : 0;
      auto merge = [=](MergeThread thread) {
        if (lower > 0) DecayPlane(running, shape, lower, thread);
        if (rule == Brightness::lighten) {
          MergeLighten(result, running, shape, thread);
        } else {
          MergeDarken(result, running, shape, thread);
        }
      };
      if (saveAll) {
        merge(MergeThread::interface);
        walk.GiveBack(std::move(previous));
      } else {
        behind.Start([merge] { merge(MergeThread::worker); }, std::move(previous));
      }
    }
    if (saveAll) walk.WriteResult(*last.image, index);
    return true;
  });
  if (!done) return 0;
  behind.Finish();
  if (!saveAll && last.image) walk.WriteResult(*last.image, last.index);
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
      std::swap(last.image, image);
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
  // nearest to (removal) the mean as it was written and read back. As in the
  // lighten runs, the last result is the running result.
  std::unique_ptr<CZnImage> meanImage;
  PendingResult last;
  const bool done = walk.Walk(WalkIndices(WalkOrder::forward, static_cast<int>(doc.fileNames.size())),
                              [&](std::unique_ptr<CZnImage>& image, int index) {
    if (!last.image) {
      // Without its mean the pass has nothing to compare against: it ends
      // as a stop does.
      meanImage = std::make_unique<CZnImage>();
      if (meanPath.empty() || !meanImage->LoadFile(meanPath) || meanImage->width != image->width ||
          meanImage->height != image->height) {
        return false;
      }
    } else if (rule == Moving::detect) {
      MergeDetectMoving(image->pixels, last.image->pixels, meanImage->pixels, ShapeOf(*image));
    } else {
      MergeRemoveMoving(image->pixels, last.image->pixels, meanImage->pixels, ShapeOf(*image));
    }
    std::swap(last.image, image);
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
  if (RefuseSourceFolderWithoutPrefix(*this, dlg.folderName, dlg.prefix)) return;

  // The reference size is read once the run has started, as the run's first work.
  const std::string f = dlg.folderName;
  const std::string p = dlg.prefix;
  const int saveAll = dlg.saveAll;
  const int decay = dlg.lightDecay;
  RunUnderBusyProtocol(*this, [&] {
    const CSize ref = GetSourceImageSize(reference);
    switch (kind) {
      case 4: return CompositeLighten(f, p, ref.cy, ref.cx, saveAll, 0);
      case 5: return CompositeDarken(f, p, ref.cy, ref.cx, saveAll);
      case 6: return CompositeAddAverage(f, p, ref.cy, ref.cx, saveAll);
      case 7: return CompositeDetectMovingObjects(f, p, ref.cy, ref.cx);
      case 8: return CompositeRemoveMovingObjects(f, p, ref.cy, ref.cx);
      case 9: return CompositeLighten(f, p, ref.cy, ref.cx, saveAll, decay);
      case 10: return CompositeLightenReverse(f, p, ref.cy, ref.cx, saveAll, decay);
      case 11: return CompositeLightenBothEnds(f, p, ref.cy, ref.cx, saveAll, decay);
      case 12: return CompositeAdd(f, p, ref.cy, ref.cx, saveAll);
      default: return 1;
    }
  });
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
