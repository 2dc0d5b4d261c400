/*
 * Implements the editor's dialogs: a solid-fill dialog that keeps its colour in the profile and
 * paints a swatch, a history picker that previews a snapshot and accepts only snapshots of the
 * picture's size, a modeless composite window, a file dialog whose side panel shows the BMP header
 * of the selected file next to the edited picture's size, and the mask and photomosaic option
 * dialogs. Each dialog moves its values through DoDataExchange, so callers read members such as
 * width, selectedIndex or mergeMode after DoModal returns IDOK. The fill, composite-mode and file
 * dialogs reach the document through g_pDoc and skip their document steps when it is null; the
 * history picker uses the document passed to it.
 */
#include "dialogs/editor_dialogs.h"

#include <cstdint>

#include "app/main_frame.h"
#include "document/tessaly_doc.h"
#include "platform/base/file.h"
#include "platform/base/profile.h"
#include "platform/base/services.h"
#include "platform/base/text.h"
#include "res/editor_templates.h"
#include "res/string_table.h"

// ---- CFillDlg -------------------------------------------------------------------------
namespace {
// The last colour chosen, kept as a COLORREF (0x00BBGGRR): anything else the
// file may hold is brought into that range.
COLORREF StoredColor(int fallback) {
  // Reads the key that OnColorButton writes; after the clamp, a stored 0x1000000 comes back as
  // 0xFFFFFF and a negative value as 0.
  return static_cast<COLORREF>(GetProfileIntClamped("color", "NewSolid", fallback, 0, 0xFFFFFF));
}
}  // namespace

// Routes clicks on the colour button to OnColorButton; the other controls are bound in
// DoDataExchange.
CFillDlg::CFillDlg(CWnd* pParent) : CDialog(FillTemplate(), pParent) {
  OnCommandId(IDC_FILL_COLOR_BUTTON, BN_CLICKED, &CFillDlg::OnColorButton);
}

// The controls are attached before the values are exchanged; on OK, a width or length outside
// 1..30000 fails the exchange and keeps the dialog open.
void CFillDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_FILL_WIDTH, widthEdit);
  DDX_Control(pDX, IDC_FILL_LENGTH, lengthEdit);
  DDX_Control(pDX, IDC_FILL_SWATCH, swatch);
  DDX_Text(pDX, IDC_FILL_WIDTH, width);
  DDV_MinMaxInt(pDX, width, 1, 30000);
  DDX_Text(pDX, IDC_FILL_LENGTH, length);
  DDV_MinMaxInt(pDX, length, 1, 30000);
}

BOOL CFillDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The colour is reloaded from the profile on every opening, so a colour chosen in an earlier run
  // shows again.
  color = StoredColor(255);
  // The size edits can be changed only when a document exists and allows its size to change;
  // otherwise they are disabled and show the values from an earlier run.
  const BOOL editable = g_pDoc && g_pDoc->sizeEditable ? TRUE : FALSE;
  widthEdit.EnableWindow(editable);
  lengthEdit.EnableWindow(editable);
  return TRUE;
}

void CFillDlg::OnColorButton() {
  // The dialog starts from the stored colour (white when none is stored),
  // and that stored colour stays the fill colour when it is cancelled.
  color = StoredColor(0xFFFFFF);
  CColorDialog dialog(color, CC_FULLOPEN);
  if (dialog.DoModal() != IDOK) return;
  color = dialog.GetColor();
  // Only an accepted colour is written back, and Invalidate makes OnPaint redraw the swatch with
  // it.
  WriteProfileInt("color", "NewSolid", static_cast<int>(color));
  Invalidate();
}

