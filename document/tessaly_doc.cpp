/*
 * Keeps the document state for the source and output lists: scanning a chosen folder for JPEG
 * names, naming and cleaning the temporary working files, writing the HTML preview pages, sizing
 * and switching the preview panes, and exporting the lists as CSV. The constructor records itself
 * in g_pDoc, cleans the working folder of names it recognises, and registers every command and
 * update handler. fileNames, marks, outputUrls and outputPaths are shared with the run code; busy,
 * set during a run, disables commands here. The destructor deletes the snapshot and material files
 * this document named.
 */
#include "document/tessaly_doc.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/main_frame.h"
#include "app/resize_panes.h"
#include "app/tessaly_view.h"
#include "platform/base/atomic_file.h"
#include "platform/base/file.h"
#include "platform/base/profile.h"
#include "platform/base/text.h"
#include "platform/base/working_folder.h"
#include "platform/ui/common_dialogs.h"
#include "res/resource.h"
#include "res/string_table.h"

// Set by the constructor and OnNewDocument, and cleared by the destructor only when it still
// points at that document.
CTessalyDoc* g_pDoc = nullptr;

namespace {

// Shown when WriteFileAtomically fails during a CSV export.
constexpr const char* kCsvFailed = "ファイルに書き込みできません。同名のファイルを開いていませんか？";
// Both page names are also among the names CleanWorkingFolder deletes.
constexpr const char* kLeftPageName = "ReSizeLeftView.htm";
constexpr const char* kRightPageName = "ReSizeRightView.htm";

// The index of a working-file name `prefix` + decimal + ".tmp"; false for
// any other name.
bool WorkingFileIndex(const std::string& name, const std::string& prefix, long long& index) {
  const std::string suffix = ".tmp";
  // The name must be strictly longer than prefix plus ".tmp", so digits below is never empty and
  // digits[0] is safe.
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  std::size_t start = digits[0] == '-' ? 1 : 0;
  // At most 11 characters keeps stoll within long long; a lone "-" is rejected.
  if (start == digits.size() || digits.size() > 11) return false;
  for (std::size_t i = start; i < digits.size(); ++i)
    if (digits[i] < '0' || digits[i] > '9') return false;
  // For a prefix P, "P12.tmp" gives 12 and "P-3.tmp" gives -3, while "P012.tmp" is refused, as is
  // any name with a non-digit.
  if (digits.size() > 1 + start && digits[start] == '0') return false;  // no leading zeros in our names
  index = std::stoll(digits);
  return true;
}

void DeleteIfFile(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a link is unlinked itself and its target is untouched;
  // directories are never removed here.
  if (lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) unlink(path.c_str());
}

// "sheet-" and six characters: the folders the contact sheet makes for its parts.
bool IsSheetFolderName(const std::string& name) {
  // The length 12 is the six characters of "sheet-" plus six more.
  return name.size() == 12 && name.compare(0, 6, "sheet-") == 0;
}

// Removes a part folder and the regular files in it; a link or anything else
// found there is left alone (and so is the folder, then).
void RemoveSheetFolder(const std::string& path) {
  struct stat st;
  // lstat keeps a link to a directory from being followed.
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  if (DIR* dir = opendir(path.c_str())) {
    // Names are gathered first and files deleted after closedir, so the directory is not changed
    // while being read.
    std::vector<std::string> files;
    while (dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") files.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : files) {
      const std::string file = path + "/" + name;
      if (lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(file.c_str());
    }
  }
  // rmdir fails while anything remains, so a folder still holding a link or subfolder stays.
  rmdir(path.c_str());
}

}  // namespace

// ---- Construction -------------------------------------------------------------------
CTessalyDoc::CTessalyDoc() {
  // tempFolder is set before anything names a working file.
  InitTempFolder();
  g_pDoc = this;
  CleanWorkingFolder();

  // Command ids are bound to handlers here; the four Register calls below add the handlers of the
  // other command groups.
  OnCommandId(ID_OPEN_SOURCE_FOLDER, &CTessalyDoc::OnOpenSourceFolder);
  OnUpdateCommandUI(ID_OPEN_SOURCE_FOLDER, &CTessalyDoc::OnUpdateOpenSourceFolder);
  OnCommandId(ID_RIGHT_PANE_ACTUAL, &CTessalyDoc::OnRightPaneActualSize);
  OnCommandId(ID_RIGHT_PANE_FIT, &CTessalyDoc::OnRightPaneFit);
  OnCommandId(ID_LEFT_PANE_ACTUAL, &CTessalyDoc::OnLeftPaneActualSize);
  OnCommandId(ID_LEFT_PANE_FIT, &CTessalyDoc::OnLeftPaneFit);
  OnUpdateCommandUI(ID_RIGHT_PANE_ACTUAL, &CTessalyDoc::OnUpdateRightPaneActualSize);
  OnUpdateCommandUI(ID_RIGHT_PANE_FIT, &CTessalyDoc::OnUpdateRightPaneFit);
  OnUpdateCommandUI(ID_LEFT_PANE_ACTUAL, &CTessalyDoc::OnUpdateLeftPaneActualSize);
  OnUpdateCommandUI(ID_LEFT_PANE_FIT, &CTessalyDoc::OnUpdateLeftPaneFit);
  OnCommandId(ID_EXPORT_LEFT_CSV, &CTessalyDoc::OnExportLeftListCsv);
  OnCommandId(ID_EXPORT_RIGHT_CSV, &CTessalyDoc::OnExportRightListCsv);
  OnCommandId(ID_EXPORT_BOTH_CSV, &CTessalyDoc::OnExportBothListsCsv);
  OnUpdateCommandUI(ID_EXPORT_LEFT_CSV, &CTessalyDoc::OnUpdateExportCsv);
  // The right-list export needs only source files, not results, so it shares the batch commands'
  // test.
  OnUpdateCommandUI(ID_EXPORT_RIGHT_CSV, &CTessalyDoc::OnUpdateBatchCommand);
  OnUpdateCommandUI(ID_EXPORT_BOTH_CSV, &CTessalyDoc::OnUpdateExportCsv);
  OnCommandId(ID_BROWSER_BACK, &CTessalyDoc::OnBrowserBack);
  OnCommandId(ID_BROWSER_FORWARD, &CTessalyDoc::OnBrowserForward);
  OnCommandId(ID_SHOW_FILE_NAMES, &CTessalyDoc::OnShowFileNames);
  OnCommandId(ID_FILE_SAVE, &CTessalyDoc::OnFileSave);
  RegisterCompositeCommands();
  RegisterEditorCommands();
  RegisterEffectCommands();
  RegisterBatchCommands();
}

CTessalyDoc::~CTessalyDoc() {
  // Snapshots 0 through historyTop inclusive, then one material file per listed source index.
  for (int i = 0; i <= historyTop; ++i) DeleteIfFile(GetHistoryFileName(i));
  for (std::size_t j = 0; j < fileNames.size(); ++j) DeleteIfFile(GetMaterialFileName(static_cast<int>(j)));
  // Runs after the deletions so the folder can be empty by then.
  RemoveWorkingFolderIfEmpty();
  delete image;
  delete reducedImage;
  if (g_pDoc == this) g_pDoc = nullptr;
}

void CTessalyDoc::InitTempFolder() {
  tempFolder = WorkingFolderPath();
  // A trailing slash is dropped so names can be joined with "/".
  if (!tempFolder.empty() && tempFolder.back() == '/') tempFolder.pop_back();
}

void CTessalyDoc::CleanWorkingFolder() {
  // Creates the folder (or checks the one there); only our own file names
  // found in it are deleted: snapshots and materials up to the stored
  // counters, and the two pages. However large a counter is, the work is
  // bounded by what the folder holds.
  std::string folder, error;
  if (!PrepareWorkingFolder(folder, error)) return;
  // The counters bound which indices are deleted: with temp_file at 5, snapshots 0 to 5 go and a
  // snapshot 6 is left.
  const int snapshots = GetProfileInt("counter", "temp_file", 0);
  const int materials = GetProfileInt("counter", "kv_temp_file", 0);
  const std::string stem = LoadStringResource(IDS_TEMP_FILE_STEM);
  std::vector<std::string> doomed;
  std::vector<std::string> sheetFolders;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      long long index = 0;
      if (WorkingFileIndex(name, stem, index)) {
        // Negative indices, which WorkingFileIndex accepts, are never deleted.
        if (index >= 0 && index <= snapshots) doomed.push_back(name);
      } else if (WorkingFileIndex(name, "kv_" + stem, index)) {
        if (index >= 0 && index <= materials) doomed.push_back(name);
      } else if (name == kLeftPageName || name == kRightPageName) {
        doomed.push_back(name);
      } else if (IsSheetFolderName(name)) {
        sheetFolders.push_back(name);
      }
    }
    closedir(dir);
  }
  // Deleting after closedir leaves the folder unchanged during the scan.
  for (const std::string& name : doomed) DeleteIfFile(folder + name);
  // The contact sheet's part folders of a run that never ended.
  for (const std::string& name : sheetFolders) RemoveSheetFolder(folder + name);
}

