/*
 * Serves the settings dialog that the trim, size, split and composite commands share, and supplies
 * the output-name checks that the other batch dialogs call at OK. A kind number picks, through one
 * table, the caption and which of the fifteen switchable controls are shown. The same table
 * decides during data exchange whether a numeric edit is validated or only read when it is valid.
 * OnInitDialog fills the edits, checks and slider from the profile and enables OK only while the
 * folder name is non-empty. OnOK writes every value back to the profile before it runs the name
 * and ratio checks, so a refused OK still leaves the typed values stored.
 */
#include "dialogs/output_settings_dlg.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "platform/base/profile.h"
#include "platform/base/services.h"
#include "platform/base/text.h"
#include "res/output_settings_template.h"

namespace {

// The fifteen controls that come and go with the kind.
constexpr std::array<int, 15> kKindControls = {
    IDC_OUT_RATIO_LABEL,  IDC_OUT_RATIO_HEIGHT, IDC_OUT_RATIO_WIDTH, IDC_OUT_WIDTH_LABEL,
    IDC_OUT_HEIGHT_LABEL, IDC_OUT_RATIO_COLON,  IDC_OUT_ADD_MARGIN,  IDC_OUT_SIZE_WIDTH,
    IDC_OUT_SIZE_HEIGHT,  IDC_OUT_SPLIT_WIDTH,  IDC_OUT_SPLIT_HEIGHT, IDC_OUT_SAVE_ALL,
    IDC_OUT_DECAY_GROUP,  IDC_OUT_DECAY_ECHO,   IDC_OUT_DECAY,
};

// One kind's view: the caption given to the window and the ids from kKindControls that it shows;
// every other switchable control is hidden.
struct KindView {
  const char* caption;
  std::vector<int> shown;
};

const std::map<int, KindView>& Kinds() {
  // Built once, on first use, as a function-local static. Kinds 7 and 8 show none of the
  // switchable controls. A kind missing from the map gets no caption, and KindShows is false for
  // every id.
  static const std::map<int, KindView> kinds = {
      {1, {"トリミング設定", {IDC_OUT_RATIO_WIDTH, IDC_OUT_RATIO_HEIGHT, IDC_OUT_RATIO_LABEL, IDC_OUT_RATIO_COLON}}},
      {2, {"サイズ変更設定", {IDC_OUT_SIZE_WIDTH, IDC_OUT_SIZE_HEIGHT, IDC_OUT_WIDTH_LABEL, IDC_OUT_HEIGHT_LABEL}}},
      {3, {"分割設定", {IDC_OUT_SPLIT_WIDTH, IDC_OUT_SPLIT_HEIGHT, IDC_OUT_WIDTH_LABEL, IDC_OUT_HEIGHT_LABEL,
                    IDC_OUT_ADD_MARGIN}}},
      {4, {"比較明合成設定", {IDC_OUT_SAVE_ALL}}},
      {5, {"比較暗合成設定", {IDC_OUT_SAVE_ALL}}},
      {6, {"加算平均設定", {IDC_OUT_SAVE_ALL}}},
      {7, {"移動体検出", {}}},
      {8, {"移動体消去", {}}},
      {9, {"比較明合成（流星モード）設定", {IDC_OUT_SAVE_ALL, IDC_OUT_DECAY_GROUP, IDC_OUT_DECAY, IDC_OUT_DECAY_ECHO}}},
      {10, {"比較明合成（流星モード、逆回転）設定",
            {IDC_OUT_SAVE_ALL, IDC_OUT_DECAY_GROUP, IDC_OUT_DECAY, IDC_OUT_DECAY_ECHO}}},
      {11, {"比較明合成（流星モード、両端）設定",
            {IDC_OUT_SAVE_ALL, IDC_OUT_DECAY_GROUP, IDC_OUT_DECAY, IDC_OUT_DECAY_ECHO}}},
      {12, {"加算設定", {IDC_OUT_SAVE_ALL}}},
  };
  return kinds;
}

// The profile values and the edits they fill, in the order they are written.
struct TextEntry {
  const char* entry;
  const char* fallback;
  int id;
};
// Each entry fills its edit at init with the profile string or the fallback, and OnOK writes the
// edit's text back under the same entry.
constexpr std::array<TextEntry, 8> kTextEntries = {{
    {"edit1", "編集後", IDC_OUT_FOLDER},
    {"edit2", "", IDC_OUT_PREFIX},
    {"edit3", "297", IDC_OUT_RATIO_HEIGHT},
    {"edit4", "210", IDC_OUT_RATIO_WIDTH},
    {"editWidth", "300", IDC_OUT_SIZE_WIDTH},
    {"editLength", "200", IDC_OUT_SIZE_HEIGHT},
    {"editWidth2", "100", IDC_OUT_SPLIT_WIDTH},
    {"editLength2", "100", IDC_OUT_SPLIT_HEIGHT},
}};

constexpr const char* kRatioTermMessage = "縦横の比には 1 以上の整数を入力してください。";

}  // namespace