void CFillDlg::OnPaint() {
  // The paint DC is created even when nothing is drawn, which validates the dialog's update region
  // and so ends the WM_PAINT.
  CPaintDC dc(this);
  // WM_PAINT can arrive before DoDataExchange has attached the swatch; without its window there is
  // nothing to draw on.
  if (!swatch.m_hWnd) return;
  CRect rect;
  // The screen rectangle supplies only the swatch's size; drawing goes through the swatch's own
  // DC, whose origin is its top-left corner, so the fill starts at (0, 0).
  swatch.GetWindowRect(&rect);
  CDC* swatchDC = swatch.GetDC();
  if (!swatchDC) return;
  swatchDC->FillSolidRect(0, 0, rect.Width(), rect.Height(), color);
  swatch.ReleaseDC(swatchDC);
}

// ---- CCompositeImageDlg -------------------------------------------------------------------
CCompositeImageDlg::CCompositeImageDlg(CTessalyDoc* doc, CWnd* pParent)
    : CDialog(CompositeImageTemplate(), pParent), doc_(doc) {
  // Every selection change in the history list goes through OnSelChangeList, which can undo it.
  OnCommandId(IDC_HISTORY_LIST, LBN_SELCHANGE, &CCompositeImageDlg::OnSelChangeList);
}

void CCompositeImageDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_HISTORY_LIST, list);
  DDX_Control(pDX, IDC_COMPOSITE_PREVIEW, preview);
}

BOOL CCompositeImageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  list.ResetContent();
  if (doc_) {
    // Rows are inserted in document order, so row i matches history state i, the index
    // GetHistoryFileName takes.
    const int rows = static_cast<int>(doc_->historyRows.size());
    for (int i = 0; i < rows; ++i) list.InsertString(i, doc_->historyRows[static_cast<std::size_t>(i)]);
    const int selected = doc_->historySelection;
    // A document selection outside the list leaves both indexes at -1, so no row is marked and
    // OnPaint draws nothing until a row is picked.
    if (selected >= 0 && selected < rows) {
      list.SetCurSel(selected);
      currentIndex = selected;
      selectedIndex = selected;
    }
  }
  // OK starts disabled and becomes usable only when OnSelChangeList accepts a row other than the
  // current state.
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  return TRUE;
}

bool CCompositeImageDlg::HasImageSize(int index) const {
  // Without a document or picture there is no size to match, and a negative index (nothing
  // selected) is never a match.
  if (!doc_ || !doc_->image || index < 0) return false;
  // Any standard exception while naming or reading the snapshot counts as a mismatch, so an
  // unreadable snapshot cannot be chosen.
  try {
    const std::string path = doc_->GetHistoryFileName(index);
    return CZnImage::GetSnapshotWidth(path) == doc_->image->width &&
           CZnImage::GetSnapshotHeight(path) == doc_->image->height;
  } catch (const std::exception&) {
    return false;
  }
}

void CCompositeImageDlg::OnSelChangeList() {
  const int row = list.GetCurSel();
  // GetCurSel gives -1 when nothing is selected; that case and a snapshot of another size both
  // fall through to the message below.
  if (row >= 0 && HasImageSize(row)) {
    selectedIndex = row;
    // Picking the state that is already current again disables OK.
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(selectedIndex != currentIndex);
    // A one-pixel invalid area is enough to raise WM_PAINT; OnPaint redraws the preview from
    // selectedIndex whatever area was invalidated.
    CRect corner(0, 0, 1, 1);
    InvalidateRect(&corner);
    return;
  }
  AfxMessageBox(LoadStringResource(IDS_SNAPSHOT_SIZE_DIFFERS));
  // The list goes back to the last accepted row, so selectedIndex and the visible selection stay
  // in step; with no accepted row this is -1, which clears the selection.
  list.SetCurSel(selectedIndex);
}

