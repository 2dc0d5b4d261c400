/*
 * Runs the whole application headless through ShellTest. Each test starts it, usually opens the
 * generated photo folder, and then drives the main frame by commands, toolbar and list clicks and
 * window messages. Results are read back from the document's fields, the right list's rows, the
 * HTML page each pane writes, and what the driver recorded of file dialogs, message boxes and
 * shell opens. Percent and HandFitWidth rebuild the expected image address and width apart from
 * the program, so a whole page can be compared byte for byte.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <filesystem>

#include "app/tessaly_view.h"
#include "app/shell_fixture.h"
#include "platform/ui/window_state.h"

namespace {

using namespace shelltest;

// Percent-encodes each byte other than letters, digits, '-', '.', '_', '~' and '/' as '%' plus two
// upper-case hex digits. A space becomes %20, and a multi-byte UTF-8 letter becomes one %XX for
// each of its bytes.
std::string Percent(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '.' || c == '_' || c == '~' || c == '/';
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // Because c is an unsigned char, c >> 4 and c & 15 both stay in 0..15 and index the sixteen
      // hex digits, so the byte 0xE5 gives "%E5".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// The fit width by the rule written out: the pane's height over the
// image's against its width over the image's.
int HandFitWidth(int cw, int ch, int iw, int ih) {
  // A zero or negative image size, as for a file that is no picture, falls back to the pane width
  // less 17.
  if (iw <= 0 || ih <= 0) return cw - 17;
  // The ratios are compared as doubles. For a 617 by 400 pane and a 4000 by 1000 image, 0.4 is
  // greater than 0.154, so the width is 617 - 17 = 600. Equal ratios fail the strict test and take
  // the height branch.
  if (static_cast<double>(ch) / ih > static_cast<double>(cw) / iw) return cw - 17;
  // Otherwise the width scales with the pane's height and is truncated, so 4000 × 400 / 3000 =
  // 533.33 gives 533.
  return static_cast<int>(static_cast<double>(iw) * ch / ih);
}

// Integer midpoint of a rectangle; the tests press and release the mouse there to click a toolbar
// button.
CPoint Centre(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

const std::string kMarked = "○      ";   // the mark and six spaces
const std::string kUnmarked = "×      ";

TEST_F(ShellTest, StartsMaximisedWithCaptionBarsAndBlankPanes) {
  Start();
  EXPECT_EQ(frame->GetWindowText(), "Lumareth");
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_TRUE(frame->GetStyle() & WS_MAXIMIZE);
  CRect r;
  frame->GetWindowRect(&r);
  EXPECT_EQ(r, CRect(0, 0, 1920, 1080));
  EXPECT_TRUE(frame->AcceptsDroppedFiles());
  EXPECT_EQ(AfxGetMainWnd(), frame);
  EXPECT_NE(Ik5Entries().IK5FileLoad, nullptr) << "the imaging library is bound";
  // All six bars start visible because SetUp removed the profile, so no entry asks to hide one.
  for (CControlBar* bar : std::vector<CControlBar*>{&frame->reBar, &frame->statusBar, &frame->rightListBar,
                                                    &frame->leftListBar, &frame->rightToolBar, &frame->leftToolBar})
    EXPECT_TRUE(bar->IsVisible());
  EXPECT_EQ(frame->mainToolBar.GetParent(), &frame->reBar);

  // Both panes show the blank page, written into the working folder.
  const std::string blank = ExpectedPage("");
  // Pinning the length checks ExpectedPage's own text, so a slip in the helper does not go
  // unnoticed.
  EXPECT_EQ(blank.size(), 168u);
  for (CReSizePane* pane : std::vector<CReSizePane*>{g_pLeftPane, g_pRightPane}) {
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->fitToPane, 1);
    EXPECT_EQ(ReadText(pane->pagePath), blank);
    EXPECT_EQ(pane->GetNavigations(), std::vector<std::string>{pane->pagePath});
  }
  EXPECT_EQ(g_pLeftPane->pagePath, doc->tempFolder + "/ReSizeLeftView.htm");
  EXPECT_EQ(g_pRightPane->pagePath, doc->tempFolder + "/ReSizeRightView.htm");
  EXPECT_EQ(frame->GetActiveView(), g_pLeftPane);
  // The views that are never made stay null.
  EXPECT_EQ(g_pView, nullptr);
  EXPECT_EQ(g_pResizeView, nullptr);
  EXPECT_EQ(g_pThumbnailView, nullptr);
  EXPECT_EQ(doc->commandKind, 0);
  EXPECT_EQ(doc->GetTitle(), "無題");

  // The progress bar starts hidden; the status line is empty.
  EXPECT_FALSE(frame->statusBar.GetDlgItem(IDC_PROGRESS)->IsWindowVisible());
  EXPECT_EQ(frame->statusBar.GetDlgItemText(IDC_STATUS_TEXT), "");
}

TEST_F(ShellTest, LayoutFollowsTheFrameHeightAfterTheFirstSize) {
  Start();
  // listsLaidOut is already 1 after Start, so the next MoveWindow lays the lists out again from
  // the new frame height.
  EXPECT_EQ(frame->listsLaidOut, 1);
  frame->MoveWindow(0, 0, 1200, 700);
  CRect list;
  frame->RightList()->GetClientRect(&list);
  // At a 1200 by 700 frame both lists are 658 high, and the right list is one pixel wider than the
  // left.
  EXPECT_EQ(list.Size(), CSize(264, 658));
  frame->LeftList()->GetClientRect(&list);
  EXPECT_EQ(list.Size(), CSize(263, 658));
  // The pane area is what the bars leave; the left pane keeps 300 pixels.
  CRect pane = frame->GetPaneRect();
  CRect left;
  g_pLeftPane->GetClientRect(&left);
  EXPECT_EQ(left.Width(), 300);
  CRect right;
  g_pRightPane->GetClientRect(&right);
  // The right pane takes what is left of the pane area after the fixed 300-pixel left pane and the
  // splitter gap, at full height.
  EXPECT_EQ(right.Width(), pane.Width() - 300 - lumareth::ui::kSplitterGap);
  EXPECT_EQ(right.Height(), pane.Height());
  // A 30-pixel frame is expected to give the list a height of 0 rather than a negative one.
  frame->MoveWindow(0, 0, 1200, 30);
  frame->RightList()->GetClientRect(&list);
  EXPECT_EQ(list.Height(), 0) << "a frame lower than 42 pixels gives the lists no height";
}

TEST_F(ShellTest, OpeningAFolderListsItsJpegFilesSortedAndMarked) {
  Start();
  // The answer is queued before the click because the open dialog takes its result from the
  // driver's queue while the command runs.
  driver->fileDialogs().QueueOk(folder + "b photo.JPG");
  // The folder command is the one button of the rebar's toolbar.
  CToolBar& bar = frame->mainToolBar;
  ASSERT_EQ(bar.GetButtons().size(), 1u);
  EXPECT_EQ(bar.GetButtonTip(0), "編集元フォルダを開く");
  CPoint centre = Centre(bar.GetButtons()[0].rect);
  // A press and a release at the same point make one click on the button.
  ASSERT_TRUE(driver->MouseDown(&bar, centre));
  ASSERT_TRUE(driver->MouseUp(&bar, centre));

  ASSERT_EQ(driver->fileDialogs().Requests().size(), 1u);
  const auto& request = driver->fileDialogs().Requests()[0];
  EXPECT_TRUE(request.open);
  // The pattern *.jp*g is why sub.jpg (a folder) and fake.jpg (a text file) appear in the list
  // while d.png does not. b photo.JPG and c.Jpeg show that the match ignores case.
  EXPECT_EQ(request.filter, "Jpegファイル(*.jpg,*.jpeg)|*.jp*g||");
  EXPECT_EQ(request.flags & (OFN_HIDEREADONLY | OFN_FILEMUSTEXIST), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
  EXPECT_TRUE(request.defaultExt.empty());

  EXPECT_EQ(doc->sourceFolder, folder);
  EXPECT_EQ(doc->fileNames, ExpectedOrder());
  EXPECT_EQ(doc->marks, std::vector<int>(ExpectedOrder().size(), 1));
  std::vector<std::string> expected;
  for (const std::string& name : ExpectedOrder()) expected.push_back(kMarked + name);
  EXPECT_EQ(RightRows(), expected);
  EXPECT_EQ(RightRows()[0], "\xE2\x97\x8B      A.jpg") << "U+25CB, six spaces, the name";

  // The chosen file is selected and shown, fitted to the right pane.
  int sel = IndexOf("b photo.JPG");
  EXPECT_EQ(frame->GetRightListCurSel(), sel);
  CRect client;
  g_pRightPane->GetClientRect(&client);
  // The chosen picture is 30 by 60, so the expected width comes from HandFitWidth with the pane's
  // current client size.
  int width = HandFitWidth(client.Width(), client.Height(), 30, 60);
  std::string img = "\t\t<img src=\"file://" + Percent(folder + "b photo.JPG") + "\"width=\"" +
                    std::to_string(width) + "\">\r\n";
  EXPECT_NE(img.find("b%20photo.JPG"), std::string::npos);
  EXPECT_EQ(ReadText(g_pRightPane->pagePath), ExpectedPage(img));
  EXPECT_EQ(g_pRightPane->GetNavigations().size(), 2u);

  // Clicking another row shows it; the actual-size mode writes no width.
  int photo = IndexOf("写真.jpg");
  // A single click on a row rewrites the right pane's page for that row's file.
  ASSERT_TRUE(driver->ClickListRow(frame->RightList(), photo));
  client = CRect();
  g_pRightPane->GetClientRect(&client);
  img = "\t\t<img src=\"file://" + Percent(folder + "写真.jpg") + "\"width=\"" +
        std::to_string(HandFitWidth(client.Width(), client.Height(), 64, 48)) + "\">\r\n";
  EXPECT_EQ(ReadText(g_pRightPane->pagePath), ExpectedPage(img));
  // Switching to actual size rewrites the current page at once, without the width attribute.
  ASSERT_TRUE(frame->ExecuteCommand(ID_RIGHT_PANE_ACTUAL));
  EXPECT_EQ(ReadText(g_pRightPane->pagePath),
            ExpectedPage("\t\t<img src=\"file://" + Percent(folder + "写真.jpg") + "\">\r\n"));
  EXPECT_EQ(::QueryCommandState(*frame, ID_RIGHT_PANE_ACTUAL).check, 1);
  EXPECT_EQ(::QueryCommandState(*frame, ID_RIGHT_PANE_FIT).check, 0);

  // A row that is no picture gets the width the pane allows.
  ASSERT_TRUE(frame->ExecuteCommand(ID_RIGHT_PANE_FIT));
  // fake.jpg cannot be read, so its width is the pane width less 17. client still holds the size
  // measured for the previous picture.
  ASSERT_TRUE(driver->ClickListRow(frame->RightList(), IndexOf("fake.jpg")));
  EXPECT_NE(ReadText(g_pRightPane->pagePath).find("width=\"" + std::to_string(client.Width() - 17) + "\""),
            std::string::npos);
}

TEST_F(ShellTest, APickedNameOutsideThePatternSelectsNothing) {
  Start();
  // d.png does not match the pattern: the folder is still listed, but no row is selected and the
  // page stays blank.
  OpenFolder("d.png");
  EXPECT_EQ(doc->fileNames.size(), ExpectedOrder().size());
  EXPECT_EQ(frame->GetRightListCurSel(), -1);
  EXPECT_EQ(ReadText(g_pRightPane->pagePath), ExpectedPage("")) << "the pane keeps its page";
  // Cancel changes nothing.
  driver->fileDialogs().QueueCancel();
  // Clearing a mark first shows that a cancelled dialog does not reload the list, because a reload
  // sets every mark back to 1.
  doc->marks[0] = 0;
  frame->ExecuteCommand(ID_OPEN_SOURCE_FOLDER);
  EXPECT_EQ(doc->marks[0], 0);
}

TEST_F(ShellTest, DoubleClickTogglesOneMarkAndKeepsTheRow) {
  Start();
  OpenFolder();
  int row = IndexOf("c.Jpeg");
  // A double click flips that row's mark from 1 to 0 and rewrites only that row's text, and the
  // row stays selected.
  ASSERT_TRUE(driver->DoubleClickListRow(frame->RightList(), row));
  EXPECT_EQ(doc->marks[static_cast<std::size_t>(row)], 0);
  EXPECT_EQ(frame->GetRightListText(row), kUnmarked + "c.Jpeg");
  EXPECT_EQ(frame->GetRightListCurSel(), row);
  EXPECT_EQ(frame->GetRightListCount(), static_cast<int>(ExpectedOrder().size()));
  ASSERT_TRUE(driver->DoubleClickListRow(frame->RightList(), row));
  EXPECT_EQ(doc->marks[static_cast<std::size_t>(row)], 1);
  EXPECT_EQ(frame->GetRightListText(row), kMarked + "c.Jpeg");

  // A row beyond the files (no file behind it) is left alone.
  frame->InsertRightListString("history row", -1);
  int extra = frame->GetRightListCount() - 1;
  ASSERT_TRUE(driver->DoubleClickListRow(frame->RightList(), extra));
  EXPECT_EQ(frame->GetRightListText(extra), "history row");
  // Reopening clears every row, also that one, and all marks come back.
  doc->marks[0] = 0;
  OpenFolder();
  EXPECT_EQ(frame->GetRightListCount(), static_cast<int>(ExpectedOrder().size()));
  EXPECT_EQ(doc->marks, std::vector<int>(ExpectedOrder().size(), 1));
}

TEST_F(ShellTest, MarkAllAndUnmarkAllKeepTheSelectionAndThePage) {
  Start();
  EXPECT_FALSE(::QueryCommandState(*frame, ID_MARK_ALL).enabled) << "empty list";
  OpenFolder();
  // The page text and the navigation count are saved here to prove later that marking never
  // redraws the pane.
  std::string page = ReadText(g_pRightPane->pagePath);
  std::size_t navigations = g_pRightPane->GetNavigations().size();
  int sel = frame->GetRightListCurSel();

  // Through the buttons of the right toolbar (after the idle update).
  driver->Pump();
  CToolBar& bar = frame->rightToolBar;
  int unmark = bar.CommandToIndex(ID_UNMARK_ALL);
  ASSERT_GE(unmark, 0);
  EXPECT_TRUE(bar.GetButtons()[static_cast<std::size_t>(unmark)].enabled);
  CPoint p = Centre(bar.GetButtons()[static_cast<std::size_t>(unmark)].rect);
  ASSERT_TRUE(driver->MouseDown(&bar, p));
  ASSERT_TRUE(driver->MouseUp(&bar, p));
  for (std::size_t i = 0; i < doc->fileNames.size(); ++i) {
    EXPECT_EQ(doc->marks[i], 0);
    EXPECT_EQ(frame->GetRightListText(static_cast<int>(i)), kUnmarked + doc->fileNames[i]);
  }
  EXPECT_EQ(frame->GetRightListCurSel(), sel);
  ASSERT_TRUE(frame->ExecuteCommand(ID_MARK_ALL));
  for (std::size_t i = 0; i < doc->fileNames.size(); ++i)
    EXPECT_EQ(frame->GetRightListText(static_cast<int>(i)), kMarked + doc->fileNames[i]);
  EXPECT_EQ(frame->GetRightListCurSel(), sel);
  EXPECT_EQ(ReadText(g_pRightPane->pagePath), page);
  EXPECT_EQ(g_pRightPane->GetNavigations().size(), navigations);

  // With nothing selected, nothing is selected afterwards.
  frame->SetRightListCurSel(-1);
  ASSERT_TRUE(frame->ExecuteCommand(ID_UNMARK_ALL));
  EXPECT_EQ(frame->GetRightListCurSel(), -1);
}

TEST_F(ShellTest, FitWidthTable) {
  struct Case {
    int cw, ch, iw, ih, width;
  } cases[] = {
      {617, 400, 4000, 1000, 600},  // the pane is relatively taller: cw - 17
      {617, 400, 4000, 3000, 533},  // 533.33 truncated
      {617, 400, 3000, 4000, 300},
      {1000, 500, 2000, 1000, 1000},  // equal ratios: the height branch
      {200, 100, 49, 4900, 1},        // iw × ch / ih in that order
      {617, 400, 0, 0, 600},          // unreadable image
      {10, 400, 4000, 1000, 0},       // never a negative width
  };
  // FitWidth is checked against the table. The fifth case gives 49 × 100 / 4900 = 1, while
  // dividing 100 by 4900 first in integers would give 0. The last case gives 0 where 10 - 17 would
  // be -7.
  for (const Case& c : cases) EXPECT_EQ(CTessalyDoc::FitWidth(c.cw, c.ch, c.iw, c.ih), c.width) << c.cw << "x" << c.ch;
}

TEST_F(ShellTest, ResizingAFittedPaneRewritesItsPageOnlyInFitMode) {
  Start();
  OpenFolder("c.Jpeg");
  // In fit mode, resizing the window makes the right pane write a new width for the 4000 by 1000
  // picture, computed from its new client size.
  frame->MoveWindow(0, 0, 1600, 900);
  CRect client;
  g_pRightPane->GetClientRect(&client);
  EXPECT_NE(ReadText(g_pRightPane->pagePath).find("width=\"" +
                                                  std::to_string(HandFitWidth(client.Width(), client.Height(), 4000, 1000)) + "\""),
            std::string::npos);
  frame->ExecuteCommand(ID_RIGHT_PANE_ACTUAL);
  // In actual-size mode, a later resize must not add a navigation.
  std::size_t before = g_pRightPane->GetNavigations().size();
  frame->MoveWindow(0, 0, 1500, 800);
  EXPECT_EQ(g_pRightPane->GetNavigations().size(), before);
}

TEST_F(ShellTest, BusyRules) {
  Start();
  OpenFolder();
  // A non-empty outputUrls would enable the left export, so setting it makes sure that only busy
  // disables the export here.
  doc->outputUrls = {"r1.jpg"};
  doc->busy = 1;
  for (UINT id : std::vector<UINT>{ID_OPEN_SOURCE_FOLDER, ID_MARK_ALL, ID_UNMARK_ALL, ID_EXPORT_LEFT_CSV,
                                   ID_EXPORT_RIGHT_CSV, ID_EXPORT_BOTH_CSV, ID_APP_ABOUT})
    EXPECT_FALSE(QueryCommandState(*frame, id).enabled) << id;
  for (UINT id : std::vector<UINT>{ID_SHOW_RIGHT_LIST, ID_HIDE_RIGHT_LIST, ID_SHOW_LEFT_LIST, ID_HIDE_LEFT_LIST,
                                   ID_SHOW_HELP})
    EXPECT_TRUE(QueryCommandState(*frame, id).enabled) << id;
  // Dispatched anyway: nothing happens.
  EXPECT_FALSE(frame->ExecuteCommand(ID_OPEN_SOURCE_FOLDER));
  // A raw WM_COMMAND is refused too, and so is a direct call of the document handler. The one
  // dialog request is still the one from OpenFolder.
  frame->SendMessage(WM_COMMAND, ID_OPEN_SOURCE_FOLDER, 0);
  EXPECT_TRUE(driver->fileDialogs().Requests().size() == 1u) << "no dialog while a run is active";
  doc->OnOpenSourceFolder();
  EXPECT_EQ(driver->fileDialogs().Requests().size(), 1u);

  std::string page = ReadText(g_pRightPane->pagePath);
  int row = IndexOf("a.jpg");
  // A double click during a run leaves the mark at 1.
  ASSERT_TRUE(driver->DoubleClickListRow(frame->RightList(), row));
  EXPECT_EQ(doc->marks[static_cast<std::size_t>(row)], 1);
  EXPECT_EQ(ReadText(g_pRightPane->pagePath), page) << "selection changes redraw nothing";
  // The display mode is stored and used after the run.
  ASSERT_TRUE(frame->ExecuteCommand(ID_RIGHT_PANE_ACTUAL));
  // The actual-size mode is stored in fitToPane even though the page is not rewritten while busy.
  EXPECT_EQ(g_pRightPane->fitToPane, 0);
  EXPECT_EQ(ReadText(g_pRightPane->pagePath), page);
  ASSERT_TRUE(frame->ExecuteCommand(ID_OPEN_VIDEO_GUIDE));
  EXPECT_TRUE(driver->shell().Targets().empty());

  // Once the run ends, the next click uses the stored actual-size mode, so the page has no width
  // attribute.
  doc->EndProcessing();
  EXPECT_EQ(doc->busy, 0);
  ASSERT_TRUE(driver->ClickListRow(frame->RightList(), IndexOf("A.jpg")));
  EXPECT_EQ(ReadText(g_pRightPane->pagePath),
            ExpectedPage("\t\t<img src=\"file://" + Percent(folder + "A.jpg") + "\">\r\n"));
  EXPECT_TRUE(QueryCommandState(*frame, ID_APP_ABOUT).enabled);
}

TEST_F(ShellTest, StopButtonAndClosingDuringARun) {
  Start();
  doc->busy = 1;
  frame->ShowProcessingDlg();
  ASSERT_TRUE(frame->processingDlg->IsWindowVisible());
  EXPECT_EQ(frame->processingDlg->GetWindowText(), "処理中");
  // Clicking Stop clears busy and hides the processing dialog.
  ASSERT_TRUE(driver->Click(frame->processingDlg.get(), IDC_STOP));
  EXPECT_EQ(doc->busy, 0);
  EXPECT_FALSE(frame->processingDlg->IsWindowVisible());

  // Closing while a run is active stops the run and closes when it has ended.
  doc->busy = 1;
  frame->ShowProcessingDlg();
  // WM_CLOSE during a run does not close the window. It clears busy to ask the run to stop, and no
  // quit is requested yet.
  frame->SendMessage(WM_CLOSE);
  EXPECT_TRUE(frame->IsWindow());
  EXPECT_EQ(doc->busy, 0) << "the run is told to stop";
  EXPECT_FALSE(lumareth::ui::QuitRequested());
  std::string leftPage = g_pLeftPane->pagePath;
  std::string tempFolder = doc->tempFolder;
  doc->EndProcessing();  // the run's handler returns
  // The quit request comes only after EndProcessing and a pump of the pending work.
  driver->Pump();
  EXPECT_TRUE(lumareth::ui::QuitRequested());
  // Run returns 0 and tears everything down, and the global frame and document pointers go back to
  // null.
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(g_pDoc, nullptr);
  EXPECT_EQ(g_pMainFrame, nullptr);
  EXPECT_FALSE(std::filesystem::exists(leftPage)) << "the panes delete their pages";
  EXPECT_EQ(Ik5Entries().IK5FileLoad, nullptr) << "the library is released at exit";
}

TEST_F(ShellTest, ExitCommandClosesTheWindowAndTheDocument) {
  Start();
  std::string rightPage = g_pRightPane->pagePath;
  ASSERT_TRUE(frame->ExecuteCommand(ID_APP_EXIT));
  EXPECT_TRUE(lumareth::ui::QuitRequested());
  // After Run ends the application, the right pane's page file is gone.
  app->Run();
  EXPECT_FALSE(std::filesystem::exists(rightPage));
  EXPECT_EQ(g_pDoc, nullptr);
}

TEST_F(ShellTest, CsvExportsAreExactWithCrLf) {
  Start();
  OpenFolder();
  // Index 1 in the sorted order is a.jpg, which sorts right after A.jpg.
  doc->marks[1] = 0;  // a.jpg
  std::string out = photos.file("right.csv");
  driver->fileDialogs().QueueOk(out);
  ASSERT_TRUE(frame->ExecuteCommand(ID_EXPORT_RIGHT_CSV));
  const auto& request = driver->fileDialogs().Requests().back();
  EXPECT_FALSE(request.open);
  EXPECT_EQ(request.defaultExt, ".csv");
  EXPECT_EQ(request.filter, "csv(コンマ区切り)|*.csv||");
  EXPECT_TRUE(request.flags & OFN_OVERWRITEPROMPT);
  std::string expected;
  for (const std::string& name : ExpectedOrder())
    if (name != "a.jpg") expected += folder + name + "\r\n";
  EXPECT_EQ(ReadText(out), expected);

  // The output list: enabled once a run has filled outputUrls.
  EXPECT_FALSE(::QueryCommandState(*frame, ID_EXPORT_LEFT_CSV).enabled);
  doc->outputUrls = {"x"};
  doc->outputPaths = {"/out/r,1.jpg", "/out/r2.jpg"};
  std::string left = photos.file("left.csv");
  driver->fileDialogs().QueueOk(left);
  ASSERT_TRUE(frame->ExecuteCommand(ID_EXPORT_LEFT_CSV));
  EXPECT_EQ(ReadText(left), "\"/out/r,1.jpg\"\r\n/out/r2.jpg\r\n")
      << "a comma is quoted, a plain path written as held";

  // Both lists: the k-th marked file with the k-th result; past the results
  // the first field is empty.
  std::string both = photos.file("both.csv");
  driver->fileDialogs().QueueOk(both);
  ASSERT_TRUE(frame->ExecuteCommand(ID_EXPORT_BOTH_CSV));
  // a.jpg is unmarked, so the marked files are A.jpg, b photo.JPG, c.Jpeg and so on. The two
  // results pair with the first two of them, and from index 3 of the sorted order the first field
  // is empty.
  std::string lines = "\"/out/r,1.jpg\"," + folder + "A.jpg\r\n" + "/out/r2.jpg," + folder + "b photo.JPG\r\n";
  for (std::size_t i = 3; i < ExpectedOrder().size(); ++i) lines += "," + folder + ExpectedOrder()[i] + "\r\n";
  EXPECT_EQ(ReadText(both), lines);

  // An empty output list writes an empty file, replacing the old one.
  doc->outputPaths.clear();
  // outputUrls still holds an entry, so the left export stays enabled even with no paths to write.
  driver->fileDialogs().QueueOk(left);
  ASSERT_TRUE(frame->ExecuteCommand(ID_EXPORT_LEFT_CSV));
  EXPECT_TRUE(std::filesystem::exists(left));
  EXPECT_EQ(ReadText(left), "");
  EXPECT_TRUE(driver->messageBoxes().Texts().empty());
}

TEST_F(ShellTest, AFailedCsvExportSaysSoAndLeavesNothing) {
  Start();
  OpenFolder();
  const std::string message = "ファイルに書き込みできません。同名のファイルを開いていませんか？";
  struct Case {
    std::string path;
  } cases[] = {{photos.file("missing/x.csv")}, {photos.file("sub.jpg")}, {photos.file("pipe.csv")}};
  ASSERT_EQ(mkfifo(photos.file("pipe.csv").c_str(), 0600), 0);
  for (const Case& c : cases) {
    driver->messageBoxes().Clear();
    driver->fileDialogs().QueueOk(c.path);
    ASSERT_TRUE(frame->ExecuteCommand(ID_EXPORT_RIGHT_CSV));
    EXPECT_EQ(driver->messageBoxes().Texts(), std::vector<std::string>{message}) << c.path;
  }
  EXPECT_TRUE(std::filesystem::is_directory(photos.file("sub.jpg")));
  EXPECT_TRUE(std::filesystem::is_fifo(photos.file("pipe.csv")));

  // A write that fails half-way (the file-size limit) keeps the old file.
  std::string kept = photos.file("kept.csv");
  WriteText(kept, "old");
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // SIGXFSZ is ignored so that passing the size limit makes the write fail with an error instead
  // of ending the test process.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // A 16-byte limit is smaller than a row, since each row holds the whole folder path, so the
  // write fails after it has begun.
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  driver->messageBoxes().Clear();
  driver->fileDialogs().QueueOk(kept);
  frame->ExecuteCommand(ID_EXPORT_RIGHT_CSV);
  // The limit and the handler are restored right after the export, before any check runs.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(driver->messageBoxes().Texts(), std::vector<std::string>{message});
  EXPECT_EQ(ReadText(kept), "old");
  for (const auto& entry : std::filesystem::directory_iterator(photos.path()))
    EXPECT_EQ(entry.path().filename().string().find(".lumareth-csv"), std::string::npos) << "no temporary file left";
  // Cancel writes nothing and says nothing.
  driver->messageBoxes().Clear();
  driver->fileDialogs().QueueCancel();
  frame->ExecuteCommand(ID_EXPORT_RIGHT_CSV);
  EXPECT_TRUE(driver->messageBoxes().Texts().empty());
}

TEST_F(ShellTest, HelpAndLinks) {
  Start();
  // The help page below the start folder.
  TempDir start("lumareth-start");
  std::filesystem::create_directories(start.path() / "help_compo");
  WriteText(start.file("help_compo/help.html"), "<html></html>");
  // With a start folder that holds help_compo/help.html, the help command opens that file through
  // the shell.
  app->startFolder = start.path().string();
  ASSERT_TRUE(frame->ExecuteCommand(ID_SHOW_HELP));
  EXPECT_EQ(driver->shell().Targets(), std::vector<std::string>{start.file("help_compo/help.html")});
  // The photo folder has no such file, so nothing is opened and a message says it cannot start.
  app->startFolder = photos.path().string();
  driver->shell().Clear();
  ASSERT_TRUE(frame->ExecuteCommand(ID_SHOW_HELP));
  EXPECT_TRUE(driver->shell().Targets().empty());
  EXPECT_EQ(driver->messageBoxes().Texts(), std::vector<std::string>{"起動できません。"});

  // The root help file: nothing reported when it is not there.
  driver->messageBoxes().Clear();
  ASSERT_TRUE(frame->ExecuteCommand(ID_OPEN_HELP_FILE));
  EXPECT_TRUE(driver->messageBoxes().Texts().empty());

  // The video guide, and its failure.
  ASSERT_TRUE(frame->ExecuteCommand(ID_OPEN_VIDEO_GUIDE));
  EXPECT_EQ(driver->shell().Targets(), std::vector<std::string>{"https://lumareth.example/video-guide"});
  // SetResult(false) makes every later shell open fail, which turns the video guide and OpenHtml
  // into error messages.
  driver->shell().SetResult(false);
  ASSERT_TRUE(frame->ExecuteCommand(ID_OPEN_VIDEO_GUIDE));
  EXPECT_EQ(driver->messageBoxes().Texts(), std::vector<std::string>{"開くことができませんでした。"});
  driver->messageBoxes().Clear();
  frame->OpenHtml("/tmp/index.htm");
  EXPECT_EQ(driver->messageBoxes().Texts(), std::vector<std::string>{"HTMLを表示できません。"});
  driver->shell().SetResult(true);
  driver->shell().Clear();
  driver->messageBoxes().Clear();

  // The two pages behind a confirmation: No opens nothing.
  driver->messageBoxes().QueueAnswer(IDNO);
  driver->messageBoxes().QueueAnswer(IDNO);
  ASSERT_TRUE(frame->ExecuteCommand(ID_OPEN_DOWNLOAD_PAGE));
  ASSERT_TRUE(frame->ExecuteCommand(ID_OPEN_AUTHOR_PAGE));
  EXPECT_TRUE(driver->shell().Targets().empty());
  const auto& shown = driver->messageBoxes().Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].text, "作者のホームページに接続します。\nインターネットに接続してもよろしいですか？");
  EXPECT_EQ(shown[1].type & MB_TYPEMASK, MB_YESNO);
  EXPECT_EQ(shown[0].type & MB_TYPEMASK, MB_YESNO);
  EXPECT_EQ(std::count(shown[0].text.begin(), shown[0].text.end(), '\n'), 2) << "three lines";
  EXPECT_EQ(shown[0].caption, "Lumareth");

  // Yes opens the address from the profile when it is a secure web address.
  WriteProfileString("web", "author", "https://example.net/author page");
  WriteProfileString("web", "download", "https://example.net/download");
  driver->messageBoxes().QueueAnswer(IDYES);
  driver->messageBoxes().QueueAnswer(IDYES);
  ASSERT_TRUE(frame->ExecuteCommand(ID_OPEN_DOWNLOAD_PAGE));
  ASSERT_TRUE(frame->ExecuteCommand(ID_OPEN_AUTHOR_PAGE));
  EXPECT_EQ(driver->shell().Targets(),
            (std::vector<std::string>{"https://example.net/download", "https://lumareth.example/author"}))
      << "an address with a space is refused for the default";
  // A file: address in the profile is refused as well, and the built-in video address is opened
  // instead.
  WriteProfileString("web", "video", "file:///etc/passwd");
  driver->shell().Clear();
  frame->ExecuteCommand(ID_OPEN_VIDEO_GUIDE);
  EXPECT_EQ(driver->shell().Targets(), std::vector<std::string>{"https://lumareth.example/video-guide"});
}

TEST_F(ShellTest, BarProfileEntriesDecideWhatStartsHidden) {
  struct Case {
    std::string value;
    bool hidden;
  } cases[] = {{"HIDE", true}, {"hide", false}, {"SHOW", false}, {"TRUE", false}, {"", false}, {"HIDE ", false}};
  for (const Case& c : cases) {
    WriteProfileString("frame", "re_bar", c.value);
    WriteProfileString("frame", "dlg_bar", c.value);
    WriteProfileString("frame", "right_bar", c.value);
    Start();
    EXPECT_EQ(!frame->reBar.IsVisible(), c.hidden) << "[" << c.value << "]";
    EXPECT_EQ(!frame->statusBar.IsVisible(), c.hidden) << "[" << c.value << "]";
    EXPECT_EQ(!frame->rightListBar.IsVisible(), c.hidden) << "[" << c.value << "]";
    EXPECT_TRUE(frame->leftListBar.IsVisible());
    // The application is destroyed before the next case starts a fresh one from the rewritten
    // profile.
    app.reset();
  }
}

TEST_F(ShellTest, BarTogglesWriteTheProfileAndListCommandsDoNot) {
  // SetUp removed the profile, so this is the only entry when Start reads it.
  WriteProfileString("frame", "right_bar", "HIDE");
  Start();
  EXPECT_FALSE(frame->rightListBar.IsVisible());
  EXPECT_EQ(QueryCommandState(*frame, ID_SHOW_RIGHT_LIST).check, 0);
  EXPECT_EQ(QueryCommandState(*frame, ID_HIDE_RIGHT_LIST).check, 1);
  ASSERT_TRUE(frame->ExecuteCommand(ID_SHOW_RIGHT_LIST));
  EXPECT_TRUE(frame->rightListBar.IsVisible());
  EXPECT_EQ(GetProfileString("frame", "right_bar"), "HIDE") << "the list commands leave the profile";
  OpenFolder();
  int sel = frame->GetRightListCurSel();
  // Hiding and showing the list bar keeps the rows and the selection.
  ASSERT_TRUE(frame->ExecuteCommand(ID_HIDE_RIGHT_LIST));
  ASSERT_TRUE(frame->ExecuteCommand(ID_SHOW_RIGHT_LIST));
  EXPECT_EQ(frame->GetRightListCurSel(), sel);
  EXPECT_EQ(frame->GetRightListCount(), static_cast<int>(ExpectedOrder().size()));

  struct Case {
    UINT id;
    CControlBar* bar;
    const char* entry;
  } cases[] = {{ID_TOGGLE_REBAR, &frame->reBar, "re_bar"},
               {ID_TOGGLE_STATUS_BAR, &frame->statusBar, "dlg_bar"},
               {ID_TOGGLE_RIGHT_LIST_BAR, &frame->rightListBar, "right_bar"}};
  // Each toggle hides a visible bar, writes HIDE and clears its check. The second call shows the
  // bar again, writes SHOW and sets the check.
  for (const Case& c : cases) {
    ASSERT_TRUE(frame->ExecuteCommand(c.id));
    EXPECT_FALSE(c.bar->IsVisible());
    EXPECT_EQ(GetProfileString("frame", c.entry), "HIDE");
    EXPECT_EQ(QueryCommandState(*frame, c.id).check, 0);
    ASSERT_TRUE(frame->ExecuteCommand(c.id));
    EXPECT_TRUE(c.bar->IsVisible());
    EXPECT_EQ(GetProfileString("frame", c.entry), "SHOW");
    EXPECT_EQ(QueryCommandState(*frame, c.id).check, 1);
  }
}

TEST_F(ShellTest, ProgressAndStatusLine) {
  Start();
  ProgressSink& p = Progress();
  EXPECT_EQ(&p, static_cast<ProgressSink*>(frame));
  p.HideProgress();
  EXPECT_FALSE(frame->statusBar.GetDlgItem(IDC_PROGRESS)->IsWindowVisible());
  EXPECT_EQ(frame->statusBar.GetDlgItemText(IDC_PROGRESS_TEXT), "");
  p.ShowProgress();
  p.SetProgressRange(0, 2000);
  p.SetProgressText("処理しています。");
  // 2000 steps over a range of 0 to 2000 still leave the position at 0.
  for (int i = 0; i < 2000; ++i) ProgressStep();
  EXPECT_EQ(p.GetProgressPos(), 0) << "the bar never moves";
  EXPECT_TRUE(frame->statusBar.GetDlgItem(IDC_PROGRESS)->IsWindowVisible());
  EXPECT_EQ(frame->statusBar.GetDlgItemText(IDC_PROGRESS_TEXT), "処理しています。");
  EXPECT_EQ(frame->statusBar.GetDlgItemText(IDC_STATUS_TEXT), "");

  // Before any folder is set, both halves say they are not set, and two tabs separate the halves.
  frame->UpdateStatusLine();
  EXPECT_EQ(frame->statusBar.GetDlgItemText(IDC_STATUS_TEXT),
            "保存先フォルダ：設定されていません。\t\t編集元フォルダ：設定されていません。");
  OpenFolder();
  doc->outputFolder = folder + "out";
  // After a folder is opened and outputFolder is set, each half shows its path as held.
  frame->UpdateStatusLine();
  EXPECT_EQ(frame->statusBar.GetDlgItemText(IDC_STATUS_TEXT),
            "保存先フォルダ：" + folder + "out\t\t編集元フォルダ：" + folder);
}

TEST_F(ShellTest, ASecondStartRaisesTheFirstWindowAndEnds) {
  Start();
  std::size_t windows = lumareth::ui::AllWindows().size();
  {
    CTessalyApp second;
    // A second instance finds the first one running: InitInstance fails, ExitInstance returns 0,
    // and no window or global pointer changes.
    EXPECT_FALSE(second.InitInstance());
    EXPECT_EQ(second.ExitInstance(), 0);
    EXPECT_EQ(g_pMainFrame, frame);
    EXPECT_EQ(lumareth::ui::AllWindows().size(), windows) << "no window of its own";
  }
  EXPECT_EQ(AfxGetApp(), app.get());
  // The raise is not immediate: no window is in the foreground until the first instance pumps its
  // idle work.
  EXPECT_EQ(CWnd::GetForegroundWindow(), nullptr);
  driver->Pump();  // the first instance's idle work takes the request
  EXPECT_EQ(CWnd::GetForegroundWindow(), frame);
}

TEST_F(ShellTest, CommandLineFilesAttachWithoutBeingReadAndSaveNeverWrites) {
  std::string attached = photos.file("notes.tsy");
  WriteText(attached, "whatever the file holds");
  app = std::make_unique<CTessalyApp>();
  // The first command-line file exists and the second does not.
  app->m_arguments = {attached, photos.file("gone.tsy")};
  ASSERT_TRUE(app->InitInstance());
  doc = g_pDoc;
  frame = g_pMainFrame;
  // The first file becomes the document's path and title, but its content is never read.
  EXPECT_EQ(doc->GetPathName(), attached);
  EXPECT_EQ(doc->GetTitle(), "notes.tsy");
  EXPECT_EQ(frame->GetWindowText(), "Lumareth");
  EXPECT_EQ(driver->messageBoxes().Texts(), std::vector<std::string>{CWinApp::kOpenFailedText})
      << "the missing second file is reported; the start goes on";
  EXPECT_EQ(g_pLeftPane->GetNavigations().size(), 2u) << "opened twice: the panes start blank twice";
  ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_SAVE));
  EXPECT_EQ(ReadText(attached), "whatever the file holds");
  // A new document forgets the file; lists and marks stay.
  ASSERT_TRUE(frame->ExecuteCommand(ID_FILE_NEW));
  EXPECT_EQ(doc->GetTitle(), "無題");
  EXPECT_EQ(g_pDoc, doc);
}

TEST_F(ShellTest, AboutBoxIsModalAndF6SwitchesPanes) {
  Start();
  bool shown = false;
  // The callback runs when the modal about box opens. It checks the version text and closes the
  // box with OK, so ExecuteCommand can return.
  driver->OnNextModal([&](CDialog& dlg) {
    shown = true;
    EXPECT_EQ(dlg.GetDlgItemText(IDC_ABOUT_VERSION), "Lumareth Version 0.1");
    driver->Click(&dlg, IDOK);
  });
  ASSERT_TRUE(frame->ExecuteCommand(ID_APP_ABOUT));
  EXPECT_TRUE(shown);
  EXPECT_EQ(frame->GetActiveView(), g_pLeftPane);
  CFrameWnd::SetModifierState(false, false, false);
  // F6 with no modifiers moves the active view from the left pane to the right.
  ASSERT_TRUE(driver->PressKey(g_pLeftPane, VK_F6));
  EXPECT_EQ(frame->GetActiveView(), g_pRightPane);
  CFrameWnd::SetModifierState(false, true, false);
  // With the second modifier flag set, F6 goes back to the left pane. The flags are cleared again
  // before the check.
  ASSERT_TRUE(driver->PressKey(g_pLeftPane, VK_F6));
  CFrameWnd::SetModifierState(false, false, false);
  EXPECT_EQ(frame->GetActiveView(), g_pLeftPane);
}

TEST_F(ShellTest, RightButtonPressesNeverReachThePanes) {
  Start();
  MSG right{g_pRightPane->m_hWnd, WM_RBUTTONDOWN, 0, 0};
  // PreTranslateMessage returns true, swallowing the message, for a right press and a right double
  // click on either pane, and false for a left press.
  EXPECT_TRUE(g_pRightPane->PreTranslateMessage(&right));
  right.message = WM_RBUTTONDBLCLK;
  EXPECT_TRUE(g_pLeftPane->PreTranslateMessage(&right));
  MSG left{g_pRightPane->m_hWnd, WM_LBUTTONDOWN, 0, 0};
  EXPECT_FALSE(g_pRightPane->PreTranslateMessage(&left));
}

TEST_F(ShellTest, FullScreenAndMaskToolCommands) {
  Start();
  ASSERT_TRUE(frame->ExecuteCommand(ID_FULL_SCREEN));
  EXPECT_FALSE(frame->GetStyle() & WS_CAPTION);
  EXPECT_EQ(::QueryCommandState(*frame, ID_FULL_SCREEN).check, 1);
  ASSERT_TRUE(frame->ExecuteCommand(ID_FULL_SCREEN));
  // The second call restores the caption, the sizing frame and the maximised rectangle.
  EXPECT_EQ(frame->GetStyle() & (WS_CAPTION | WS_THICKFRAME), WS_CAPTION | WS_THICKFRAME);
  CRect r;
  frame->GetWindowRect(&r);
  EXPECT_EQ(r, CRect(0, 0, 1920, 1080));

  EXPECT_FALSE(frame->ExecuteCommand(ID_TOOL_ELLIPSE)) << "only in composite mode";
  doc->compositeMode = 1;
  struct Case {
    UINT id;
    int tool;
  } cases[] = {{ID_TOOL_HORIZONTAL_GRADIENT, 1}, {ID_TOOL_VERTICAL_GRADIENT, 2}, {ID_TOOL_ANGLE_GRADIENT, 3},
               {ID_TOOL_RADIAL_GRADIENT, 4},     {ID_TOOL_RECTANGLE, 5},         {ID_TOOL_ELLIPSE, 6},
               {ID_TOOL_RADIAL_GRADIENT_ADD, 7}, {ID_TOOL_RECTANGLE_ADD, 8},     {ID_TOOL_ELLIPSE_ADD, 9}};
  // In composite mode each tool command sets toolType to its number, 1 to 9, and shows itself
  // checked.
  for (const Case& c : cases) {
    ASSERT_TRUE(frame->ExecuteCommand(c.id));
    EXPECT_EQ(frame->toolType, c.tool);
    EXPECT_EQ(::QueryCommandState(*frame, c.id).check, 1);
  }
}

}  // namespace
