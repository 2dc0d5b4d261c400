// The editor commands of the document: the undo history, the image and mask
// files, the mask and overlay commands, composite mode and the new plain
// picture.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/main_frame.h"
#include "app/tessaly_view.h"
#include "dialogs/editor_dialogs.h"
#include "document/editor_support.h"
#include "document/tessaly_doc.h"
#include "platform/base/profile.h"
#include "platform/base/services.h"
#include "platform/ui/common_dialogs.h"
#include "res/editor_resource.h"
#include "res/string_table.h"

using lumareth::editor::FrameBusy;
using lumareth::editor::ShowStringMessage;

namespace {

// Each filter is a pipe-separated list of description and pattern pairs, ending in "||" as
// CFileDialog expects; this one is used for opening the base picture.
constexpr const char* kOpenImageFilter =
    "全ての対応ファイル(*.bmp,*.jpg,*.png,*.tif)|*.bmp;*.jpg;*.png;*.tif|bmpファイル(*.bmp)|*.bmp|"
    "Jpegファイル(*.jpg)|*.jpg|PNGファイル(*.png)|*.png|TIFFファイル(*.tif)|*.tif||";
// The save filter offers bmp, jpg and png, and SaveTypeOfExtension turns the chosen extension into
// a save type.
constexpr const char* kSaveImageFilter = "bmpファイル|*.bmp|Jpegファイル(*.jpg)|*.jpg|PNGファイル(*.png)|*.png||";
constexpr const char* kBmpJpgFilter = "bmpファイル(*.bmp)|*.bmp|jpgファイル(*.jpg)|*.jpg||";
constexpr const char* kBmpFilter = "bmpファイル(*.bmp)|*.bmp||";
constexpr const char* kBmpSaveFilter = "bmpファイル|*.bmp||";
constexpr const char* kUntitled = "名称未設定";
// Shown when the state picked for composite mode is the current state, since composing a state
// with itself is refused.
constexpr const char* kSameState = "合成画像が現在の画像と同一です。\n合成モードに入れません。";
// The history row text for the state that CommitComposite writes.
constexpr const char* kCompositeRow = "合成";

// The 9 x 9 disc of the two blurs, divisor 57 (its number of ones).
short g_discKernel[81] = {
    0, 0, 0, 1, 1, 1, 0, 0, 0,  //
    0, 0, 1, 1, 1, 1, 1, 0, 0,  //
    0, 1, 1, 1, 1, 1, 1, 1, 0,  //
    1, 1, 1, 1, 1, 1, 1, 1, 1,  //
    1, 1, 1, 1, 1, 1, 1, 1, 1,  //
    1, 1, 1, 1, 1, 1, 1, 1, 1,  //
    0, 1, 1, 1, 1, 1, 1, 1, 0,  //
    0, 0, 1, 1, 1, 1, 1, 0, 0,  //
    0, 0, 0, 1, 1, 1, 0, 0, 0,  //
};

// Deleting a working file is best effort: one left behind is removed by the
// next start's clean-up.
void DeleteWorkingFile(const std::string& path) {
  // Only std::exception is swallowed, so a delete that fails leaves the history bookkeeping
  // unaffected.
  try {
    CZnImage::DeleteFileIfExists(path);
  } catch (const std::exception&) {
  }
}

}  // namespace

