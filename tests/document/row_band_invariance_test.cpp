// Every effect command gives the same picture however its pixel loops are
// cut into row bands and whichever vector width they pick at run time: the
// reference is one band with the wide loops off, the plain one-thread loop.
// One case per command of the table, so a routine banded or vectorised later
// is covered without a test of its own.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "document/effect_command.h"
#include "image/row_bands.h"
#include "support/effect_command_fixture.h"

namespace {

using lumareth::effects::EffectCommand;
using lumareth::effects::EffectCommandTable;
using lumareth::effects::EffectDialogKind;
using lumareth::image::RowBandLimits;
using lumareth::image::SetRowBandLimits;
using lumareth::image::SetWideVectorsAllowed;

// Neighbours unlike each other in every channel, with no period a band
// boundary could fall in step with.
COLORREF Scrambled(int x, int r) {
  unsigned h = static_cast<unsigned>(x) * 0x9E3779B1u ^ static_cast<unsigned>(r) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0xC2B2AE3Du;
  h ^= h >> 13;
  return RGB(h & 0xFF, (h >> 8) & 0xFF, (h >> 16) & 0xFF);
}

struct Cut {
  int bands;
  bool wide;
};

class RowBandInvariance : public effectkit::EffectCommandTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  static constexpr int kW = 37;
  static constexpr int kH = 29;

  void SetUp() override {
    EffectCommandTest::SetUp();
    Start();
    CommitPicture(kW, kH, Scrambled);
  }

  void TearDown() override {
    SetRowBandLimits({});
    SetWideVectorsAllowed(true);
    EffectCommandTest::TearDown();
  }

  // The picture the command leaves from the start state, its loops cut as
  // `cut` says; the start state is back afterwards.
  // With `nudge`, every slider of the dialog is moved a third of the way
  // from its start towards its upper end first, for the commands whose start
  // values leave the picture as it was.
  std::vector<BYTE> RunCut(const EffectCommand& command, Cut cut, bool nudge = false) {
    SetRowBandLimits({cut.bands, 0});
    SetWideVectorsAllowed(cut.wide);
    bool asked = false;
    if (command.dialog == EffectDialogKind::Colour) driver->colorDialogs().QueueOk(RGB(40, 170, 220));
    if (command.dialog == EffectDialogKind::Effect || command.dialog == EffectDialogKind::Fill ||
        command.dialog == EffectDialogKind::AfterWait)
      driver->OnNextModal([this, &asked, nudge](CDialog& dialog) {
        asked = true;
        if (nudge) {
          for (CWnd* child : dialog.GetChildren()) {
            if (!dynamic_cast<CSliderCtrl*>(child)) continue;
            const auto pos = static_cast<int>(child->SendMessage(TBM_GETPOS, 0, 0));
            const auto top = static_cast<int>(child->SendMessage(TBM_GETRANGEMAX, 0, 0));
            child->SendMessage(TBM_SETPOS, TRUE, pos + (top - pos + 2) / 3);
          }
        }
        driver->Click(&dialog, IDOK);
      });
    EXPECT_TRUE(frame->ExecuteCommand(command.id));
    if (command.dialog != EffectDialogKind::None && command.dialog != EffectDialogKind::Colour) {
      EXPECT_TRUE(asked) << "the dialog was shown";
    }
    std::vector<BYTE> result = Plane();
    const int w = doc->image->width, h = doc->image->height;
    SetRowBandLimits({});
    SetWideVectorsAllowed(true);
    // Back to the start picture for the next cut.
    delete doc->image;
    doc->image = new CZnImage(startWidth, startHeight);
    std::copy(startPlane.begin(), startPlane.end(), doc->image->pixels);
    result.push_back(static_cast<BYTE>(w));
    result.push_back(static_cast<BYTE>(h));
    return result;
  }
};

TEST_P(RowBandInvariance, EveryCutGivesThePlainLoopsBytes) {
  const EffectCommand& command = EffectCommandTable()[GetParam()];
  SCOPED_TRACE(std::string(command.name ? command.name : "(no name)") + " " + std::to_string(command.id));
  std::vector<BYTE> start = startPlane;
  start.push_back(static_cast<BYTE>(kW));
  start.push_back(static_cast<BYTE>(kH));
  bool nudge = false;
  std::vector<BYTE> plain = RunCut(command, {1, false});
  if (plain == start) {
    nudge = true;
    plain = RunCut(command, {1, false}, nudge);
  }
  for (Cut cut : {Cut{1, true}, Cut{2, true}, Cut{3, false}, Cut{4, true}, Cut{7, true}, Cut{kH, false}}) {
    EXPECT_EQ(RunCut(command, cut, nudge), plain) << cut.bands << " bands, wide loops " << (cut.wide ? "on" : "off");
  }
}

INSTANTIATE_TEST_SUITE_P(EveryEffectCommand, RowBandInvariance,
                         ::testing::Range<std::size_t>(0, EffectCommandTable().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return "Id" + std::to_string(EffectCommandTable()[info.param].id);
                         });

}  // namespace
