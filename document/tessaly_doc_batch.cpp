// The batch-resize family of the document: plain resize, resize and
// process, the HTML index page, the contact sheet, trim, saturation-up, the
// two flips, size change and split. Each runs over the marked photographs
// of the source folder under the busy protocol and writes JPEG files into a
// sub-folder of it.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "dialogs/output_settings_dlg.h"
#include "dialogs/resize_settings_dlg.h"
#include "dialogs/saturation_up_dlg.h"
#include "document/batch_layout.h"
#include "document/composite_merge.h"
#include "document/run_walk.h"
#include "document/tessaly_doc.h"
#include "image/zn_image.h"
#include "platform/base/atomic_file.h"
#include "platform/base/file.h"
#include "platform/base/message_pump.h"
#include "platform/base/services.h"
#include "platform/base/working_folder.h"
#include "res/resource.h"

namespace {

// The tail of every end message in this file, placed right after the output folder.
constexpr const char* kSaved = "\r\nに保存しました。";
constexpr const char* kResizedMiddle = "\r\nの画像をリサイズし、\r\n";

// Each run here walks the source list front to back, over as many indices as fileNames holds.
std::vector<int> ListOrder(const CTessalyDoc& doc) {
  return WalkIndices(WalkOrder::forward, static_cast<int>(doc.fileNames.size()));
}

// A run that changes every marked picture in one way and writes it under
// prefix + its name without the last four characters + ".jpg", quality 100,
// then always opens the output folder.
int RunEachToJpeg(CTessalyDoc& doc, const std::string& folderName, const std::string& prefix,
                  const std::string& middle, const std::function<void(CZnImage&)>& change) {
  RunWalk walk(doc, folderName, prefix);
  // A Begin that fails ends the run with 1, the same value a completed walk gives, so the caller
  // sees no stop.
  if (!walk.Begin()) return 1;
  // The callback returns true for every picture, so done is false only when the walk itself stops.
  const bool done = walk.Walk(ListOrder(doc), [&](std::unique_ptr<CZnImage>& image, int index) {
    change(*image);
    // The write's result is not checked: a picture that could not be written does not stop the
    // run.
    walk.WriteResult(*image, ResultFileName(prefix, doc.fileNames[static_cast<std::size_t>(index)]));
    return true;
  });
  // A stopped walk returns 0 without calling End, so no end message is shown and no folder is
  // opened.
  if (!done) return 0;
  walk.End(doc.sourceFolder + middle + doc.outputFolder + kSaved, doc.outputFolder);
  return 1;
}

// The contact sheet's part files: one snapshot per image written, kept in a
// folder of their own, with a name no other run can take, inside the
// program's private working folder. Everything is removed when the run
// ends, however it ends.
class SheetParts {
 public:
  explicit SheetParts(CTessalyDoc& doc) : doc_(doc) {}
  ~SheetParts() { RemoveAll(); }
  SheetParts(const SheetParts&) = delete;
  SheetParts& operator=(const SheetParts&) = delete;

  // Saves the picture as the next part; false when it cannot be written.
  bool Save(CZnImage& image) {
    // The folder is made on the first Save, so a run that writes no image creates none.
    if (folder_.empty() && !MakeFolder()) return false;
    // A part is named after the count of parts already saved. Part k is "k.tmp", and
    // sheetPartPaths[k] stays in step with the k-th entries the caller pushes after a successful
    // Save.
    const std::string path = folder_ + "/" + std::to_string(doc_.sheetPartPaths.size()) + ".tmp";
    try {
      image.SaveSnapshot(path);
    } catch (const CFileException&) {
      // A failed snapshot is not recorded, so sheetPartPaths holds only parts that were written.
      return false;
    } catch (const std::bad_alloc&) {
      return false;
    }
    doc_.sheetPartPaths.push_back(path);
    return true;
  }

  // RemoveAll runs both explicitly and from the destructor. The second call finds an empty list
  // and a cleared folder, so it does nothing.
  void RemoveAll() {
    // Failures to unlink are ignored. The files go first because rmdir removes only an empty
    // directory.
    for (const std::string& path : doc_.sheetPartPaths) ::unlink(path.c_str());
    doc_.sheetPartPaths.clear();
    if (!folder_.empty()) ::rmdir(folder_.c_str());
    folder_.clear();
  }