// Must run before OnNewPlainImage, which dereferences fillDlg without a check.
void CTessalyDoc::RegisterEditorCommands() {
  // Ids of the editor's command set that carry no action of their own.
  for (UINT id : {32776u, 32778u, 32841u, 32878u, 32895u, 32980u}) OnCommandId(id, &CTessalyDoc::OnEmptyCommand);
  // One fill dialog is kept for the document's life, so the values entered last time are still in
  // it the next time it opens.
  fillDlg = std::make_shared<CFillDlg>();

  // Each editor command pairs with an update handler where its enabling depends on a picture or on
  // composite mode.
  OnCommandId(ID_UNDO, &CTessalyDoc::OnUndo);
  OnUpdateCommandUI(ID_UNDO, &CTessalyDoc::OnUpdateUndo);
  OnCommandId(ID_REDO, &CTessalyDoc::OnRedo);
  OnUpdateCommandUI(ID_REDO, &CTessalyDoc::OnUpdateRedo);

  OnCommandId(ID_OPEN_BASE_IMAGE, &CTessalyDoc::OnOpenBaseImage);
  OnUpdateCommandUI(ID_OPEN_BASE_IMAGE, &CTessalyDoc::OnUpdateOpenBaseImage);
  OnCommandId(ID_SAVE_IMAGE_AS, &CTessalyDoc::OnSaveImageAs);
  OnUpdateCommandUI(ID_SAVE_IMAGE_AS, &CTessalyDoc::OnUpdateSaveImageAs);
  OnCommandId(ID_ADD_IMAGE, &CTessalyDoc::OnAddImage);
  OnCommandId(ID_LOAD_MASK_FILE, &CTessalyDoc::OnLoadMaskFile);
  OnCommandId(ID_LOAD_OVER_FILE, &CTessalyDoc::OnLoadOverFile);
  OnCommandId(ID_OPEN_MASK, &CTessalyDoc::OnOpenMask);
  OnUpdateCommandUI(ID_OPEN_MASK, &CTessalyDoc::OnUpdateCompositeCommand);
  OnCommandId(ID_SAVE_MASK, &CTessalyDoc::OnSaveMask);
  OnUpdateCommandUI(ID_SAVE_MASK, &CTessalyDoc::OnUpdateCompositeCommand);

  OnCommandId(ID_DISK_BLUR, &CTessalyDoc::OnDiskBlur);
  OnCommandId(ID_COPY_TO_OVER, &CTessalyDoc::OnCopyToOver);
  OnCommandId(ID_TEST_CHANGE_OVER_RGB, &CTessalyDoc::OnTestChangeOverRGB);
  OnCommandId(ID_TEST_SHIFT_OVER_CHANNELS, &CTessalyDoc::OnTestShiftOverChannels);
  OnCommandId(ID_TEST_CHANGE_OVER_HSB, &CTessalyDoc::OnTestChangeOverHSB);
  OnCommandId(ID_TEST_COLOR_OVER_AVERAGE, &CTessalyDoc::OnTestColorOverAverage);
  OnCommandId(ID_BLUR_OVER, &CTessalyDoc::OnBlurOver);
  OnCommandId(ID_MASK_GRADIENT_VERTICAL, &CTessalyDoc::OnMaskGradientVertical);
  OnCommandId(ID_MASK_GRADIENT_VERTICAL_REVERSE, &CTessalyDoc::OnMaskGradientVerticalReverse);
  OnCommandId(ID_MASK_GRADIENT_HORIZONTAL, &CTessalyDoc::OnMaskGradientHorizontal);
  OnCommandId(ID_MASK_GRADIENT_HORIZONTAL_REVERSE, &CTessalyDoc::OnMaskGradientHorizontalReverse);
  OnCommandId(ID_RESET_OVER_AND_MASK, &CTessalyDoc::OnResetOverAndMask);
  OnCommandId(ID_INVERT_MASK, &CTessalyDoc::OnInvertMask);
  OnUpdateCommandUI(ID_INVERT_MASK, &CTessalyDoc::OnUpdateCompositeCommand);
  OnCommandId(ID_HALF_MASK, &CTessalyDoc::OnHalfMask);
  OnUpdateCommandUI(ID_HALF_MASK, &CTessalyDoc::OnUpdateCompositeCommand);

  OnCommandId(ID_ENTER_COMPOSITE_MODE, &CTessalyDoc::OnEnterCompositeMode);
  OnUpdateCommandUI(ID_ENTER_COMPOSITE_MODE, &CTessalyDoc::OnUpdateEnterCompositeMode);

  OnCommandId(ID_NEW_PLAIN_IMAGE, &CTessalyDoc::OnNewPlainImage);

  OnCommandId(ID_MOSAIC_CONDITIONS, &CTessalyDoc::OnMosaicConditions);
  OnCommandId(ID_MOSAIC_EXECUTE, &CTessalyDoc::OnMosaicExecute);
  OnUpdateCommandUI(ID_MOSAIC_EXECUTE, &CTessalyDoc::OnUpdateMosaicExecute);
}