BOOL CTessalyDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  // Pointed at this document again whenever a new document is started.
  g_pDoc = this;
  return TRUE;
}

std::string CTessalyDoc::GetHistoryFileName(int index) const {
  // Built in the shape WorkingFileIndex parses when the folder is cleaned.
  return tempFolder + "/" + LoadStringResource(IDS_TEMP_FILE_STEM) + IntToText(index) + ".tmp";
}

std::string CTessalyDoc::GetMaterialFileName(int index) const {
  return tempFolder + "/kv_" + LoadStringResource(IDS_TEMP_FILE_STEM) + IntToText(index) + ".tmp";
}

// Every per-file list is emptied together so none is left longer than fileNames.
void CTessalyDoc::ClearSourceLists() {
  fileNames.clear();
  markedNames.clear();
  marks.clear();
  meanRed.clear();
  meanGreen.clear();
  meanBlue.clear();
  outputUrls.clear();
  markedUrls.clear();
  outputPaths.clear();
}

// ---- Source folder ----------------------------------------------------------------
void CTessalyDoc::OnUpdateOpenSourceFolder(CCmdUI* pCmdUI) {
  // Only disables; when not busy the item keeps its default state.
  if (busy) pCmdUI->Enable(FALSE);
}

void CTessalyDoc::OnOpenSourceFolder() {
  if (busy) return;
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                     "Jpegファイル(*.jpg,*.jpeg)|*.jp*g||");
  if (dialog.DoModal() != IDOK) return;
  std::string path = dialog.GetPathName();
  std::string name = dialog.GetFileName();
  // Guards the subtraction below, which would wrap if the name were longer than the path.
  if (name.size() > path.size()) return;
  // The folder keeps its trailing separator, so sourceFolder + fileName forms a full path
  // everywhere.
  sourceFolder = path.substr(0, path.size() - name.size());
  RebuildSourceList();
  if (g_pMainFrame) {
    // Selects the row of the file picked in the dialog.
    for (std::size_t i = 0; i < fileNames.size(); ++i)
      if (fileNames[i] == name) g_pMainFrame->SetRightListCurSel(static_cast<int>(i));
    g_pMainFrame->RefreshRightPane();
  }
}

