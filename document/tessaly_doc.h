// The program's one document: the source folder with its JPEG files and
// their marks, the results of the last run, the run flag, the working folder
// and its files, and the commands of the lists, panes and CSV export.
#pragma once

#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "image/zn_image.h"
#include "platform/ui/frame.h"

class CFillDlg;
class CCompositeModeDlg;

class CTessalyDoc : public CDocument {
 public:
  CTessalyDoc();
  ~CTessalyDoc() override;

  BOOL OnNewDocument() override;
  void Serialize() override {}

  // ---- Fields -------------------------------------------------------------------
  std::vector<std::string> markedNames;
  std::vector<std::string> markedUrls;
  std::vector<int> marks;                // 1 = ○, 0 = ×, parallel to fileNames
  std::vector<std::string> fileNames;    // row i of the source list is file i
  std::vector<std::string> outputUrls;
  std::vector<std::string> outputPaths;  // row i of the output list is file i
  std::vector<std::string> sheetPartPaths;
  std::vector<BYTE> meanRed;
  std::vector<BYTE> meanGreen;
  std::vector<BYTE> meanBlue;
  int busy = 0;
  std::string outputFolder;              // no trailing "/"
  std::string sourceFolder;              // with its trailing "/"
  int commandKind = 0;                   // 0 until a batch command sets it
  int columns = 0;
  BYTE sizeEditable = 1;
  CZnImage* image = nullptr;
  CZnImage* reducedImage = nullptr;
  CZnImage* sheetImage = nullptr;
  BYTE compositeMode = 0;
  int tileSize = 30;
  int mosaicSize = 3000;
  std::string tempFolder;                // the working folder, no trailing "/"
  int historyTop = -1;
  int historyCurrent = -1;

  // ---- Working files --------------------------------------------------------------
  void InitTempFolder();
  std::string GetTempFolder() const { return tempFolder; }
  std::string GetHistoryFileName(int index) const;
  std::string GetMaterialFileName(int index) const;
  std::string GetLeftPagePath() const { return tempFolder + "/ReSizeLeftView.htm"; }
  std::string GetRightPagePath() const { return tempFolder + "/ReSizeRightView.htm"; }
  void ClearSourceLists();

  // ---- Source folder ------------------------------------------------------------------
  void OnOpenSourceFolder();
  void OnUpdateOpenSourceFolder(CCmdUI* pCmdUI);
  void RebuildSourceList();
  // The names of `folder` that match "*.jp*g" (any case; folders too), sorted
  // case-insensitively, ties by bytes.
  static std::vector<std::string> ListJpegNames(const std::string& folder);

  // ---- Preview pages ------------------------------------------------------------------
  static std::string PreviewPageText(const std::string* imagePath, int width);
  // Each replaces the page file; false when it could not be written.
  bool WritePreviewPageFit(const std::string& pagePath, const std::string& imagePath, int width);
  bool WritePreviewPageActual(const std::string& pagePath, const std::string& imagePath);
  bool WriteBlankPreviewPage(const std::string& pagePath);
  // The width of the fit page for a pane of cw x ch and an image of iw x ih.
  static int FitWidth(int cw, int ch, int iw, int ih);
  CSize GetSourceImageSize(int index) const;
  CSize GetOutputImageSize(int index) const;

  void OnRightPaneActualSize();
  void OnRightPaneFit();
  void OnLeftPaneActualSize();
  void OnLeftPaneFit();
  void OnUpdateRightPaneActualSize(CCmdUI* pCmdUI);
  void OnUpdateRightPaneFit(CCmdUI* pCmdUI);
  void OnUpdateLeftPaneActualSize(CCmdUI* pCmdUI);
  void OnUpdateLeftPaneFit(CCmdUI* pCmdUI);

  // ---- CSV export -----------------------------------------------------------------------
  void OnExportLeftListCsv();
  void OnExportRightListCsv();
  void OnExportBothListsCsv();
  void OnUpdateExportCsv(CCmdUI* pCmdUI);
  void OnUpdateBatchCommand(CCmdUI* pCmdUI);
  // The lines of each export, CR LF at the end of each. A field holding a
  // comma, a double quote, CR or LF is quoted (quotes doubled), as RFC 4180
  // does; any other is written as it is.
  std::string LeftListCsv() const;
  std::string RightListCsv() const;
  std::string BothListsCsv() const;

  // ---- Run state --------------------------------------------------------------------
  // Ends a run: clears the flag, hides the processing dialog and, when the
  // window was closed during the run, closes it now.
  void EndProcessing();