void CCompositeImageDlg::OnPaint() {
  CPaintDC dc(this);
  CZnImage* image = doc_ ? doc_->image : nullptr;
  // Only a state of the picture's own size may become its base plane: one of
  // another size would change the picture's geometry.
  if (!image || image->width <= 0 || image->height <= 0 || !preview.m_hWnd || !HasImageSize(selectedIndex))
    return;
  CRect client;
  preview.GetClientRect(&client);
  const float byHeight = static_cast<float>(client.Height()) / static_cast<float>(image->height);
  const float byWidth = static_cast<float>(client.Width()) / static_cast<float>(image->width);
  // The smaller ratio fits the whole picture inside the preview and keeps its shape: a 200 x 100
  // preview and a 400 x 400 picture give 0.25 by height and 0.5 by width, so the scale is 0.25.
  const float scale = byHeight < byWidth ? byHeight : byWidth;
  try {
    // Each paint reloads the selected snapshot into the picture's base plane before drawing it; a
    // failed load leaves the preview undrawn.
    image->LoadSnapshotToBase(doc_->GetHistoryFileName(selectedIndex));
  } catch (const std::exception&) {
    return;
  }
  CDC* previewDC = preview.GetDC();
  if (!previewDC) return;
  image->DrawBase(previewDC, scale);
  preview.ReleaseDC(previewDC);
}

// ---- CCompositeModeDlg ---------------------------------------------------------------------
CCompositeModeDlg::CCompositeModeDlg(CWnd* pParent) : CDialog(CompositeModeTemplate(), pParent), parent_(pParent) {}

// Creates the window modelessly over the parent saved by the constructor; the constructor itself
// makes no window.
BOOL CCompositeModeDlg::Create() { return CDialog::Create(parent_); }

void CCompositeModeDlg::OnOK() {
  // Being modeless, the window destroys itself instead of ending a modal loop; OK commits the
  // composite before the window goes.
  if (g_pDoc) g_pDoc->EndCompositeMode(true);
  DestroyWindow();
}

void CCompositeModeDlg::OnCancel() {
  // Cancel ends composite mode without committing it.
  if (g_pDoc) g_pDoc->EndCompositeMode(false);
  DestroyWindow();
}

// ---- CCustomFileDialog ---------------------------------------------------------------------
CCustomFilePanel::CCustomFilePanel() : CDialog(CustomFilePanelTemplate(), nullptr) {}

// OFN_ENABLETEMPLATE is always added, whatever flags the caller passes.
CCustomFileDialog::CCustomFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName,
                                     DWORD dwFlags, const char* lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags | OFN_ENABLETEMPLATE, lpszFilter,
                  pParentWnd) {}

INT_PTR CCustomFileDialog::DoModal() {
  // The information panel is created once, without a parent, and reused on later runs.
  if (!panel_.m_hWnd) panel_.Create(static_cast<CWnd*>(nullptr));
  // OnInitDialog is called directly so that the edited picture's size is in the panel before the
  // system dialog opens.
  OnInitDialog();
  return CFileDialog::DoModal();
}

BOOL CCustomFileDialog::OnInitDialog() {
  const CZnImage* image = g_pDoc ? g_pDoc->image : nullptr;
  // Without a document picture or a panel window, the size line keeps its previous text.
  if (image && panel_.m_hWnd)
    panel_.SetDlgItemText(IDC_PANEL_IMAGE_SIZE, "現在編集中の画像サイズは    Width = " + IntToText(image->width) +
                                                    " pixels , Length = " + IntToText(image->height) + " pixels");
  return TRUE;
}

std::string CCustomFileDialog::PanelText(int id) const {
  // Before the panel exists the text is empty.
  return panel_.m_hWnd ? panel_.GetDlgItemText(id) : std::string();
}