std::vector<std::string> CTessalyDoc::ListJpegNames(const std::string& folder) {
  std::vector<std::string> names;
  // An empty folder reads the current directory.
  if (DIR* dir = opendir(folder.empty() ? "." : folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      // The pattern matches both .jpg and .jpeg endings.
      if (MatchesPattern(name, "*.jp*g")) names.push_back(name);
    }
    closedir(dir);
  }
  // Case-insensitive first, with a byte tiebreak, so names differing only in case still get one
  // fixed order.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return LessNoCaseThenBytes(a, b); });
  return names;
}

void CTessalyDoc::RebuildSourceList() {
  // Rows are deleted by the lists' own counts, so no row is left behind
  // whatever the lists held.
  if (g_pMainFrame) {
    // Deleted from the last row down, so each remaining index stays valid.
    for (int i = g_pMainFrame->GetRightListCount() - 1; i >= 0; --i) g_pMainFrame->DeleteRightListString(i);
    g_pMainFrame->ResetLeftList();
  }
  ClearSourceLists();
  for (const std::string& name : ListJpegNames(sourceFolder)) {
    fileNames.push_back(name);
    // Every file starts marked.
    marks.push_back(1);
  }
  if (g_pMainFrame)
    for (std::size_t i = 0; i < fileNames.size(); ++i) g_pMainFrame->InsertRightListItem(static_cast<int>(i));
}

// ---- Preview pages ---------------------------------------------------------------
std::string CTessalyDoc::PreviewPageText(const std::string* imagePath, int width) {
  const std::string q = "\"";
  // A width of -1 leaves the width attribute off, so the image shows at actual size.
  std::string page = "<html>\r\n\t<head>\r\n\t\t<title></title>\r\n\t</head>\r\n";
  page += "\t<body bgcolor=" + q + "#FFFFFF" + q + "topmargin=" + q + "0" + q + "leftmargin=" + q + "0" + q +
          "ondragover" + "=" + q + "return false" + q + "ondragstart" + "=" + q + "return false" + q + ">\r\n";
  if (imagePath) {
    // The path as a file address, percent-encoded, then escaped for the
    // attribute: a name can never end the attribute or point elsewhere.
    page += "\t\t<img src=" + q + HtmlEscape(FileUrlFromPath(*imagePath)) + q;
    // Only a non-negative width is written, which makes this a fit page.
    if (width >= 0) page += "width=" + q + IntToText(width) + q;
    page += ">\r\n";
  }
  page += "\t</body>\r\n</html>";
  return page;
}

