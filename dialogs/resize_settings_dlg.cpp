/*
 * Runs the settings dialog of the four resize commands. The kind is read from the global document
 * at init and then drives both the layout and what OnOK stores. OnInitDialog loads the sliders,
 * checks, radio codes and texts from the profile, then shows or hides control sets by kind. The
 * slider, edit and check handlers keep the echoes, the OK button and the dependent controls in
 * step. OnOK checks the output names first and writes the profile back only on success, so a
 * rejected OK stores nothing. Radio groups are stored as fixed codes rather than indexes.
 */
#include "dialogs/resize_settings_dlg.h"

#include <array>

#include "dialogs/output_settings_dlg.h"
#include "document/tessaly_doc.h"
#include "platform/base/profile.h"
#include "platform/base/services.h"
#include "res/resize_settings_template.h"

namespace {

// A radio group stored as one fixed code per button, in button order.
struct RadioGroup {
  const char* entry;
  int fallback;
  std::array<int, 4> buttons;  // 0: no button
  // Button i stands for code firstCode + i: the sharpness buttons stand for 12..15 and the
  // rotation buttons for 5..7. count bounds the loops, so the zero slot is never used.
  int firstCode;
  int count;
};
// A stored code outside a group's range leaves every button of that group unchecked at init. OnOK
// then writes nothing for that group unless the user picks a button.
constexpr std::array<RadioGroup, 3> kRadioGroups = {{
    {"sharpness", 12, {IDC_RS_SHARPEN_NONE, IDC_RS_SHARPEN, IDC_RS_SHARPEN_20, IDC_RS_SHARPEN_30}, 12, 4},
    {"contrast", 16, {IDC_RS_CONTRAST_NONE, IDC_RS_CONTRAST_10, IDC_RS_CONTRAST_20, IDC_RS_CONTRAST_30}, 16, 4},
    {"kaiten", 5, {IDC_RS_ROTATE_NONE, IDC_RS_ROTATE_LANDSCAPE, IDC_RS_ROTATE_PORTRAIT, 0}, 5, 3},
}};

struct TextEntry {
  const char* entry;
  const char* fallback;
  int id;
};
// Each edit is filled from its entry at init and written back under the same entry at OK.
constexpr std::array<TextEntry, 4> kTextEntries = {{
    {"edit123", "image", IDC_RS_FILE_NAME},
    {"edit124", "resize", IDC_RS_FOLDER},
    {"edit125", "mini_", IDC_RS_PREFIX},
    {"edit126", "タイトル", IDC_RS_TITLE},
}};

// The checks in the order of their entries "check1" .. "check7".
constexpr std::array<int, 7> kChecks = {IDC_RS_LINK,     IDC_RS_NEW_WINDOW, IDC_RS_SQUARE,     IDC_RS_EMBED_SIZE,
                                        IDC_RS_ALT_TEXT, IDC_RS_SHOW_FOLDER, IDC_RS_SHOW_RESULT};

// The checks only the index page sets from the profile. "check1" and
// "check2" are also the output settings dialog's margin and save-all
// choices: another kind must not overwrite them with the unchecked state of
// controls it never filled.
bool KindOwnsCheck(int kind, int id) {
  // For example, kind 3 never fills check1 (link), so its hidden, unchecked box would store 0 and
  // clear the output dialog's margin choice; returning false skips that write.
  if (id == IDC_RS_LINK || id == IDC_RS_NEW_WINDOW || id == IDC_RS_EMBED_SIZE || id == IDC_RS_ALT_TEXT) {
    return kind == 2;
  }
  return true;
}

// The page and sheet section: kinds 1 and 4 hide all of it, while kinds 2 and 3 show the subsets
// they use.
constexpr std::array<int, 13> kPageOnlyControls = {
    IDC_RS_PER_ROW_ECHO,    IDC_RS_PER_ROW,   IDC_RS_FILE_NAME,       IDC_RS_TITLE,
    IDC_RS_GAP_ECHO,        IDC_RS_GAP,       IDC_RS_UNITS_LABEL,     IDC_RS_FILE_NAME_LABEL,
    IDC_RS_EXTENSION_LABEL, IDC_RS_TITLE_LABEL, IDC_RS_PER_ROW_LABEL, IDC_RS_GAP_LABEL,
    IDC_RS_GAP_UNITS_LABEL,
};

constexpr const char* kShowFolderText = "リサイズ画像を保存したフォルダを表示";
constexpr const char* kPlainFileNameMessage =
    "ファイル名には「/」を含まない一つの名前を入力してください（「.」「..」は使えません）。";

}  // namespace