// The zoom is recomputed before the mode is set, and a view with no window still gets both. A size
// change repaints the whole view and resets the scroll sizes; otherwise only the visible image
// rectangle is invalidated.
void CTessalyDoc::ShowEditorView(int mode, bool sizeChanged) {
  if (!g_pView) return;
  if (sizeChanged) g_pView->UpdateZoom();
  g_pView->displayMode = mode;
  if (!g_pView->m_hWnd) return;
  if (sizeChanged) {
    g_pView->Invalidate();
    g_pView->UpdateScrollSizes();
  } else {
    CRect rect = g_pView->GetVisibleImageRect();
    g_pView->InvalidateRect(&rect);
  }
}

// ---- Undo history ------------------------------------------------------------------------
void CTessalyDoc::SelectHistoryRow(int index) {
  // Any index outside the rows clears the selection. For example, with 3 rows, 5 or -1 gives -1.
  historySelection = index >= 0 && index < static_cast<int>(historyRows.size()) ? index : -1;
}

// Redo states are the snapshot files from historyCurrent+1 through historyTop. For example, with
// current 2 and top 5, files 3, 4 and 5 are deleted and 3 rows are kept. The max with 0 keeps the
// count from going negative when historyCurrent is -1.
void CTessalyDoc::TruncateRedoStates() {
  if (historyCurrent == historyTop) return;
  for (int i = historyCurrent + 1; i <= historyTop; ++i) DeleteWorkingFile(GetHistoryFileName(i));
  const std::size_t keep = static_cast<std::size_t>(std::max(historyCurrent + 1, 0));
  while (historyRows.size() > keep) historyRows.pop_back();  // last row first
  historyTop = historyCurrent;
  SelectHistoryRow(historyCurrent);
}

// Writes the current picture as state historyCurrent+1 and makes it both current and top. It
// returns false and leaves the indices, rows and files as they were when there is no picture or
// the write fails.
bool CTessalyDoc::CommitHistory(const std::string& rowText) {
  if (!image) return false;
  const int next = historyCurrent + 1;
  // While redo states exist, file `next` still holds one of them: the new
  // snapshot is written under a name no state uses and takes that place
  // only once it is whole.
  const std::string target = GetHistoryFileName(next);
  // One past the higher of top and current is a name no state holds. For example, with current 2
  // and top 5, the snapshot goes to file 6 and is renamed to file 3. With no redo states, staging
  // equals target and no rename is needed.
  const std::string staging = GetHistoryFileName(std::max(historyTop, historyCurrent) + 1);
  try {
    image->SaveSnapshot(staging);
  } catch (const std::exception&) {
    ShowStringMessage(IDS_FILE_SAVE_FAILED);
    return false;
  }
  // On a failed rename, the half-placed staging file is removed so it cannot later pass for a
  // state.
  if (staging != target && std::rename(staging.c_str(), target.c_str()) != 0) {
    ::unlink(staging.c_str());
    ShowStringMessage(IDS_FILE_SAVE_FAILED);
    return false;
  }
  // The redo states above the new one go (file `next` is the new state now).
  for (int i = next + 1; i <= historyTop; ++i) DeleteWorkingFile(GetHistoryFileName(i));
  // The rows are trimmed to `next` entries (indices 0 to next-1), so the push below puts the new
  // row at index `next`.
  const std::size_t keep = static_cast<std::size_t>(next);
  while (historyRows.size() > keep) historyRows.pop_back();
  historyTop = next;
  historyCurrent = next;
  // The top index is kept in the profile so the next start knows how many snapshot files there may
  // be.
  WriteProfileInt("counter", "temp_file", historyTop);
  // Rows follow states one to one (earlier rows are there already).
  while (static_cast<int>(historyRows.size()) < historyCurrent) historyRows.emplace_back();
  historyRows.push_back(rowText);
  SelectHistoryRow(historyCurrent);
  return true;
}