  // ---- Composite runs (tessaly_doc_composite.cpp) -----------------------------------------
  void RegisterCompositeCommands();
  void OnLighten();
  void OnDarken();
  void OnAddAverage();
  void OnDetectMovingObjects();
  void OnRemoveMovingObjects();
  void OnLightenMeteor();
  void OnLightenMeteorReverse();
  void OnLightenMeteorBothEnds();
  void OnAdd();
  // Empties the per-run lists before every composite and batch run.
  void ResetRunLists();
  // The workers: 1 when the walk completed (the end message has been shown),
  // 0 when it stopped.
  int CompositeLighten(const std::string& folderName, const std::string& prefix, int refHeight,
                       int refWidth, int saveAll, int decay);
  int CompositeLightenReverse(const std::string& folderName, const std::string& prefix,
                              int refHeight, int refWidth, int saveAll, int decay);
  int CompositeLightenBothEnds(const std::string& folderName, const std::string& prefix,
                               int refHeight, int refWidth, int saveAll, int decay);
  int CompositeDarken(const std::string& folderName, const std::string& prefix, int refHeight,
                      int refWidth, int saveAll);
  int CompositeAddAverage(const std::string& folderName, const std::string& prefix, int refHeight,
                          int refWidth, int saveAll);
  int CompositeAdd(const std::string& folderName, const std::string& prefix, int refHeight,
                   int refWidth, int saveAll);
  int CompositeDetectMovingObjects(const std::string& folderName, const std::string& prefix,
                                   int refHeight, int refWidth);
  int CompositeRemoveMovingObjects(const std::string& folderName, const std::string& prefix,
                                   int refHeight, int refWidth);

  // ---- Editor: history, files, mask, composite mode, fill, mosaic (tessaly_doc_editor.cpp) ---
  void RegisterEditorCommands();

  // The history list: row i describes history state i (state 0 included);
  // the row of the current state is the selected one. Commits that carry no
  // text of their own get a row all the same, so rows and states never part.
  std::vector<std::string> historyRows;
  int historySelection = -1;
  std::shared_ptr<CFillDlg> fillDlg;                    // kept for the document's lifetime
  std::shared_ptr<CCompositeModeDlg> compositeModeDlg;  // kept until the next entry

  // History commit of the picture in `image`: the snapshot of the new state is
  // written first; only then are the redo states dropped (files and rows),
  // the indices advanced, "counter" / "temp_file" written and the row added
  // and selected. False, with the failure reported and the history exactly
  // as it was, when the snapshot could not be written.
  bool CommitHistory(const std::string& rowText);
  // Drops the states above the current one: their files and rows.
  void TruncateRedoStates();
  // Loads state `index` into the picture; false (reported) when its file
  // cannot be read, the picture and the indices unchanged.
  bool LoadHistoryState(int index);
  void SelectHistoryRow(int index);
  void OnUndo();
  void OnRedo();
  void OnUpdateUndo(CCmdUI* pCmdUI);
  void OnUpdateRedo(CCmdUI* pCmdUI);

  // Image and mask files.
  void OnOpenBaseImage();
  void OnUpdateOpenBaseImage(CCmdUI* pCmdUI);
  void OnSaveImageAs();
  void OnUpdateSaveImageAs(CCmdUI* pCmdUI);
  void OnAddImage();
  void OnLoadMaskFile();
  void OnLoadOverFile();
  void OnOpenMask();
  void OnSaveMask();
  // The save type of an extension, compared exactly: "jpg" 0, "bmp" 1,
  // "png" 2, "tif" 3; -1 for any other.
  static int SaveTypeOfExtension(const std::string& ext);

  // Mask and overlay.
  void OnDiskBlur();
  void OnCopyToOver();
  void OnTestChangeOverRGB();
  void OnTestShiftOverChannels();
  void OnTestChangeOverHSB();
  void OnTestColorOverAverage();
  void OnBlurOver();
  void OnMaskGradientVertical();
  void OnMaskGradientVerticalReverse();
  void OnMaskGradientHorizontal();
  void OnMaskGradientHorizontalReverse();
  void OnResetOverAndMask();
  void OnInvertMask();
  void OnHalfMask();
  void UpdateIfCompositeMode(CCmdUI* pCmdUI);
  void OnUpdateCompositeCommand(CCmdUI* pCmdUI);

  // Composite mode.
  void OnEnterCompositeMode();
  void OnUpdateEnterCompositeMode(CCmdUI* pCmdUI);
  // Six command ids of the editor that deliberately do nothing.
  void OnEmptyCommand() {}
  // The enable rule of every effect command: an image, and composite mode off.
  void OnUpdateEffect(CCmdUI* pCmdUI) { OnUpdateEnterCompositeMode(pCmdUI); }
  void CommitComposite();
  void CancelComposite();
  // The end of the mode through its dialog: commit (確定) or cancel, then
  // the mode and the frame's mask tool are off.
  void EndCompositeMode(bool commit);