 private:
  bool MakeFolder() {
    std::string base, error;
    if (!PrepareWorkingFolder(base, error)) return false;
    // The base is joined with no separator added. mkdtemp replaces the six X's with a unique
    // suffix and creates the directory.
    std::string name = base + "sheet-XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    // When no folder can be made, Save returns false and the run records the sheet as incomplete.
    if (!::mkdtemp(buffer.data())) return false;
    folder_ = buffer.data();
    return true;
  }

  CTessalyDoc& doc_;
  std::string folder_;
};

}  // namespace

// Each of the ten batch ids is routed to its handler, and all ten share OnUpdateBatchCommand for
// their enabled state.
void CTessalyDoc::RegisterBatchCommands() {
  OnCommandId(ID_RESIZE_AND_PROCESS, &CTessalyDoc::OnResizeAndProcess);
  OnCommandId(ID_RESIZE_IMAGES, &CTessalyDoc::OnResizeImages);
  OnCommandId(ID_RESIZE_TO_HTML, &CTessalyDoc::OnResizeToHtml);
  OnCommandId(ID_RESIZE_TO_SHEET, &CTessalyDoc::OnResizeToSheet);
  OnCommandId(ID_TRIM, &CTessalyDoc::OnTrim);
  OnCommandId(ID_SATURATION_UP, &CTessalyDoc::OnSaturationUp);
  OnCommandId(ID_BATCH_FLIP_HORIZONTAL, &CTessalyDoc::OnBatchFlipHorizontal);
  OnCommandId(ID_BATCH_FLIP_VERTICAL, &CTessalyDoc::OnBatchFlipVertical);
  OnCommandId(ID_CHANGE_SIZE, &CTessalyDoc::OnChangeSize);
  OnCommandId(ID_SPLIT, &CTessalyDoc::OnSplit);
  for (UINT id : {ID_RESIZE_AND_PROCESS, ID_RESIZE_IMAGES, ID_RESIZE_TO_HTML, ID_RESIZE_TO_SHEET, ID_TRIM,
                  ID_SATURATION_UP, ID_BATCH_FLIP_HORIZONTAL, ID_BATCH_FLIP_VERTICAL, ID_CHANGE_SIZE, ID_SPLIT}) {
    OnUpdateCommandUI(id, &CTessalyDoc::OnUpdateBatchCommand);
  }
}

// ---- Handlers ---------------------------------------------------------------------------

namespace {

// The family's handlers after their dialog is made: OK, an output folder that
// cannot overwrite the sources, then the worker under the busy protocol.
template <typename Dialog>
void RunBatchCommand(CTessalyDoc& doc, Dialog& dlg, const std::function<int()>& worker) {
  // A cancelled dialog ends the command before any check or run.
  if (dlg.DoModal() != IDOK) return;
  // When RefuseSourceFolderWithoutPrefix returns true for the chosen folder and prefix, the worker
  // is never run.
  if (RefuseSourceFolderWithoutPrefix(doc, dlg.folderName, dlg.prefix)) return;
  RunUnderBusyProtocol(doc, worker);
}

}  // namespace

void CTessalyDoc::OnResizeAndProcess() {
  // A handler reached while a run is busy returns at once, without setting commandKind or opening
  // a dialog.
  if (busy) return;
  commandKind = 1;
  CResizeSettingsDlg dlg;
  // The lambda captures the dialog by reference. It runs only after DoModal returns, so it reads
  // the values entered there.
  RunBatchCommand(*this, dlg, [&] {
    // The dialog's values are in tens: a longSide of 80 asks for 800 pixels, and a quality of 9
    // asks for 90.
    return RunResize(dlg.longSide * 10, dlg.folderName, dlg.prefix, dlg.quality * 10, dlg.sharpenChoice,
                     dlg.contrastChoice, dlg.rotationChoice, dlg.square, dlg.showFolder);
  });
}

void CTessalyDoc::OnResizeImages() {
  if (busy) return;
  commandKind = 4;
  CResizeSettingsDlg dlg;
  RunBatchCommand(*this, dlg, [&] {
    // Plain resize passes 0 for sharpen, contrast, rotation and square, so only the size and
    // quality take effect.
    return RunResize(dlg.longSide * 10, dlg.folderName, dlg.prefix, dlg.quality * 10, 0, 0, 0, 0, dlg.showFolder);
  });
}