// Loads a snapshot into the current picture. Callers move historyCurrent only when this returns
// true, so a failed load leaves the index where it was.
bool CTessalyDoc::LoadHistoryState(int index) {
  if (!image) return false;
  try {
    image->LoadSnapshot(GetHistoryFileName(index));
  } catch (const std::exception&) {
    ShowStringMessage(IDS_FILE_OPEN_FAILED);
    return false;
  }
  return true;
}

void CTessalyDoc::OnUndo() {
  // State 0 is the oldest snapshot, so undo stops there.
  if (historyCurrent <= 0) {
    ShowStringMessage(IDS_UNDO_AT_FIRST);
    return;
  }
  if (!LoadHistoryState(historyCurrent - 1)) return;
  historyCurrent -= 1;
  SelectHistoryRow(historyCurrent);
  // Snapshots can differ in size, so the view is redrawn with a size change.
  ShowEditorView(4, true);
}

void CTessalyDoc::OnRedo() {
  if (historyCurrent == historyTop) {
    ShowStringMessage(IDS_REDO_AT_NEWEST);
    return;
  }
  if (!LoadHistoryState(historyCurrent + 1)) return;
  historyCurrent += 1;
  SelectHistoryRow(historyCurrent);
  ShowEditorView(4, true);
}

void CTessalyDoc::OnUpdateUndo(CCmdUI* pCmdUI) {
  // Undo and redo are off during composite mode, and off when there is no picture to load into.
  pCmdUI->Enable(historyCurrent != 0 && image && !compositeMode);
}

void CTessalyDoc::OnUpdateRedo(CCmdUI* pCmdUI) {
  pCmdUI->Enable(historyCurrent != historyTop && image && !compositeMode);
}

// ---- Image and mask files ---------------------------------------------------------------
int CTessalyDoc::SaveTypeOfExtension(const std::string& ext) {
  // The comparison is exact and lowercase, so "JPG" yields -1, which OnSaveImageAs reports as a
  // failed save.
  if (ext == "jpg") return static_cast<int>(kSaveJpeg);
  if (ext == "bmp") return static_cast<int>(kSaveBmp);
  if (ext == "png") return static_cast<int>(kSavePng);
  if (ext == "tif") return static_cast<int>(kSaveTiff);
  return -1;
}

void CTessalyDoc::OnUpdateOpenBaseImage(CCmdUI* pCmdUI) { pCmdUI->Enable(!compositeMode); }

void CTessalyDoc::OnUpdateSaveImageAs(CCmdUI* pCmdUI) { pCmdUI->Enable(image && !compositeMode); }

void CTessalyDoc::OnOpenBaseImage() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kOpenImageFilter);
  if (dialog.DoModal() != IDOK) return;
  // The busy state is released before any message box so the message is not shown under it.
  FrameBusy busy(true);
  // The file is read into a picture of its own: the current picture and the
  // history change only once it has loaded and its state is on the disk.
  auto loaded = std::make_unique<CZnImage>();
  if (!loaded->LoadFileWithProgress(dialog.GetPathName())) {
    busy.Release();
    ShowStringMessage(IDS_FILE_OPEN_FAILED);
    return;
  }
  // The document owns `image` as a raw pointer. If the history commit fails, the new picture is
  // deleted and the old one restored, so no state points at a picture that is not on disk.
  CZnImage* previous = image;
  image = loaded.release();
  if (!CommitHistory(dialog.GetFileName())) {
    delete image;
    image = previous;
    return;
  }
  delete previous;
  ShowEditorView(4, true);
}

// Saving writes a file only and adds no history state.
void CTessalyDoc::OnSaveImageAs() {
  if (!image) return;
  CFileDialog dialog(FALSE, ".bmp", kUntitled, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSaveImageFilter);
  if (dialog.DoModal() != IDOK) return;
  FrameBusy busy(true);
  const int type = SaveTypeOfExtension(dialog.GetFileExt());
  if (type < 0 || !image->SaveFileAs(dialog.GetPathName(), static_cast<UINT>(type)))
    ShowStringMessage(IDS_FILE_SAVE_FAILED);
  ShowEditorView(4);
}

