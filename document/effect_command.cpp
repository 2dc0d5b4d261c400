#include "document/effect_command.h"

#include <cstring>
#include <memory>
#include <vector>

#include "dialogs/effects/effect_dialog.h"
#include "document/editor_support.h"
#include "document/effect_families.h"
#include "document/tessaly_doc.h"
#include "image/zn_image.h"
#include "platform/base/profile.h"
#include "platform/base/progress.h"
#include "platform/base/services.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"

namespace lumareth::effects {

namespace {

// The ids that take the shared update handler, as ranges (both ends
// included): 168 ids.
constexpr UINT kUpdateRanges[][2] = {
    {32803, 32803}, {32805, 32805}, {32807, 32807}, {32809, 32809}, {32818, 32820}, {32822, 32823},
    {32830, 32837}, {32842, 32842}, {32844, 32844}, {32853, 32853}, {32855, 32856}, {32858, 32864},
    {32866, 32875}, {32879, 32879}, {32909, 32914}, {32917, 32938}, {32940, 32948}, {32957, 32969},
    {32972, 32972}, {32981, 32994}, {32996, 32998}, {33000, 33022}, {33025, 33061},
};

constexpr UINT kSelfGuarded[] = {32806, 32808, 32824, 32838, 32839, 32840, 32843, 32857, 32876, 32877};

// The joint between an effect name and a stage: ideographic space, full-width
// colon, ideographic space.
constexpr const char* kStageJoint = "　：　";

}  // namespace

std::string StageText(const char* name, const char* stage) {
  return std::string(name ? name : "") + kStageJoint + stage;
}

std::span<const UINT> EffectUpdateIds() {
  static const std::vector<UINT> ids = [] {
    std::vector<UINT> v;
    for (const auto& range : kUpdateRanges)
      for (UINT id = range[0]; id <= range[1]; ++id) v.push_back(id);
    return v;
  }();
  return ids;
}

std::span<const UINT> SelfGuardedEffectIds() { return kSelfGuarded; }

std::span<const EffectCommand> EffectCommandTable() {
  static const std::vector<EffectCommand> table = [] {
    std::vector<EffectCommand> all;
    for (std::span<const EffectCommand> family : EffectFamilies()) all.insert(all.end(), family.begin(), family.end());
    return all;
  }();
  return table;
}

const EffectCommand* FindEffectCommand(UINT id) {
  for (const EffectCommand& command : EffectCommandTable())
    if (command.id == id) return &command;
  return nullptr;
}

// ---- One run --------------------------------------------------------------------------------
struct EffectRun::Busy {
  explicit Busy(bool removeCaption) : frame(removeCaption) {}
  editor::FrameBusy frame;
};

EffectRun::EffectRun(CTessalyDoc& doc, const EffectCommand& command) : doc_(doc), command_(command) {}

EffectRun::~EffectRun() { delete busy_; }

void EffectRun::BeginBusy() {
  if (busy_ || (command_.variants & kNoWaitCursor)) return;
  busy_ = new Busy((command_.variants & kCaptionRemoved) != 0);
}

bool EffectRun::Ask(CDialog& dialog) { return dialog.DoModal() == IDOK; }

bool EffectRun::AskColour() {
  const char* entry = command_.colorEntry ? command_.colorEntry : "";
  const COLORREF stored = CEffectDialog::StoredColor(entry, 0xFFFFFF);
  CColorDialog dialog(stored, CC_FULLOPEN);
  if (dialog.DoModal() != IDOK) return false;
  color_ = dialog.GetColor() & 0xFFFFFF;
  // Kept at once: the choice stays even if a later step fails.
  WriteProfileInt("color", entry, static_cast<int>(color_));
  return true;
}

void EffectRun::Refuse(const std::string& text) {
  delete busy_;
  busy_ = nullptr;
  AfxMessageBox(text);
}

namespace {

// Gives the base plane back on every way out of the routine: freed, or, when
// the command found a background there that composite mode composes with,
// that background put back.
class BaseRelease {
 public:
  BaseRelease(CZnImage& image, std::unique_ptr<BYTE[]> background, std::size_t bytes)
      : image_(image), background_(std::move(background)), bytes_(bytes) {}
  ~BaseRelease() {
    if (background_ && image_.basePixels)
      std::memcpy(image_.basePixels, background_.get(), bytes_);
    else
      image_.FreeBase();
  }
  BaseRelease(const BaseRelease&) = delete;
  BaseRelease& operator=(const BaseRelease&) = delete;