namespace {
std::int32_t Int32At(const unsigned char* p) {
  // Assembles a little-endian 32-bit value, the byte order of BMP headers: bytes 20 03 00 00 give
  // 0x320, that is 800.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}
}  // namespace

void CCustomFileDialog::OnFileNameChange() {
  // The file header (14 bytes) and the information header (40 bytes); a file
  // that does not hold both, or does not start as a BMP does, leaves the
  // panel as it was. Only a regular file is read, and the open never waits:
  // a pipe, a device or a folder under the selected name leaves the panel as
  // it was too.
  unsigned char header[54] = {};
  UINT got = 0;
  try {
    CFile file(GetPathName(), CFile::modeRead);
    // Read can return fewer bytes than asked for when the file is short; got records how many
    // arrived.
    got = file.Read(header, sizeof header);
  } catch (const CFileException&) {
    return;
  }
  // 'BM' is the BMP file signature; the panel check comes last, so no text is set on a panel that
  // was never created.
  if (got != sizeof header || header[0] != 'B' || header[1] != 'M' || !panel_.m_hWnd) return;
  // Offsets 18, 22 and 28 hold biWidth, biHeight and biBitCount of the information header, which
  // starts at byte 14; the height is shown with its sign as stored.
  const std::int32_t biWidth = Int32At(header + 18);
  const std::int32_t biHeight = Int32At(header + 22);
  const int biBitCount = header[28] | (header[29] << 8);
  panel_.SetDlgItemText(IDC_PANEL_FILE_SIZE, "選択されている画像サイズは   Width = " + IntToText(biWidth) +
                                                 " pixels , Length = " + IntToText(biHeight) + " pixels");
  const char* depth = nullptr;
  // A bit count that is not listed leaves the depth line as it was.
  switch (biBitCount) {
    case 1: depth = "2色：非対応形式です。"; break;
    case 4: depth = "16色：非対応形式です。"; break;
    case 8: depth = "256色：対応形式です。"; break;
    case 16: depth = "32000色：非対応形式です。"; break;
    case 24: depth = "24ビット色：対応形式です。"; break;
    case 32: depth = "32ビット色：非対応形式です。"; break;
    default: break;
  }
  if (depth) panel_.SetDlgItemText(IDC_PANEL_DEPTH, depth);
}

// ---- COpenMaskDlg ------------------------------------------------------------------------
COpenMaskDlg::COpenMaskDlg(CWnd* pParent) : CDialog(OpenMaskTemplate(), pParent) {}

// DDX_Radio maps the checked button's position in the group, counted from IDC_MASK_NEW, to
// mergeMode.
void COpenMaskDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_MASK_NEW, mergeMode); }

BOOL COpenMaskDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The first radio is checked on every opening, so mergeMode becomes 0 unless the user picks
  // another.
  CheckRadioButton(IDC_MASK_NEW, IDC_MASK_DARKER, IDC_MASK_NEW);
  return TRUE;
}

// ---- Photomosaic dialogs ------------------------------------------------------------------
CMosaicConditionDlg::CMosaicConditionDlg(CWnd* pParent) : CDialog(MosaicConditionTemplate(), pParent) {}

void CMosaicConditionDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_MOSAIC_FINAL_SIZE, finalSlider);
  DDX_Control(pDX, IDC_MOSAIC_MATERIAL_SIZE, materialSlider);
  DDX_Slider(pDX, IDC_MOSAIC_FINAL_SIZE, finalSize);
  DDX_Slider(pDX, IDC_MOSAIC_MATERIAL_SIZE, materialSize);
}

BOOL CMosaicConditionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The ranges are set before the positions, so the stored sizes are placed on the new scales.
  finalSlider.SetRange(1, 10, TRUE);
  materialSlider.SetRange(2, 20, TRUE);
  finalSlider.SetPos(finalSize);
  materialSlider.SetPos(materialSize);
  return TRUE;
}

CMosaicMaterialDlg::CMosaicMaterialDlg(CWnd* pParent) : CDialog(MosaicMaterialTemplate(), pParent) {}

void CMosaicMaterialDlg::DoDataExchange(CDataExchange* pDX) {
  // orientation is the index of the checked button counted from IDC_MOSAIC_UPRIGHT;
  // randomDirection is the check box's state.
  DDX_Radio(pDX, IDC_MOSAIC_UPRIGHT, orientation);
  DDX_Check(pDX, IDC_MOSAIC_RANDOM_CHECK, randomDirection);
}