namespace {
bool ReplacePage(const std::string& pagePath, const std::string& text) {
  // Only absolute page paths are written.
  if (pagePath.empty() || pagePath[0] != '/') return false;
  try {
    // Deleting first means an existing link at the path is replaced rather than written through.
    DeleteIfFile(pagePath);
    CFile file(pagePath, CFile::modeCreate | CFile::modeWrite | CFile::modePrivate);
    file.Write(text.data(), static_cast<UINT>(text.size()));
    file.Close();
    return true;
  } catch (const CFileException&) {
    // A page that failed partway is removed rather than left half-written.
    DeleteIfFile(pagePath);
    return false;
  }
}
}  // namespace

bool CTessalyDoc::WritePreviewPageFit(const std::string& pagePath, const std::string& imagePath, int width) {
  // A negative width is clamped to 0, so the page still carries a width attribute.
  return ReplacePage(pagePath, PreviewPageText(&imagePath, std::max(0, width)));
}

bool CTessalyDoc::WritePreviewPageActual(const std::string& pagePath, const std::string& imagePath) {
  return ReplacePage(pagePath, PreviewPageText(&imagePath, -1));
}

bool CTessalyDoc::WriteBlankPreviewPage(const std::string& pagePath) {
  return ReplacePage(pagePath, PreviewPageText(nullptr, -1));
}

// The pane is cw by ch and the image iw by ih; a zero or negative image dimension falls back to
// the pane width less 17.
int CTessalyDoc::FitWidth(int cw, int ch, int iw, int ih) {
  int width;
  if (iw <= 0 || ih <= 0)
    width = cw - 17;
  else if (static_cast<double>(ch) / ih > static_cast<double>(cw) / iw)
    width = cw - 17;  // the pane is relatively taller: the width limits
  else
    width = static_cast<int>(static_cast<double>(iw) * ch / ih);  // the height limits
  return std::max(0, width);
}

CSize CTessalyDoc::GetSourceImageSize(int index) const {
  // An index outside fileNames gives a 0 by 0 size.
  if (index < 0 || static_cast<std::size_t>(index) >= fileNames.size()) return CSize(0, 0);
  CZnImage probe;
  return probe.GetFileImageSize(sourceFolder + fileNames[static_cast<std::size_t>(index)]);
}

CSize CTessalyDoc::GetOutputImageSize(int index) const {
  // Output indices follow outputPaths, which holds the written results in the order they were
  // listed.
  if (index < 0 || static_cast<std::size_t>(index) >= outputPaths.size()) return CSize(0, 0);
  CZnImage probe;
  return probe.GetFileImageSize(outputPaths[static_cast<std::size_t>(index)]);
}

void CTessalyDoc::OnRightPaneActualSize() {
  if (!g_pRightPane) return;
  // 0 means actual size and 1 fit; the pane is redrawn at once to show it.
  g_pRightPane->fitToPane = 0;
  if (g_pMainFrame) g_pMainFrame->RefreshRightPane();
}

void CTessalyDoc::OnRightPaneFit() {
  if (!g_pRightPane) return;
  g_pRightPane->fitToPane = 1;
  if (g_pMainFrame) g_pMainFrame->RefreshRightPane();
}

void CTessalyDoc::OnLeftPaneActualSize() {
  if (!g_pLeftPane) return;
  g_pLeftPane->fitToPane = 0;
  if (g_pMainFrame) g_pMainFrame->RefreshLeftPane();
}

void CTessalyDoc::OnLeftPaneFit() {
  if (!g_pLeftPane) return;
  g_pLeftPane->fitToPane = 1;
  if (g_pMainFrame) g_pMainFrame->RefreshLeftPane();
}

void CTessalyDoc::OnUpdateRightPaneActualSize(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(g_pRightPane && g_pRightPane->fitToPane == 0);
  // Enabled only while a row of the right list is selected.
  pCmdUI->Enable(g_pMainFrame && g_pMainFrame->GetRightListCurSel() >= 0);
}

