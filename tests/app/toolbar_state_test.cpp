// The toolbar buttons show the update handlers' states while a composite run
// is going on, not only at the next idle: the folder, marking and CSV buttons
// are disabled during the run and enabled again after it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "image/zn_image.h"
#include "platform/base/pause.h"
#include "platform/base/profile.h"
#include "platform/ui/bars.h"
#include "res/resource.h"
#include "support/run_fixture.h"

namespace {

// The enabled look of the buttons that a run greys, by command id.
std::map<UINT, bool> ShownStates(CMainFrame& frame) {
  std::map<UINT, bool> shown;
  for (CToolBar* bar : {&frame.mainToolBar, &frame.rightToolBar, &frame.leftToolBar})
    for (const CToolBar::Button& b : bar->GetButtons())
      if (b.id == ID_OPEN_SOURCE_FOLDER || b.id == ID_MARK_ALL || b.id == ID_UNMARK_ALL ||
          b.id == ID_EXPORT_RIGHT_CSV || b.id == ID_EXPORT_LEFT_CSV)
        shown[b.id] = b.enabled;
  return shown;
}

class ToolbarDuringRun : public RunFixture {};

TEST_F(ToolbarDuringRun, ButtonsAreDisabledWhileTheRunGoesOnAndEnabledAfter) {
  LoadImagingLibraries();
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
    CZnImage image(8, 6, 40, 40, 40);
    ASSERT_TRUE(image.SaveFile(folder + name, kSaveJpeg, 100));
  }
  StartWith("a.jpg");
  driver->Pump();  // the idle work after the folder opened
  const std::map<UINT, bool> before = ShownStates(*frame);
  ASSERT_EQ(before.size(), 5u);
  for (const auto& [id, enabled] : before)
    EXPECT_EQ(enabled, id != ID_EXPORT_LEFT_CSV) << "button " << id << " before the run (no results listed yet)";

  static std::vector<std::map<UINT, bool>> during;
  during.clear();
  static CMainFrame* runFrame = nullptr;
  runFrame = frame;
  SetPauseHandler([](DWORD) { during.push_back(ShownStates(*runFrame)); });
  WriteProfileString("edit", "edit1", "out");
  WriteProfileString("edit", "edit2", "");
  WriteProfileInt("check", "check2", 0);
  driver->OnNextModal([this](CDialog& d) { driver->Click(&d, IDOK); });
  ASSERT_TRUE(frame->ExecuteCommand(ID_LIGHTEN));
  driver->Pump();

  ASSERT_EQ(during.size(), 3u) << "one pause per marked file";
  for (std::size_t pause = 0; pause < during.size(); ++pause)
    for (const auto& [id, enabled] : during[pause])
      EXPECT_FALSE(enabled) << "button " << id << " at pause " << pause + 1;
  for (const auto& [id, enabled] : ShownStates(*frame)) EXPECT_TRUE(enabled) << "button " << id << " after the run";
}

}  // namespace