const char* const kPlainFolderNameMessage =
    "フォルダー名には「/」を含まない一つの名前を入力してください（「.」「..」は使えません）。";
const char* const kSafePrefixMessage = "ファイル名の先頭に付ける文字に「/」は使えません。";

// Rejects an empty name, the two dot names, any slash and any embedded NUL: "out" passes, while
// "a/b", "." and ".." fail.
bool IsPlainOutputName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// Looser than the folder check: an empty prefix and prefixes made only of dots pass, because the
// prefix is joined in front of a name and never used alone; only a slash or a NUL fails.
bool IsSafeOutputPrefix(const std::string& prefix) {
  return prefix.find('/') == std::string::npos && prefix.find('\0') == std::string::npos;
}

// The folder name is checked first, so when both names are bad only its message shows and the
// focus lands on it. On false the caller returns from OnOK and the dialog stays open.
bool CheckOutputNames(CDialog& dialog, CEdit& folderEdit, CEdit& prefixEdit) {
  if (!IsPlainOutputName(folderEdit.GetWindowText())) {
    AfxMessageBox(kPlainFolderNameMessage);
    dialog.GotoDlgCtrl(&folderEdit);
    return false;
  }
  if (!IsSafeOutputPrefix(prefixEdit.GetWindowText())) {
    AfxMessageBox(kSafePrefixMessage);
    dialog.GotoDlgCtrl(&prefixEdit);
    return false;
  }
  return true;
}

// Both handlers are registered before the window exists; OnInitDialog also calls the folder
// handler once by hand at its end.
COutputSettingsDlg::COutputSettingsDlg(int kind, CWnd* pParent)
    : CDialog(OutputSettingsTemplate(), pParent), commandKind(kind) {
  OnCommandId(IDC_OUT_FOLDER, EN_CHANGE, &COutputSettingsDlg::OnChangeFolderName);
  OnNotifyId(IDC_OUT_DECAY, NM_CUSTOMDRAW, &COutputSettingsDlg::OnCustomDrawDecay);
}

std::string COutputSettingsDlg::CaptionFor(int kind) {
  auto it = Kinds().find(kind);
  return it == Kinds().end() ? std::string() : it->second.caption;
}

// Linear search over the kind's few ids; an unknown kind shows nothing.
bool COutputSettingsDlg::KindShows(int kind, int id) {
  auto it = Kinds().find(kind);
  if (it == Kinds().end()) return false;
  const auto& shown = it->second.shown;
  return std::find(shown.begin(), shown.end(), id) != shown.end();
}

void COutputSettingsDlg::ExchangeNumber(CDataExchange* pDX, int id, int& value, int lo, int hi,
                                        bool ranged) {
  // While loading, every edit is filled whether it is shown or not. While saving, a shown edit
  // goes through the normal text exchange, and the ranged ones also through the min/max check,
  // either of which can stop the save.
  if (KindShows(commandKind, id) || !pDX->m_bSaveAndValidate) {
    DDX_Text(pDX, id, value);
    if (ranged) DDV_MinMaxInt(pDX, value, lo, hi);
    return;
  }
  // Hidden: the user cannot see or mend it, so it must not block OK.
  if (auto parsed = ParseInt(GetDlgItemText(id))) {
    if (!ranged || (*parsed >= lo && *parsed <= hi)) value = *parsed;
  }
}

void COutputSettingsDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_OUT_RATIO_LABEL, ratioLabel);
  DDX_Control(pDX, IDC_OUT_RATIO_HEIGHT, ratioHeightEdit);
  DDX_Control(pDX, IDC_OUT_RATIO_WIDTH, ratioWidthEdit);
  DDX_Control(pDX, IDC_OUT_WIDTH_LABEL, widthLabel);
  DDX_Control(pDX, IDC_OUT_HEIGHT_LABEL, heightLabel);
  DDX_Control(pDX, IDC_OUT_RATIO_COLON, ratioColon);
  DDX_Control(pDX, IDC_OUT_ADD_MARGIN, marginCheck);
  DDX_Control(pDX, IDC_OUT_SIZE_WIDTH, sizeWidthEdit);
  DDX_Control(pDX, IDC_OUT_SIZE_HEIGHT, sizeHeightEdit);
  DDX_Control(pDX, IDC_OUT_SPLIT_WIDTH, splitWidthEdit);
  DDX_Control(pDX, IDC_OUT_SPLIT_HEIGHT, splitHeightEdit);
  DDX_Control(pDX, IDC_OUT_SAVE_ALL, saveAllCheck);
  DDX_Control(pDX, IDC_OUT_DECAY_GROUP, decayGroup);
  DDX_Control(pDX, IDC_OUT_DECAY_ECHO, decayEcho);
  DDX_Control(pDX, IDC_OUT_DECAY, decaySlider);
  DDX_Control(pDX, IDC_OUT_FOLDER, folderEdit);
  DDX_Control(pDX, IDC_OUT_PREFIX, prefixEdit);
  DDX_Text(pDX, IDC_OUT_FOLDER, folderName);
  DDX_Text(pDX, IDC_OUT_PREFIX, prefix);
  // The ratio terms are exchanged without a range; kind 1's lower bound of 1 is enforced in OnOK.
  // Sizes take 1..10000 and split sizes 10..1000, checked only when the kind shows them.
  ExchangeNumber(pDX, IDC_OUT_RATIO_HEIGHT, ratioHeight, 0, 0, false);
  ExchangeNumber(pDX, IDC_OUT_RATIO_WIDTH, ratioWidth, 0, 0, false);
  ExchangeNumber(pDX, IDC_OUT_SIZE_HEIGHT, sizeHeight, 1, 10000, true);
  ExchangeNumber(pDX, IDC_OUT_SIZE_WIDTH, sizeWidth, 1, 10000, true);
  ExchangeNumber(pDX, IDC_OUT_SPLIT_WIDTH, splitWidth, 10, 1000, true);
  ExchangeNumber(pDX, IDC_OUT_SPLIT_HEIGHT, splitHeight, 10, 1000, true);
  DDX_Check(pDX, IDC_OUT_ADD_MARGIN, addMargin);
  DDX_Check(pDX, IDC_OUT_SAVE_ALL, saveAll);
  DDX_Slider(pDX, IDC_OUT_DECAY, lightDecay);
}