  // Effect commands (effect_command.cpp): the shared update handler on every
  // effect id, and each built command on its row of the command table.
  void RegisterEffectCommands();
  void OnEffectCommand(UINT id);

  // Fill dialog and new plain picture.
  void OnNewPlainImage();

  // Photomosaic (tessaly_doc_mosaic.cpp).
  void OnMosaicConditions();
  void OnMosaicExecute();
  void OnUpdateMosaicExecute(CCmdUI* pCmdUI);
  void BuildMosaicMaterials();
  bool BuildMosaicUpright();
  bool BuildMosaicUpRight();
  bool BuildMosaicUpLeft();
  bool BuildMosaicRotating();
  bool BuildMosaicRandom();
  // The shared steps of the five builders; `scheme` is the orientation
  // choice 0..4. The picture is replaced only when the whole mosaic is built.
  bool BuildMosaic(int scheme);
  // The grid of the current picture at the present sizes: columns x rows
  // cells (both 0 without a picture).
  CSize MosaicGrid() const;

  // The end of every editor command: the image view (when there is one)
  // shows `mode`; after a size change its zoom and scroll sizes follow.
  void ShowEditorView(int mode, bool sizeChanged = false);

  // ---- Batch-resize family (tessaly_doc_batch.cpp) -------------------------------------------
  void RegisterBatchCommands();
  // The handlers: each opens its settings dialog and runs its worker under
  // the busy protocol.
  void OnResizeAndProcess();
  void OnResizeImages();
  void OnResizeToHtml();
  void OnResizeToSheet();
  void OnTrim();
  void OnSaturationUp();
  void OnBatchFlipHorizontal();
  void OnBatchFlipVertical();
  void OnChangeSize();
  void OnSplit();
  // The workers: 1 when the walk completed (the end message has been shown),
  // 0 when it stopped. Sizes in pixels, quality 1 to 100.
  int RunResize(int longSide, const std::string& folderName, const std::string& prefix, int quality,
                int sharpenChoice, int contrastChoice, int rotationChoice, int square, int showFolder);
  int RunResizeToHtml(int longSide, int perRow, const std::string& fileName, const std::string& pageTitle,
                      const std::string& folderName, const std::string& prefix, int gap, int newWindow, int link,
                      int quality, int sharpenChoice, int contrastChoice, int rotationChoice, int square,
                      int altText, int embedSize, int showFolder, int showResult);
  int RunResizeToSheet(int longSide, int perRow, const std::string& fileName, const std::string& folderName,
                       const std::string& prefix, int gap, int quality, int sharpenChoice, int contrastChoice,
                       int rotationChoice, int square, int showFolder, int showResult);
  int RunTrim(const std::string& folderName, const std::string& prefix, int ratioHeight, int ratioWidth);
  int RunSaturationUp(const std::string& folderName, const std::string& prefix, int strength);
  int RunFlipHorizontal(const std::string& folderName, const std::string& prefix);
  int RunFlipVertical(const std::string& folderName, const std::string& prefix);
  int RunChangeSize(const std::string& folderName, const std::string& prefix, int sizeHeight, int sizeWidth);
  int RunSplit(const std::string& folderName, const std::string& prefix, int splitHeight, int splitWidth,
               int addMargin);
  // The index page of the images written (`markedNames`, `markedUrls`, with
  // their sizes before rotation), as `fileName`.htm in the source folder.
  // False when the page could not be written.
  bool WriteIndexPage(int columns, const std::string& fileName, const std::string& pageTitle, int gap,
                      int newWindow, int link, int rotationChoice, int altText, int embedSize,
                      const std::vector<int>& widths, const std::vector<int>& heights);
  // The contact sheet of the part files in `sheetPartPaths` (sizes before
  // rotation), written as `fileName`.jpg in the output folder. False when a
  // part could not be read or the sheet could not be made or written.
  bool BuildContactSheet(int columns, const std::string& fileName, int gap, int rotationChoice,
                         const std::vector<int>& widths, const std::vector<int>& heights, int quality);

  // ---- Commands reached only by id ----------------------------------------------------
  void OnBrowserBack();
  void OnBrowserForward();
  void OnShowFileNames();
  void OnFileSave();

 private:
  void LoadBmpPlaneCommand(const std::function<void(CZnImage&, const std::string&)>& load, int viewMode);
  // The steps every composite command shares: warnings, settings, reference
  // size, the busy protocol and the stop message.
  void RunCompositeCommand(int kind);
  bool IsMarked(std::size_t i) const { return i < marks.size() && marks[i] != 0; }
  void ExportCsv(const std::string& text);
  void CleanWorkingFolder();
};

extern CTessalyDoc* g_pDoc;