void CTessalyDoc::OnResizeToHtml() {
  if (busy) return;
  commandKind = 2;
  CResizeSettingsDlg dlg;
  RunBatchCommand(*this, dlg, [&] {
    return RunResizeToHtml(dlg.longSide * 10, dlg.perRow, dlg.fileName, dlg.pageTitle, dlg.folderName, dlg.prefix,
                           dlg.gap, dlg.newWindow, dlg.link, dlg.quality * 10, dlg.sharpenChoice,
                           dlg.contrastChoice, dlg.rotationChoice, dlg.square, dlg.altText, dlg.embedSize,
                           dlg.showFolder, dlg.showResult);
  });
}

void CTessalyDoc::OnResizeToSheet() {
  if (busy) return;
  commandKind = 3;
  CResizeSettingsDlg dlg;
  RunBatchCommand(*this, dlg, [&] {
    return RunResizeToSheet(dlg.longSide * 10, dlg.perRow, dlg.fileName, dlg.folderName, dlg.prefix, dlg.gap,
                            dlg.quality * 10, dlg.sharpenChoice, dlg.contrastChoice, dlg.rotationChoice,
                            dlg.square, dlg.showFolder, dlg.showResult);
  });
}

void CTessalyDoc::OnTrim() {
  if (busy) return;
  commandKind = 1;
  // The handler passes the dialog the same number it stores in commandKind: 1 for trim, 2 for size
  // change, 3 for split.
  COutputSettingsDlg dlg(1);
  RunBatchCommand(*this, dlg, [&] { return RunTrim(dlg.folderName, dlg.prefix, dlg.ratioHeight, dlg.ratioWidth); });
}

void CTessalyDoc::OnChangeSize() {
  if (busy) return;
  commandKind = 2;
  COutputSettingsDlg dlg(2);
  RunBatchCommand(*this, dlg,
                       [&] { return RunChangeSize(dlg.folderName, dlg.prefix, dlg.sizeHeight, dlg.sizeWidth); });
}

void CTessalyDoc::OnSplit() {
  if (busy) return;
  commandKind = 3;
  COutputSettingsDlg dlg(3);
  RunBatchCommand(*this, dlg, [&] {
    return RunSplit(dlg.folderName, dlg.prefix, dlg.splitHeight, dlg.splitWidth, dlg.addMargin);
  });
}

void CTessalyDoc::OnSaturationUp() {
  if (busy) return;
  CSaturationUpDlg dlg;
  // The saturation-up command and the two flips share one dialog class and are told apart by mode
  // 5, 6 or 7.
  dlg.mode = 5;
  RunBatchCommand(*this, dlg, [&] { return RunSaturationUp(dlg.folderName, dlg.prefix, dlg.strength); });
}

void CTessalyDoc::OnBatchFlipHorizontal() {
  if (busy) return;
  CSaturationUpDlg dlg;
  dlg.mode = 6;
  RunBatchCommand(*this, dlg, [&] { return RunFlipHorizontal(dlg.folderName, dlg.prefix); });
}

void CTessalyDoc::OnBatchFlipVertical() {
  if (busy) return;
  CSaturationUpDlg dlg;
  dlg.mode = 7;
  RunBatchCommand(*this, dlg, [&] { return RunFlipVertical(dlg.folderName, dlg.prefix); });
}

// ---- Resize workers -------------------------------------------------------------------------

int CTessalyDoc::RunResize(int longSide, const std::string& folderName, const std::string& prefix, int quality,
                           int sharpenChoice, int contrastChoice, int rotationChoice, int square,
                           int showFolder) {
  RunWalk walk(*this, folderName, prefix);
  if (!walk.Begin()) return 1;
  const bool done = walk.Walk(ListOrder(*this), [&](std::unique_ptr<CZnImage>& image, int index) {
    ApplyResizeSteps(*image, longSide, sharpenChoice, contrastChoice, rotationChoice, square);
    // The output name is the prefix plus the whole source name, with no extension change. This
    // differs from RunEachToJpeg, which uses ResultFileName.
    walk.WriteResult(*image, prefix + fileNames[static_cast<std::size_t>(index)], quality);
    return true;
  });
  if (!done) return 0;
  // The output folder is opened only when showFolder is set. An empty string opens nothing.
  walk.End(sourceFolder + kResizedMiddle + outputFolder + kSaved, showFolder ? outputFolder : std::string());
  return 1;
}