void CTessalyDoc::OnAddImage() {
  CFileDialog dialog(TRUE, ".bmp", nullptr, OFN_HIDEREADONLY, kBmpJpgFilter);
  if (dialog.DoModal() != IDOK) return;
  // The picture is replaced only after the file has been read. This path writes no history state.
  auto added = std::make_unique<CZnImage>();
  try {
    // A file the reader refuses has been reported by it.
    if (!added->LoadBmpToBase(dialog.GetPathName())) return;
  } catch (const std::exception&) {
    ShowStringMessage(IDS_IMAGE_OPEN_FAILED);
    return;
  }
  delete image;
  image = added.release();
  for (CView* view : GetViews()) view->Invalidate();
}

// The mask and overlay file commands: a base picture is needed, a BMP file is
// chosen and read into the plane, and the view shows that plane.
void CTessalyDoc::LoadBmpPlaneCommand(const std::function<void(CZnImage&, const std::string&)>& load,
                                      int viewMode) {
  // Both plane loaders need a base plane to match. `viewMode` is 3 after a mask load and 2 after
  // an overlay load.
  if (!image || image->IsBaseNull()) {
    ShowStringMessage(IDS_NO_BASE_IMAGE);
    return;
  }
  CFileDialog dialog(TRUE, ".bmp", nullptr, OFN_HIDEREADONLY, kBmpJpgFilter);
  if (dialog.DoModal() != IDOK) return;
  try {
    load(*image, dialog.GetPathName());
  } catch (const std::exception&) {
    ShowStringMessage(IDS_IMAGE_OPEN_FAILED);
    return;
  }
  ShowEditorView(viewMode);
}

void CTessalyDoc::OnLoadMaskFile() {
  // The mask reader reports its own refusals; its result is not needed here.
  LoadBmpPlaneCommand([](CZnImage& picture, const std::string& path) { picture.LoadBmpToMask(path); }, 3);
}

void CTessalyDoc::OnLoadOverFile() {
  LoadBmpPlaneCommand([](CZnImage& picture, const std::string& path) { picture.LoadBmpToOver(path); }, 2);
}

// Merge mode 0 replaces the mask, while 1 and 2 merge the file into it with the flag 0 or 1. Any
// other mode leaves `read` false and is reported as an open failure.
void CTessalyDoc::OnOpenMask() {
  if (!image) return;
  CCustomFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, kBmpFilter);
  if (dialog.DoModal() != IDOK) return;
  COpenMaskDlg merge;
  if (merge.DoModal() != IDOK) return;
  FrameBusy busy(false);
  BOOL read = FALSE;
  try {
    switch (merge.mergeMode) {
      case 0: read = image->LoadBmpToMask(dialog.GetPathName()); break;
      case 1: read = image->MergeBmpToMask(dialog.GetPathName(), 0); break;
      case 2: read = image->MergeBmpToMask(dialog.GetPathName(), 1); break;
      default: break;
    }
  } catch (const std::exception&) {
    read = FALSE;
  }
  if (!read) {
    busy.Release();
    ShowStringMessage(IDS_FILE_OPEN_FAILED);
    return;
  }
  // Composing needs both the overlay and the base, so without either the mask changes but the
  // shown pixels do not.
  if (!image->IsOverNull() && !image->IsBaseNull()) image->Compose();
  if (g_pView && g_pView->m_hWnd) g_pView->Invalidate();
}

void CTessalyDoc::OnSaveMask() {
  if (!image) return;
  CFileDialog dialog(FALSE, ".bmp", kUntitled, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kBmpSaveFilter);
  if (dialog.DoModal() != IDOK) return;
  FrameBusy busy(false);
  // The mask is always written as BMP, whatever extension is typed.
  if (!image->SaveMask(dialog.GetPathName(), kSaveBmp)) ShowStringMessage(IDS_FILE_SAVE_FAILED);
  if (g_pView && g_pView->m_hWnd) g_pView->Invalidate();
}

// ---- Mask and overlay -------------------------------------------------------------------
void CTessalyDoc::UpdateIfCompositeMode(CCmdUI* pCmdUI) { pCmdUI->Enable(compositeMode != 0); }