// Handlers are registered before the window exists; the three EN_CHANGE handlers all lead to
// UpdateOkButton.
CResizeSettingsDlg::CResizeSettingsDlg(CWnd* pParent) : CDialog(ResizeSettingsTemplate(), pParent) {
  OnNotifyId(IDC_RS_LONG_SIDE, NM_CUSTOMDRAW, &CResizeSettingsDlg::OnCustomDrawLongSide);
  OnNotifyId(IDC_RS_PER_ROW, NM_CUSTOMDRAW, &CResizeSettingsDlg::OnCustomDrawPerRow);
  OnNotifyId(IDC_RS_GAP, NM_CUSTOMDRAW, &CResizeSettingsDlg::OnCustomDrawGap);
  OnNotifyId(IDC_RS_QUALITY, NM_CUSTOMDRAW, &CResizeSettingsDlg::OnCustomDrawQuality);
  OnCommandId(IDC_RS_FILE_NAME, EN_CHANGE, &CResizeSettingsDlg::OnChangeFileName);
  OnCommandId(IDC_RS_FOLDER, EN_CHANGE, &CResizeSettingsDlg::OnChangeFolderName);
  OnCommandId(IDC_RS_PREFIX, EN_CHANGE, &CResizeSettingsDlg::OnChangePrefix);
  OnCommandId(IDC_RS_LINK, BN_CLICKED, &CResizeSettingsDlg::OnClickedLink);
  OnCommandId(IDC_RS_SQUARE, BN_CLICKED, &CResizeSettingsDlg::OnClickedSquare);
}

std::string CResizeSettingsDlg::CaptionFor(int kind) {
  switch (kind) {
    case 1: return "リサイズして画像処理する";
    case 2: return "リサイズしてHTMLファイルを作る";
    case 3: return "リサイズして一枚の画像にまとめる";
    case 4: return "リサイズする";
    default: return "";
  }
}

void CResizeSettingsDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_RS_LONG_SIDE, longSideSlider);
  DDX_Control(pDX, IDC_RS_PER_ROW, perRowSlider);
  DDX_Control(pDX, IDC_RS_GAP, gapSlider);
  DDX_Control(pDX, IDC_RS_QUALITY, qualitySlider);
  DDX_Control(pDX, IDC_RS_LONG_SIDE_ECHO, longSideEcho);
  DDX_Control(pDX, IDC_RS_PER_ROW_ECHO, perRowEcho);
  DDX_Control(pDX, IDC_RS_GAP_ECHO, gapEcho);
  DDX_Control(pDX, IDC_RS_QUALITY_ECHO, qualityEcho);
  DDX_Control(pDX, IDC_RS_FILE_NAME, fileNameEdit);
  DDX_Control(pDX, IDC_RS_FOLDER, folderEdit);
  DDX_Control(pDX, IDC_RS_PREFIX, prefixEdit);
  DDX_Control(pDX, IDC_RS_TITLE, titleEdit);
  DDX_Control(pDX, IDC_RS_LINK, linkCheck);
  DDX_Control(pDX, IDC_RS_NEW_WINDOW, newWindowCheck);
  DDX_Control(pDX, IDC_RS_SQUARE, squareCheck);
  DDX_Control(pDX, IDC_RS_EMBED_SIZE, embedSizeCheck);
  DDX_Control(pDX, IDC_RS_ALT_TEXT, altTextCheck);
  DDX_Control(pDX, IDC_RS_SHOW_FOLDER, showFolderCheck);
  DDX_Control(pDX, IDC_RS_SHOW_RESULT, showResultCheck);
  // Text, slider and check members are exchanged for every kind, hidden controls included, so a
  // hidden edit still hands back the text the profile gave it.
  DDX_Slider(pDX, IDC_RS_LONG_SIDE, longSide);
  DDX_Slider(pDX, IDC_RS_PER_ROW, perRow);
  DDX_Text(pDX, IDC_RS_FILE_NAME, fileName);
  DDX_Text(pDX, IDC_RS_TITLE, pageTitle);
  DDX_Text(pDX, IDC_RS_FOLDER, folderName);
  DDX_Text(pDX, IDC_RS_PREFIX, prefix);
  DDX_Slider(pDX, IDC_RS_GAP, gap);
  DDX_Check(pDX, IDC_RS_LINK, link);
  DDX_Check(pDX, IDC_RS_NEW_WINDOW, newWindow);
  DDX_Slider(pDX, IDC_RS_QUALITY, quality);
  // Each radio exchange starts at the group's first button and yields the index of the checked
  // button, or -1 when none is checked.
  DDX_Radio(pDX, IDC_RS_SHARPEN_NONE, sharpenChoice);
  DDX_Radio(pDX, IDC_RS_CONTRAST_NONE, contrastChoice);
  DDX_Radio(pDX, IDC_RS_ROTATE_NONE, rotationChoice);
  DDX_Check(pDX, IDC_RS_SQUARE, square);
  DDX_Check(pDX, IDC_RS_EMBED_SIZE, embedSize);
  DDX_Check(pDX, IDC_RS_ALT_TEXT, altText);
  DDX_Check(pDX, IDC_RS_SHOW_FOLDER, showFolder);
  DDX_Check(pDX, IDC_RS_SHOW_RESULT, showResult);
}