 private:
  CZnImage& image_;
  std::unique_ptr<BYTE[]> background_;
  std::size_t bytes_;
};

}  // namespace

bool EffectRun::Apply(const std::function<void(CZnImage&)>& routine) {
  CZnImage* image = doc_.image;
  if (!image) return false;
  const unsigned v = command_.variants;
  const char* name = command_.name ? command_.name : "";
  BeginBusy();

  ProgressSink& progress = Progress();
  const bool showProgress = !(v & kNoProgress);
  const bool staged = (v & kStagedTexts) != 0;
  if (showProgress) {
    progress.ShowProgress();
    progress.SetProgressRange(0, progressUpper_ > 0 ? progressUpper_ : 2 * image->height);
  }
  {
    std::unique_ptr<BaseRelease> release;
    if (!(v & kNoBaseCopy)) {
      if (staged) progress.SetProgressText(StageText(name, "編集の準備をしています。"));
      // In composite mode the base plane is the background the picture is
      // composed from: the commands enabled there keep it.
      std::unique_ptr<BYTE[]> background;
      const std::size_t bytes = static_cast<std::size_t>(image->Stride()) * static_cast<std::size_t>(image->height);
      if ((v & kMaskFilled) && doc_.compositeMode && image->basePixels) {
        background.reset(new BYTE[bytes]);
        std::memcpy(background.get(), image->basePixels, bytes);
      }
      image->CopyPixelsToBase();
      release = std::make_unique<BaseRelease>(*image, std::move(background), bytes);
    }
    if (v & kMaskFilled) {
      if (staged) progress.SetProgressText(StageText(name, "マスクを初期化しています。"));
      image->FillMask(255);
    }
    if (showProgress) progress.SetProgressText(name);
    try {
      routine(*image);
    } catch (...) {
      release.reset();
      // A body that makes its own base copy may have left one behind.
      if ((v & kNoBaseCopy) && !doc_.compositeMode) image->FreeBase();
      RestoreCurrentState();
      throw;
    }
  }

  if (!doc_.CommitHistory((v & kNoHistoryRow) ? std::string() : std::string(name))) {
    RestoreCurrentState();
    return false;
  }
  doc_.ShowEditorView(4, (v & kSizeChange) != 0);
  if (staged) progress.SetProgressText(StageText(name, "表示を更新しています。"));
  return true;
}

void EffectRun::RestoreCurrentState() {
  // A routine that failed half-way, or a state that could not be kept: the
  // picture goes back to the state the history says it is in, so the two
  // never part.
  CZnImage* image = doc_.image;
  if (image && doc_.historyCurrent >= 0) {
    try {
      image->LoadSnapshot(doc_.GetHistoryFileName(doc_.historyCurrent));
    } catch (const std::exception&) {
    }
  }
  doc_.ShowEditorView(4, (command_.variants & kSizeChange) != 0);
}

void RunEffectCommand(CTessalyDoc& doc, const EffectCommand& command) {
  if (!doc.image || !command.body) return;
  EffectRun run(doc, command);
  if (command.dialog == EffectDialogKind::Colour || command.dialog == EffectDialogKind::AfterWait) run.BeginBusy();
  if (command.dialog == EffectDialogKind::Colour && !run.AskColour()) return;
  command.body(doc, run);
}

}  // namespace lumareth::effects

// ---- The document's side --------------------------------------------------------------------
void CTessalyDoc::RegisterEffectCommands() {
  using namespace lumareth::effects;
  for (UINT id : EffectUpdateIds()) OnUpdateCommandUI(id, &CTessalyDoc::OnUpdateEffect);
  for (const EffectCommand& command : EffectCommandTable()) OnCommandRange(command.id, command.id, &CTessalyDoc::OnEffectCommand);
}

void CTessalyDoc::OnEffectCommand(UINT id) {
  if (const lumareth::effects::EffectCommand* command = lumareth::effects::FindEffectCommand(id))
    lumareth::effects::RunEffectCommand(*this, *command);
}