int CTessalyDoc::RunResizeToHtml(int longSide, int perRow, const std::string& fileName,
                                 const std::string& pageTitle, const std::string& folderName,
                                 const std::string& prefix, int gap, int newWindow, int link, int quality,
                                 int sharpenChoice, int contrastChoice, int rotationChoice, int square,
                                 int altText, int embedSize, int showFolder, int showResult) {
  // The lists are cleared before Begin, so a run that cannot begin leaves them empty rather than
  // holding the previous run's entries.
  markedNames.clear();
  markedUrls.clear();
  RunWalk walk(*this, folderName, prefix);
  if (!walk.Begin()) return 1;
  // The page shows the images written, so a file skipped or not written
  // leaves no hole and no size out of step with its name.
  std::vector<int> widths, heights;
  const bool done = walk.Walk(ListOrder(*this), [&](std::unique_ptr<CZnImage>& image, int index) {
    const auto i = static_cast<std::size_t>(index);
    const TargetSize t = ApplyResizeSteps(*image, longSide, sharpenChoice, contrastChoice, rotationChoice, square);
    // An entry is added only for a written file, which keeps markedNames, markedUrls, widths and
    // heights the same length.
    if (walk.WriteResult(*image, prefix + fileNames[i], quality)) {
      markedNames.push_back(fileNames[i]);
      markedUrls.push_back(outputUrls[i]);
      widths.push_back(t.width);
      heights.push_back(t.height);
    }
    return true;
  });
  if (!done) return 0;
  const int count = static_cast<int>(markedNames.size());
  // perRow is clamped to between 1 and the image count. With perRow 5 and 3 images the page gets 3
  // columns; with perRow 0 it gets 1; with no images it gets 0.
  const int pageColumns = std::min(std::max(perRow, 1), count);
  const bool written = WriteIndexPage(pageColumns, fileName, pageTitle, gap, newWindow, link, rotationChoice,
                                      altText, embedSize, widths, heights);
  const std::string page = fileName + ".htm";
  std::string message = sourceFolder + kResizedMiddle + outputFolder + kSaved + "\r\n\r\n" + sourceFolder +
                        "に、\r\nHTML形式のファイル" + page + (written ? "を作成しました。" : "を作成できませんでした。");
  // End opens no folder here. The folder is opened at the end, after the page has been shown.
  walk.End(message, std::string());
  if (showResult && written) {
    // When a main frame exists, it shows the page. Otherwise the shell opens the file.
    if (g_pMainFrame) {
      g_pMainFrame->OpenHtml(sourceFolder + page);
    } else {
      Shell().Open(sourceFolder + page);
    }
  }
  if (showFolder) Shell().Open(outputFolder);
  return 1;
}

bool CTessalyDoc::WriteIndexPage(int columns, const std::string& fileName, const std::string& pageTitle, int gap,
                                 int newWindow, int link, int rotationChoice, int altText, int embedSize,
                                 const std::vector<int>& widths, const std::vector<int>& heights) {
  // The column count is also kept in the document's columns field.
  this->columns = columns;
  std::vector<IndexEntry> entries;
  // n is the shortest of the four lists, so entries past the end of any one list are dropped.
  const std::size_t n = std::min({markedNames.size(), markedUrls.size(), widths.size(), heights.size()});
  for (std::size_t k = 0; k < n; ++k) entries.push_back({markedNames[k], markedUrls[k], widths[k], heights[k]});
  const std::string text =
      IndexPageText(columns, pageTitle, gap, newWindow, link, rotationChoice, altText, embedSize, entries);
  std::string error;
  // The page goes into the source folder, not the output folder, and replaces any file of that
  // name.
  return WriteFileAtomically(sourceFolder + fileName + ".htm", text, 0666, error);
}