void CResizeSettingsDlg::ShowControl(int id, bool show) {
  if (CWnd* c = GetDlgItem(id)) c->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CResizeSettingsDlg::OnInitDialog() {
  // The base call runs the load exchange with the member defaults; everything set below overrides
  // it, so the profile values decide the opening state.
  CDialog::OnInitDialog();
  // Without a document the kind is 0: no caption is set, the long-side slider is not set up here,
  // and the switch leaves the template's layout.
  kind_ = g_pDoc ? g_pDoc->commandKind : 0;

  const int slider1 = GetProfileInt("slider", "slider1value", 10);
  const int slider2 = GetProfileInt("slider", "slider2value", 5);
  const int slider3 = GetProfileInt("slider", "slider3value", 10);
  const int slider5 = GetProfileInt("slider", "slider5value", 5);
  // All seven check entries are read up front, with link and new window on by default; which of
  // them reach their controls depends on the kind below.
  std::array<int, 7> checks{};
  const std::array<int, 7> checkDefaults = {1, 1, 0, 0, 0, 0, 0};
  for (std::size_t i = 0; i < checks.size(); ++i) {
    checks[i] = GetProfileInt("check", "check" + std::to_string(i + 1), checkDefaults[i]);
  }

  squareCheck.SetCheck(checks[2] ? BST_CHECKED : BST_UNCHECKED);
  showFolderCheck.SetCheck(checks[5] ? BST_CHECKED : BST_UNCHECKED);
  showResultCheck.SetCheck(checks[6] ? BST_CHECKED : BST_UNCHECKED);
  // Runs the square handler once, so the rotation buttons start disabled when square is stored as
  // on.
  OnClickedSquare();

  for (const RadioGroup& g : kRadioGroups) {
    const int code = GetProfileInt("radio", g.entry, g.fallback);
    for (int i = 0; i < g.count; ++i) {
      // Every button is set explicitly, so only the button whose code matches ends up checked: a
      // stored contrast of 18 checks the third contrast button (16 + 2).
      CheckDlgButton(g.buttons[static_cast<std::size_t>(i)], code == g.firstCode + i ? BST_CHECKED : BST_UNCHECKED);
    }
  }

  perRowSlider.SetRange(1, 20);
  perRowSlider.SetPos(slider2);
  gapSlider.SetRange(0, 25);
  gapSlider.SetPos(slider5);
  // Each text set raises the edit's change notification: the OK test runs here.
  for (const TextEntry& e : kTextEntries) SetDlgItemText(e.id, GetProfileString("edit", e.entry, e.fallback));
  qualitySlider.SetRange(1, 10);
  qualitySlider.SetPos(slider3);

  if (kind_ >= 1 && kind_ <= 4) {
    SetWindowText(CaptionFor(kind_));
    CRect screen;
    if (CWnd* desktop = GetDesktopWindow()) desktop->GetWindowRect(&screen);
    // The slider counts tens of pixels, so its maximum is a tenth of the desktop width: on a
    // screen 1920 pixels wide the range is 1..192, echoed as 10..1920.
    longSideSlider.SetRange(1, screen.Width() / 10);
    longSideSlider.SetPos(slider1);
    showFolderCheck.SetWindowText(kShowFolderText);
  }
  // Kinds 1 and 4 hide the page section and the link options; kind 4 also hides the editing
  // groups, the square check and every radio button.
  switch (kind_) {
    case 1:
    case 4:
      for (int id : kPageOnlyControls) ShowControl(id, false);
      for (int id : {IDC_RS_PAGE_GROUP, IDC_RS_LINK, IDC_RS_NEW_WINDOW, IDC_RS_EMBED_SIZE, IDC_RS_ALT_TEXT,
                     IDC_RS_SHOW_RESULT}) {
        ShowControl(id, false);
      }
      if (kind_ == 4) {
        for (int id : {IDC_RS_EDIT_GROUP, IDC_RS_SHARPEN_GROUP, IDC_RS_CONTRAST_GROUP, IDC_RS_ROTATION_GROUP,
                       IDC_RS_SQUARE}) {
          ShowControl(id, false);
        }
        for (const RadioGroup& g : kRadioGroups) {
          for (int i = 0; i < g.count; ++i) ShowControl(g.buttons[static_cast<std::size_t>(i)], false);
        }
      }
      break;
    // Kind 2 shows the page controls but not the gap ones, and it alone fills the four
    // link-related checks from the profile; OnClickedLink then enables new window only when link
    // is checked.
    case 2:
      for (int id : {IDC_RS_PER_ROW_ECHO, IDC_RS_PER_ROW, IDC_RS_FILE_NAME, IDC_RS_TITLE, IDC_RS_UNITS_LABEL,
                     IDC_RS_FILE_NAME_LABEL, IDC_RS_EXTENSION_LABEL, IDC_RS_TITLE_LABEL, IDC_RS_PER_ROW_LABEL}) {
        ShowControl(id, true);
      }
      linkCheck.SetCheck(checks[0] ? BST_CHECKED : BST_UNCHECKED);
      newWindowCheck.SetCheck(checks[1] ? BST_CHECKED : BST_UNCHECKED);
      embedSizeCheck.SetCheck(checks[3] ? BST_CHECKED : BST_UNCHECKED);
      altTextCheck.SetCheck(checks[4] ? BST_CHECKED : BST_UNCHECKED);
      OnClickedLink();
      showResultCheck.SetWindowText("リサイズ画像を並べたHTMLを表示");
      break;
    // Kind 3 relabels the page section for a JPEG sheet, shows the per-row controls and the file
    // name, and hides the title and the link options.
    case 3:
      SetDlgItemText(IDC_RS_PAGE_GROUP, "まとめ画像設定");
      SetDlgItemText(IDC_RS_FILE_NAME_LABEL, "Jpegファイル名");
      SetDlgItemText(IDC_RS_EXTENSION_LABEL, ".jpg");
      for (int id : {IDC_RS_PER_ROW_ECHO, IDC_RS_PER_ROW, IDC_RS_FILE_NAME, IDC_RS_UNITS_LABEL,
                     IDC_RS_FILE_NAME_LABEL, IDC_RS_EXTENSION_LABEL, IDC_RS_PER_ROW_LABEL}) {
        ShowControl(id, true);
      }
      for (int id : {IDC_RS_TITLE, IDC_RS_TITLE_LABEL, IDC_RS_LINK, IDC_RS_NEW_WINDOW, IDC_RS_EMBED_SIZE,
                     IDC_RS_ALT_TEXT}) {
        ShowControl(id, false);
      }
      showResultCheck.SetWindowText("リサイズ画像を並べたJpeg画像を表示");
      break;
    default:
      break;
  }
  return TRUE;
}

void CResizeSettingsDlg::OnCustomDrawLongSide(NMHDR*, LRESULT* pResult) {
  // Position times ten, because the slider counts tens of pixels: position 64 shows 640.
  longSideEcho.SetWindowText(std::to_string(longSideSlider.GetPos() * 10));
  *pResult = 0;
}

void CResizeSettingsDlg::OnCustomDrawPerRow(NMHDR*, LRESULT* pResult) {
  perRowEcho.SetWindowText(std::to_string(perRowSlider.GetPos()));
  *pResult = 0;
}

void CResizeSettingsDlg::OnCustomDrawGap(NMHDR*, LRESULT* pResult) {
  gapEcho.SetWindowText(std::to_string(gapSlider.GetPos()));
  *pResult = 0;
}

void CResizeSettingsDlg::OnCustomDrawQuality(NMHDR*, LRESULT* pResult) {
  qualityEcho.SetWindowText(std::to_string(qualitySlider.GetPos()));
  *pResult = 0;
}

// All three edits must be non-empty, whatever the kind; the file name counts even for kinds 1 and
// 4, where it is hidden but still holds its profile text or the fallback.
void CResizeSettingsDlg::UpdateOkButton() {
  const bool filled = !GetDlgItemText(IDC_RS_FILE_NAME).empty() && !GetDlgItemText(IDC_RS_FOLDER).empty() &&
                      !GetDlgItemText(IDC_RS_PREFIX).empty();
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(filled ? TRUE : FALSE);
}

void CResizeSettingsDlg::OnChangeFileName() { UpdateOkButton(); }
void CResizeSettingsDlg::OnChangeFolderName() { UpdateOkButton(); }
void CResizeSettingsDlg::OnChangePrefix() { UpdateOkButton(); }

void CResizeSettingsDlg::OnClickedLink() {
  newWindowCheck.EnableWindow(linkCheck.GetCheck() == BST_CHECKED ? TRUE : FALSE);
}

// A checked square disables the rotation buttons; the checked button stays checked and is still
// stored at OK.
void CResizeSettingsDlg::OnClickedSquare() {
  const BOOL enable = squareCheck.GetCheck() == BST_CHECKED ? FALSE : TRUE;
  for (int id : {IDC_RS_ROTATE_NONE, IDC_RS_ROTATE_LANDSCAPE, IDC_RS_ROTATE_PORTRAIT}) {
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(enable);
  }
}

void CResizeSettingsDlg::OnOK() {
  // The resized images go to source folder + folder name under prefix + the
  // source name, and the page or the sheet is named after the file name:
  // each must stay one plain name. The file name only counts where it is used.
  if (!CheckOutputNames(*this, folderEdit, prefixEdit)) return;
  // Kinds 1 and 4 never use the file name, so its hidden value cannot block them.
  if ((kind_ == 2 || kind_ == 3) && !IsPlainOutputName(GetDlgItemText(IDC_RS_FILE_NAME))) {
    AfxMessageBox(kPlainFileNameMessage);
    GotoDlgCtrl(&fileNameEdit);
    return;
  }

  // Reached only after the name checks pass, so a rejected OK writes nothing to the profile.
  WriteProfileInt("slider", "slider1value", longSideSlider.GetPos());
  WriteProfileInt("slider", "slider2value", perRowSlider.GetPos());
  WriteProfileInt("slider", "slider3value", qualitySlider.GetPos());
  WriteProfileInt("slider", "slider5value", gapSlider.GetPos());
  for (const TextEntry& e : kTextEntries) WriteProfileString("edit", e.entry, GetDlgItemText(e.id));
  // Entry names follow kChecks order, so index 0 is check1; the square check at index 2, for
  // example, writes check3.
  for (std::size_t i = 0; i < kChecks.size(); ++i) {
    if (!KindOwnsCheck(kind_, kChecks[i])) continue;
    WriteProfileInt("check", "check" + std::to_string(i + 1), IsDlgButtonChecked(kChecks[i]) == BST_CHECKED ? 1 : 0);
  }
  // Writes the code of the first checked button; a group with no checked button keeps its stored
  // code.
  for (const RadioGroup& g : kRadioGroups) {
    for (int i = 0; i < g.count; ++i) {
      if (IsDlgButtonChecked(g.buttons[static_cast<std::size_t>(i)]) == BST_CHECKED) {
        WriteProfileInt("radio", g.entry, g.firstCode + i);
        break;
      }
    }
  }
  CDialog::OnOK();
}