// The mask commands are enabled only while composite mode is on.
void CTessalyDoc::OnUpdateCompositeCommand(CCmdUI* pCmdUI) { UpdateIfCompositeMode(pCmdUI); }

// The disc kernel's ones total 57 (3+5+7+9+9+9+7+5+3), so passing 57 as the divisor keeps flat
// areas at their level. The blur acts on the base plane and writes no history.
void CTessalyDoc::OnDiskBlur() {
  if (!image || image->IsBaseNull()) return;
  image->Convolve(g_discKernel, 9, 57);
  for (CView* view : GetViews()) view->Invalidate();
}

void CTessalyDoc::OnCopyToOver() {
  if (!image) return;
  image->CopyBaseToOver();
  ShowEditorView(2);
}

void CTessalyDoc::OnTestChangeOverRGB() {
  if (!image || image->IsOverNull()) return;
  // The test commands apply fixed arguments to the overlay and show it with view mode 2. Each one
  // does nothing without an overlay.
  image->ChangeOverRGB(100, 50, 200);
  ShowEditorView(2);
}

void CTessalyDoc::OnTestShiftOverChannels() {
  if (!image || image->IsOverNull()) return;
  image->ChangeOverCMY(0, 0, 200);
  ShowEditorView(2);
}

void CTessalyDoc::OnTestChangeOverHSB() {
  if (!image || image->IsOverNull()) return;
  image->ChangeOverHSB(100, 50, 30);
  ShowEditorView(2);
}

void CTessalyDoc::OnTestColorOverAverage() {
  if (!image || image->IsOverNull()) return;
  image->ColorOverAverage(100, 200, 250);
  ShowEditorView(2);
}

void CTessalyDoc::OnBlurOver() {
  if (!image || image->IsOverNull()) return;
  image->ConvolveOver(g_discKernel, 9, 57);
  ShowEditorView(2);
}

void CTessalyDoc::OnMaskGradientVertical() {
  if (!image) return;
  // The full row span 0 to height-1 is passed with the values 0 and 255; the reverse command swaps
  // the two values.
  image->MaskGradientVertical(0, image->height - 1, 0, 255);
  ShowEditorView(4);
}

void CTessalyDoc::OnMaskGradientVerticalReverse() {
  if (!image) return;
  image->MaskGradientVertical(0, image->height - 1, 255, 0);
  ShowEditorView(4);
}

void CTessalyDoc::OnMaskGradientHorizontal() {
  if (!image) return;
  image->MaskGradientHorizontal(0, image->width - 1, 0, 255);
  ShowEditorView(4);
}

void CTessalyDoc::OnMaskGradientHorizontalReverse() {
  if (!image) return;
  image->MaskGradientHorizontal(0, image->width - 1, 255, 0);
  ShowEditorView(4);
}

void CTessalyDoc::OnResetOverAndMask() {
  if (!image) return;
  // This resets the overlay to the base and sets the whole mask to 255.
  image->CopyBaseToOver();
  image->FillMask(255);
  ShowEditorView(4);
}

void CTessalyDoc::OnInvertMask() {
  if (!image) return;
  image->InvertMask();
  ShowEditorView(4);
}

void CTessalyDoc::OnHalfMask() {
  if (!image) return;
  // The whole mask is set to 128, the same level composite mode starts with.
  image->FillMask(128);
  ShowEditorView(4);
}

// ---- Composite mode ---------------------------------------------------------------------
void CTessalyDoc::OnUpdateEnterCompositeMode(CCmdUI* pCmdUI) { pCmdUI->Enable(image && !compositeMode); }