void CTessalyDoc::OnUpdateRightPaneFit(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(g_pRightPane && g_pRightPane->fitToPane != 0);
  pCmdUI->Enable(g_pMainFrame && g_pMainFrame->GetRightListCurSel() >= 0);
}

void CTessalyDoc::OnUpdateLeftPaneActualSize(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(g_pLeftPane && g_pLeftPane->fitToPane == 0);
  pCmdUI->Enable(g_pMainFrame && g_pMainFrame->GetLeftListCurSel() >= 0);
}

void CTessalyDoc::OnUpdateLeftPaneFit(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(g_pLeftPane && g_pLeftPane->fitToPane != 0);
  pCmdUI->Enable(g_pMainFrame && g_pMainFrame->GetLeftListCurSel() >= 0);
}

// ---- CSV export ------------------------------------------------------------------
namespace {

// One field of a record. A path holding a comma, a double quote, CR or LF is
// quoted, its quotes doubled, so that the record stays whole; every other
// path is written as it is.
std::string CsvField(const std::string& text) {
  // For example a"b,c becomes "a""b,c" with the whole field quoted.
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

std::string CTessalyDoc::LeftListCsv() const {
  std::string text;
  // One result path a line, in outputPaths order.
  for (const std::string& path : outputPaths) text += CsvField(path) + "\r\n";
  return text;
}

std::string CTessalyDoc::RightListCsv() const {
  std::string text;
  for (std::size_t i = 0; i < fileNames.size(); ++i)
    if (IsMarked(i)) text += CsvField(sourceFolder + fileNames[i]) + "\r\n";
  return text;
}

std::string CTessalyDoc::BothListsCsv() const {
  // The k-th marked file pairs with the k-th result; a marked file beyond
  // the results gets an empty first field.
  std::string text;
  std::size_t k = 0;
  // With marks 1, 0, 1 and one result, the rows are (result 0, file 0) and (empty, file 2).
  for (std::size_t i = 0; i < fileNames.size(); ++i) {
    if (!IsMarked(i)) continue;
    std::string output = k < outputPaths.size() ? outputPaths[k] : std::string();
    text += CsvField(output) + "," + CsvField(sourceFolder + fileNames[i]) + "\r\n";
    ++k;
  }
  return text;
}

void CTessalyDoc::ExportCsv(const std::string& text) {
  CFileDialog dialog(FALSE, ".csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "csv(コンマ区切り)|*.csv||");
  if (dialog.DoModal() != IDOK) return;
  std::string error;
  // The text is written in one atomic step with mode 0666; any failure shows kCsvFailed.
  if (!WriteFileAtomically(dialog.GetPathName(), text, 0666, error)) AfxMessageBox(kCsvFailed, MB_OK);
}

void CTessalyDoc::OnExportLeftListCsv() { ExportCsv(LeftListCsv()); }
void CTessalyDoc::OnExportRightListCsv() { ExportCsv(RightListCsv()); }
void CTessalyDoc::OnExportBothListsCsv() { ExportCsv(BothListsCsv()); }

// outputUrls is filled by RunWalk::Begin, so the left and both-list exports stay off until a run
// has started, and while busy.
void CTessalyDoc::OnUpdateExportCsv(CCmdUI* pCmdUI) { pCmdUI->Enable(!outputUrls.empty() && !busy); }

void CTessalyDoc::OnUpdateBatchCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(!fileNames.empty() && !busy); }

// ---- Run state -----------------------------------------------------------------------
void CTessalyDoc::EndProcessing() {
  // Clearing busy is what Walk's stop test sees, and it re-enables the commands that test busy.
  busy = 0;
  if (g_pMainFrame) g_pMainFrame->OnRunEnded();
}

// ---- Commands reached only by id ------------------------------------------------------
void CTessalyDoc::OnBrowserBack() {
  if (g_pResizeView) g_pResizeView->GoBack();
}

void CTessalyDoc::OnBrowserForward() {
  if (g_pResizeView) g_pResizeView->GoForward();
}

void CTessalyDoc::OnShowFileNames() {
  // A copy is iterated, so a change to fileNames while a message box is open cannot disturb the
  // loop.
  std::vector<std::string> names = fileNames;
  for (const std::string& name : names) AfxMessageBox(name, MB_OK);
}

// Saves under the document's current path name.
void CTessalyDoc::OnFileSave() { OnSaveDocument(GetPathName()); }