int CTessalyDoc::RunResizeToSheet(int longSide, int perRow, const std::string& fileName,
                                  const std::string& folderName, const std::string& prefix, int gap, int quality,
                                  int sharpenChoice, int contrastChoice, int rotationChoice, int square,
                                  int showFolder, int showResult) {
  markedNames.clear();
  markedUrls.clear();
  RunWalk walk(*this, folderName, prefix);
  if (!walk.Begin()) return 1;
  // The parts object lives until the end of this function, so a stopped walk also removes every
  // part file.
  SheetParts parts(*this);  // removed on every way out, a stop included
  std::vector<int> widths, heights;
  bool partsWhole = true;
  const bool done = walk.Walk(ListOrder(*this), [&](std::unique_ptr<CZnImage>& image, int index) {
    const auto i = static_cast<std::size_t>(index);
    const TargetSize t = ApplyResizeSteps(*image, longSide, sharpenChoice, contrastChoice, rotationChoice, square);
    // A picture whose result could not be written gets neither a part nor an entry in the lists.
    if (!walk.WriteResult(*image, prefix + fileNames[i], quality)) return true;
    // When a part cannot be saved, the picture is left out of the lists and partsWhole blocks the
    // sheet later.
    if (!parts.Save(*image)) {
      partsWhole = false;
      return true;
    }
    markedNames.push_back(fileNames[i]);
    markedUrls.push_back(outputUrls[i]);
    widths.push_back(t.width);
    heights.push_back(t.height);
    return true;
  });
  if (!done) return 0;

  const std::string sheet = fileName + ".jpg";
  const int count = static_cast<int>(markedNames.size());
  std::string outcome;
  bool written = false;
  if (count == 0) {
    // Nothing was written, so there is nothing to gather: no sheet.
    outcome = "に、\r\nまとめる画像がないため、Jpeg形式のファイル" + sheet + "は作成しませんでした。";
  } else {
    const int sheetColumns = std::min(std::max(perRow, 1), count);
    // The checks short-circuit. The sheet is built only when every part was saved and
    // WouldReplaceSource allows the sheet's name.
    written = partsWhole && !walk.WouldReplaceSource(sheet) &&
              BuildContactSheet(sheetColumns, fileName, gap, rotationChoice, widths, heights, quality);
    outcome = "に、\r\nJpeg形式のファイル" + sheet + (written ? "を作成しました。" : "を作成できませんでした。");
  }
  // The parts are removed before the end message, so the destructor later finds nothing left to
  // remove.
  parts.RemoveAll();
  walk.End(sourceFolder + kResizedMiddle + outputFolder + kSaved + "\r\n\r\n" + outputFolder + outcome,
           std::string());
  if (showResult && written) Shell().Open(outputFolder + "/" + sheet);
  if (showFolder) Shell().Open(outputFolder);
  return 1;
}