void CTessalyDoc::OnEnterCompositeMode() {
  // Composite mode needs the current pixels, because entering copies them into the overlay.
  if (!image || !image->pixels || compositeMode) return;
  auto picker = std::make_unique<CCompositeImageDlg>(this);
  if (picker->DoModal() == IDOK) {
    const int chosen = picker->selectedIndex;
    // The base is loaded from a snapshot file, so choosing any state other than the current one
    // can give a picture that differs from the pixels.
    if (chosen != historyCurrent) {
      // The chosen state becomes the base plane here, whether or not the
      // preview has painted it; the picker allows only states of this size.
      bool loaded = false;
      if (picker->HasImageSize(chosen)) {
        try {
          image->LoadSnapshotToBase(GetHistoryFileName(chosen));
          loaded = true;
        } catch (const std::exception&) {
        }
      }
      if (!loaded) {
        // On a failed load the base is freed so no part-filled base plane stays behind, and
        // composite mode is not entered.
        image->FreeBase();
        ShowStringMessage(IDS_FILE_OPEN_FAILED);
        return;
      }
      FrameBusy busy(false);
      // The old mode dialog goes first and the picker is destroyed before the modeless dialog is
      // created. compositeMode is set last, so the update handlers only see the mode once
      // everything is in place.
      compositeModeDlg.reset();
      // The base holds the chosen state and the overlay the current pixels; the mask of 128 is
      // then applied by Compose.
      image->FillMask(128);
      image->CopyPixelsToOver();
      image->Compose();
      ShowEditorView(4);
      picker.reset();
      busy.Release();
      compositeModeDlg = std::make_shared<CCompositeModeDlg>(g_pMainFrame);
      compositeModeDlg->Create();
      compositeModeDlg->ShowWindow(SW_SHOW);
      compositeMode = 1;
      return;
    }
    AfxMessageBox(kSameState);
  }
  // This is reached on cancel or on picking the current state, and it drops any base the picker's
  // preview may have loaded.
  image->FreeBase();
}

// The composed pixels become a new history state under kCompositeRow once the three working planes
// are freed.
void CTessalyDoc::CommitComposite() {
  if (!image) return;
  FrameBusy busy(false);
  image->FreeBase();
  image->FreeOver();
  image->FreeMask();
  CommitHistory(kCompositeRow);
}

void CTessalyDoc::CancelComposite() {
  if (!image) return;
  // The overlay was filled from the pixels on entry, so copying it back restores them unless an
  // overlay command changed it since.
  image->CopyOverToPixels();
  image->FreeBase();
  image->FreeOver();
  image->FreeMask();
  ShowEditorView(4);
}

// Cancel redraws inside CancelComposite. Commit redraws only after the mode flag and tool type are
// cleared, so the view is drawn outside composite mode.
void CTessalyDoc::EndCompositeMode(bool commit) {
  if (commit)
    CommitComposite();
  else
    CancelComposite();
  compositeMode = 0;
  if (g_pMainFrame) g_pMainFrame->toolType = 0;
  if (commit) ShowEditorView(4);
}

// ---- New plain picture ------------------------------------------------------------------
void CTessalyDoc::OnNewPlainImage() {
  // The old visible rectangle is taken before the picture is replaced so the repaint covers both
  // the old and the new area.
  const CRect before = image && g_pView ? g_pView->GetVisibleImageRect() : CRect();
  // The flag is set even if the dialog is cancelled.
  sizeEditable = 1;
  // The current picture stays until the new one exists.
  if (fillDlg->DoModal() != IDOK) return;
  // COLORREF keeps red in the low byte, then green, then blue. For example, 0x00FF8000 gives red
  // 0x00, green 0x80 and blue 0xFF.
  const COLORREF color = fillDlg->color;
  auto plain = std::make_unique<CZnImage>(fillDlg->width, fillDlg->length, static_cast<BYTE>(color & 0xFF),
                                          static_cast<BYTE>((color >> 8) & 0xFF),
                                          static_cast<BYTE>((color >> 16) & 0xFF));
  // A new plain picture replaces the current one without writing a history state.
  delete image;
  image = plain.release();
  if (g_pView) {
    g_pView->UpdateZoom();
    // Mode 1 is set after the zoom is recomputed for the new size, as ShowEditorView does.
    g_pView->displayMode = 1;
    if (g_pView->m_hWnd) {
      CRect after = g_pView->GetVisibleImageRect();
      CRect both;
      both.UnionRect(before, after);
      g_pView->InvalidateRect(&both);
      g_pView->UpdateScrollSizes();
    }
  }
}
