// The effect commands of the editor: one table row per command id and one
// runner that does what every effect command shares.
//
// A row gives the command's id, its effect name (the history row and the
// progress text), how it asks for its parameters, its variant words and its
// body. The body asks (EffectRun::Ask, or the colour the runner asked for),
// reads the dialog's values and hands the routine call to EffectRun::Apply,
// which runs the rest around it: the busy state, the progress display, the
// base copy, the mask fill where asked, the routine, the base release, the
// history commit and the redraw. A command goes on only when its dialog
// ended with IDOK; anything else changes nothing.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "platform/base/types.h"

class CDialog;
class CTessalyDoc;
class CZnImage;

namespace lumareth::effects {

// How a command asks for its parameters.
enum class EffectDialogKind {
  None,       // no dialog: straight on
  Effect,     // a dialog object of its own, shown before the busy state
  Fill,       // the document's fill dialog (it keeps its values), before the busy state
  Colour,     // the colour dialog with the profile "color" entry, inside the busy state
  AfterWait,  // an effect dialog shown inside the busy state
};

// Variant words: deviations from the standard course.
enum EffectVariant : unsigned {
  kStandard = 0,
  kNoProgress = 1u << 0,      // the status bar is not touched
  kNoHistoryRow = 1u << 1,    // the state is written and counted, its row has no text
  kSizeChange = 1u << 2,      // the redraw resets the view's zoom and scroll sizes
  kNoBaseCopy = 1u << 3,      // the body prepares and releases its planes itself
  kCaptionRemoved = 1u << 4,  // the main window's caption is off while it runs
  kNoWaitCursor = 1u << 5,    // no wait cursor, the main window stays enabled
  kMaskFilled = 1u << 6,      // the mask becomes all 255 after the base copy
  kStagedTexts = 1u << 7,     // the progress text walks through the four stage texts
};

class EffectRun;
using EffectBody = void (*)(CTessalyDoc& doc, EffectRun& run);

struct EffectCommand {
  UINT id = 0;
  const char* name = nullptr;  // effect name text; null: the command has none
  EffectDialogKind dialog = EffectDialogKind::None;
  unsigned variants = kStandard;
  EffectBody body = nullptr;
  const char* colorEntry = nullptr;  // Colour kind: the entry of section "color"
  // Whether the command has the shared update handler (an image and
  // composite mode off); the few without it are always enabled and test the
  // image themselves.
  bool enableRule = true;
};

// One run of one command.
class EffectRun {
 public:
  EffectRun(CTessalyDoc& doc, const EffectCommand& command);
  ~EffectRun();
  EffectRun(const EffectRun&) = delete;
  EffectRun& operator=(const EffectRun&) = delete;

  // Shows the dialog modally; true only when it ended with IDOK. For the
  // AfterWait kind the busy state is on while it shows.
  bool Ask(CDialog& dialog);
  // The colour chosen in the Colour kind's dialog (valid in the body).
  COLORREF Color() const { return color_; }
  // Runs the command's course around `routine`, called with the document's
  // picture: progress, base copy, mask fill, the routine, base release,
  // history commit and redraw, inside the busy state. True when the new
  // state was committed. An exception from the routine ends the command
  // with the planes released and the main window given back.
  bool Apply(const std::function<void(CZnImage&)>& routine);
  // Ends the command without a change, with `text` in a message box.
  void Refuse(const std::string& text);
  // The upper end of the progress range Apply sets (from 0), for the
  // commands whose routine steps more than twice per row of the picture or
  // through its width as well; 0, the default, is 2 x the picture's height.
  void SetProgressUpper(int upper) { progressUpper_ = upper; }

  const EffectCommand& Command() const { return command_; }

 private:
  friend void RunEffectCommand(CTessalyDoc& doc, const EffectCommand& command);
  // The busy state of the main window for the rest of the run.
  void BeginBusy();
  bool AskColour();
  void RestoreCurrentState();

  CTessalyDoc& doc_;
  const EffectCommand& command_;
  COLORREF color_ = 0;
  int progressUpper_ = 0;
  struct Busy;
  Busy* busy_ = nullptr;
};

// The whole course of one command: the image test, the colour dialog where
// the row asks for one, then the body.
void RunEffectCommand(CTessalyDoc& doc, const EffectCommand& command);

// Every command row built so far, and the ids that take the shared update
// handler (all 168 of them, built or not).
std::span<const EffectCommand> EffectCommandTable();
std::span<const UINT> EffectUpdateIds();
// The ids that have no update handler and guard themselves.
std::span<const UINT> SelfGuardedEffectIds();
const EffectCommand* FindEffectCommand(UINT id);

// The four stage texts of the staged variant: name + the joint + the stage.
std::string StageText(const char* name, const char* stage);

}  // namespace lumareth::effects
