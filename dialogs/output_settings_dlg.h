// The settings dialog of the composite commands and of trim, size change and
// split: output folder (required), file-name prefix, and what the command
// needs besides (trim ratio, new size, split size and margin, "全画像を保存する",
// the meteor light decay). Its values live in the profile.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

// The names the batch settings dialogs take are joined under the source
// folder: a folder name (and a page or sheet name) must be one plain name,
// and a prefix must not lead out of the output folder.
bool IsPlainOutputName(const std::string& name);
bool IsSafeOutputPrefix(const std::string& prefix);
extern const char* const kPlainFolderNameMessage;
extern const char* const kSafePrefixMessage;
// The check every batch settings dialog makes at OK on its folder-name and
// prefix edits: false when one of them is not as above, after saying so and
// putting the dialog's focus on the edit at fault (the folder name first).
bool CheckOutputNames(CDialog& dialog, CEdit& folderEdit, CEdit& prefixEdit);

class COutputSettingsDlg : public CDialog {
 public:
  // `commandKind` names the command the dialog serves (1 trim, 2 size change,
  // 3 split, 4 lighten ... 12 add); it picks the caption and the controls.
  explicit COutputSettingsDlg(int commandKind, CWnd* pParent = nullptr);

  int commandKind;
  std::string folderName;
  std::string prefix;
  int ratioHeight = 0;
  int ratioWidth = 0;
  int sizeHeight = 0;
  int sizeWidth = 0;
  int splitWidth = 0;
  int splitHeight = 0;
  int addMargin = 0;
  int saveAll = 0;
  int lightDecay = 0;

  // The caption shown for a kind ("" for none).
  static std::string CaptionFor(int kind);
  // Whether the kind shows the control with this id.
  static bool KindShows(int kind, int id);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnChangeFolderName();
  void OnCustomDrawDecay(NMHDR* pNMHDR, LRESULT* pResult);

  CEdit folderEdit, prefixEdit, ratioHeightEdit, ratioWidthEdit, sizeWidthEdit, sizeHeightEdit,
      splitWidthEdit, splitHeightEdit, decayEcho;
  CStatic ratioLabel, ratioColon, widthLabel, heightLabel;
  CButton marginCheck, saveAllCheck, decayGroup;
  CSliderCtrl decaySlider;

 private:
  // Exchanges a numeric edit: checked when the kind shows it; a hidden edit's
  // stored value is taken when it is valid and never blocks OK.
  void ExchangeNumber(CDataExchange* pDX, int id, int& value, int lo, int hi, bool ranged);
};