BOOL COutputSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Only a known kind gets its caption, the shown or hidden state of the switchable controls, and
  // the decay range 0..128; an unknown kind keeps the template's layout.
  if (auto it = Kinds().find(commandKind); it != Kinds().end()) {
    SetWindowText(it->second.caption);
    for (int id : kKindControls) GetDlgItem(id)->ShowWindow(KindShows(commandKind, id) ? SW_SHOW : SW_HIDE);
    decaySlider.SetRange(0, 128, FALSE);
    if (commandKind >= 9 && commandKind <= 11) decaySlider.SetPos(0);
  }
  for (const TextEntry& e : kTextEntries) SetDlgItemText(e.id, GetProfileString("edit", e.entry, e.fallback));
  marginCheck.SetCheck(GetProfileInt("check", "check1", 0) ? BST_CHECKED : BST_UNCHECKED);
  saveAllCheck.SetCheck(GetProfileInt("check", "check2", 0) ? BST_CHECKED : BST_UNCHECKED);
  // Read through the clamping profile helper with bounds 0 and 128, matching the slider range;
  // this position replaces the 0 set above for kinds 9..11.
  decaySlider.SetPos(GetProfileIntClamped("slider", "sliderHikari", 0, 0, 128));
  OnChangeFolderName();
  return TRUE;
}

// Only emptiness is tested while typing; the plain-name rules are left to OnOK.
void COutputSettingsDlg::OnChangeFolderName() {
  CWnd* ok = GetDlgItem(IDOK);
  if (ok) ok->EnableWindow(GetDlgItemText(IDC_OUT_FOLDER).empty() ? FALSE : TRUE);
}

// Each custom draw of the slider rewrites the echo with the slider's current position.
void COutputSettingsDlg::OnCustomDrawDecay(NMHDR*, LRESULT* pResult) {
  decayEcho.SetWindowText(std::to_string(decaySlider.GetPos()));
  *pResult = 0;
}

// The profile writes come first so the typed values survive a rejected OK; only after both checks
// pass does the base OnOK run.
void COutputSettingsDlg::OnOK() {
  // Stored as they stand, before any check, as the user typed them.
  for (const TextEntry& e : kTextEntries) WriteProfileString("edit", e.entry, GetDlgItemText(e.id));
  WriteProfileInt("check", "check1", marginCheck.GetCheck() == BST_CHECKED ? 1 : 0);
  WriteProfileInt("check", "check2", saveAllCheck.GetCheck() == BST_CHECKED ? 1 : 0);
  WriteProfileInt("slider", "sliderHikari", decaySlider.GetPos());

  // Results are written into source folder + folder name under prefix + name:
  // both must stay plain names, so no result can land outside that folder.
  if (!CheckOutputNames(*this, folderEdit, prefixEdit)) return;
  // The trim keeps the largest centred part of the ratio's shape: a term
  // below 1 describes no shape at all.
  if (commandKind == 1) {
    // Only kind 1 checks its terms, width before height. A text that does not parse is passed over
    // here and left to the base OnOK's exchange. A width of 0 stops OK with the message and puts
    // the focus on the width edit.
    for (CEdit* edit : {&ratioWidthEdit, &ratioHeightEdit}) {
      const auto term = ParseInt(edit->GetWindowText());
      if (term && *term < 1) {
        AfxMessageBox(kRatioTermMessage);
        GotoDlgCtrl(edit);
        return;
      }
    }
  }
  CDialog::OnOK();
}