bool CTessalyDoc::BuildContactSheet(int columns, const std::string& fileName, int gap, int rotationChoice,
                                    const std::vector<int>& widths, const std::vector<int>& heights,
                                    int quality) {
  // The column count is kept in the document's columns field, as in WriteIndexPage.
  this->columns = columns;
  const std::size_t n = std::min({sheetPartPaths.size(), widths.size(), heights.size()});
  std::vector<TargetSize> sizes;
  for (std::size_t k = 0; k < n; ++k) {
    TargetSize t{widths[k], heights[k]};
    // Widths and heights arrive as sizes before rotation. When RotationTurns is true for the
    // choice, they are swapped, so an 800x600 entry takes a 600x800 cell.
    if (RotationTurns(rotationChoice, t.width, t.height)) std::swap(t.width, t.height);
    sizes.push_back(t);
  }
  const SheetLayout layout = LayoutContactSheet(columns, gap, sizes);
  // An empty layout fails before any sheet image is made.
  if (layout.origins.empty()) return false;

  bool ok = true;
  try {
    sheetImage = new CZnImage(layout.width, layout.height, 255, 255, 255);
    const int sheetStride = sheetImage->Stride();
    for (std::size_t k = 0; k < n && ok; ++k) {
      CZnImage part;
      // A part that cannot be read throws, and the catch below turns this into false.
      part.LoadSnapshot(sheetPartPaths[k]);
      const CPoint at = layout.origins[k];
      // The part must be the picture the layout made room for.
      if (part.width != sizes[k].width || part.height != sizes[k].height) {
        ok = false;
        break;
      }
      const int partStride = part.Stride();
      // Rows are stored from the bottom: part row i from the top goes to
      // sheet row at.y + i from the top.
      for (int i = 0; i < part.height; ++i) {
        // With a part 100 rows high, top row i = 0 is read from stored row 99.
        const BYTE* from = part.pixels + static_cast<std::size_t>(part.height - 1 - i) * partStride;
        // With a sheet 1000 high and at.y = 20, top row i = 0 goes to stored row 979. Each pixel
        // is 3 bytes, so the column offset is at.x * 3.
        BYTE* to = sheetImage->pixels +
                   static_cast<std::size_t>(layout.height - 1 - (at.y + i)) * sheetStride +
                   static_cast<std::size_t>(at.x) * 3;
        // Only width * 3 bytes are copied per row, so the padding up to the stride is not touched.
        std::memcpy(to, from, static_cast<std::size_t>(part.width) * 3);
      }
    }
    // A nonzero result from SaveFile counts as success. The sheet is written into the output
    // folder as a JPEG.
    if (ok) ok = sheetImage->SaveFile(outputFolder + "/" + fileName + ".jpg", kSaveJpeg, quality) != 0;
  } catch (const CFileException&) {
    ok = false;
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  // The sheet image exists only during this call. It is deleted and the pointer reset on every
  // path that reaches here.
  delete sheetImage;
  sheetImage = nullptr;
  return ok;
}

// ---- Trim, saturation-up, flips, size change and split ----------------------------------------

int CTessalyDoc::RunTrim(const std::string& folderName, const std::string& prefix, int ratioHeight,
                         int ratioWidth) {
  return RunEachToJpeg(*this, folderName, prefix, "\r\nの画像をトリミングし、\r\n", [&](CZnImage& image) {
    // Each change here except size change first copies the pixels to base before it works on the
    // picture.
    image.CopyPixelsToBase();
    image.TrimToAspect(ratioHeight, ratioWidth);
  });
}

int CTessalyDoc::RunSaturationUp(const std::string& folderName, const std::string& prefix, int strength) {
  return RunEachToJpeg(*this, folderName, prefix, "\r\nの画像を彩度アップし、\r\n", [&](CZnImage& image) {
    image.CopyPixelsToBase();  // base: the colours
    image.Grayscale();         // pixels: their grey
    image.CopyBaseToOver();    // over: the colours
    image.CopyPixelsToBase();  // base: the grey
    // The dialog's strength is scaled by 0.03, so a strength of 10 gives 0.3.
    image.BoostSaturation(strength * 0.03);
  });
}

int CTessalyDoc::RunFlipHorizontal(const std::string& folderName, const std::string& prefix) {
  return RunEachToJpeg(*this, folderName, prefix, "\r\nの画像を水平方向に反転し、\r\n", [](CZnImage& image) {
    image.CopyPixelsToBase();
    image.FlipHorizontal();
  });
}

int CTessalyDoc::RunFlipVertical(const std::string& folderName, const std::string& prefix) {
  return RunEachToJpeg(*this, folderName, prefix, "\r\nの画像を垂直方向に反転し、\r\n", [](CZnImage& image) {
    image.CopyPixelsToBase();
    image.FlipVertical();
  });
}

int CTessalyDoc::RunChangeSize(const std::string& folderName, const std::string& prefix, int sizeHeight,
                               int sizeWidth) {
  return RunEachToJpeg(*this, folderName, prefix, "\r\nの画像をサイズ変更し、\r\n", [&](CZnImage& image) {
    // Bilinear resizing is used when either target side is larger. For a 640x480 picture, 800x600
    // and 800x200 take ResizeBilinear, while 320x240 takes Resize.
    if (sizeWidth > image.width || sizeHeight > image.height) {
      image.ResizeBilinear(sizeWidth, sizeHeight);
    } else {
      image.Resize(sizeWidth, sizeHeight);
    }
  });
}

int CTessalyDoc::RunSplit(const std::string& folderName, const std::string& prefix, int splitHeight,
                          int splitWidth, int addMargin) {
  RunWalk walk(*this, folderName, prefix);
  if (!walk.Begin()) return 1;
  const bool done = walk.Walk(ListOrder(*this), [&](std::unique_ptr<CZnImage>& image, int index) {
    const int w = image->width;
    const int h = image->height;
    image->CopyPixelsToBase();  // every tile is cut from this copy
    // The grid is computed from the source size taken before any cut.
    const TileGrid grid = SplitTileGrid(w, h, splitWidth, splitHeight, addMargin);
    const std::string& source = fileNames[static_cast<std::size_t>(index)];
    for (int r = 0; r < grid.rows; ++r) {
      for (int c = 0; c < grid.columns; ++c) {
        // Pending messages are handled between tiles, not just between pictures.
        DrainMessageQueue();
        // The previous cut made the picture a tile; the copy keeps the source.
        image->width = w;
        image->height = h;
        // Tile c, r starts at c * splitWidth, r * splitHeight. With 300x200 tiles, c = 2, r = 1
        // starts at 600, 200.
        image->CutOut(c * splitWidth, r * splitHeight, splitWidth, splitHeight);
        // Each tile is written under its own name from TileFileName. A failed write is not checked
        // and does not stop the walk.
        walk.WriteResult(*image, TileFileName(prefix, source, c, r));
      }
    }
    return true;
  });
  if (!done) return 0;
  // The end message names the source and output folders, and the output folder is always opened.
  walk.End(sourceFolder + "\r\nの画像を分割し、\r\n" + outputFolder + kSaved, outputFolder);
  return 1;
}
