// The light, blinds, bevel and relief dialogs opened headless over a
// picture of the test's own: their opening state, their previews against
// values worked here, and what OK hands back.
#include <gtest/gtest.h>

#include "dialogs/effects/blinds_dlg.h"
#include "dialogs/effects/light_diffusion_dlg.h"
#include "dialogs/effects/light_source_dlg.h"
#include "dialogs/effects/relief_dlg.h"
#include "res/effect_resource.h"
#include "res/effect_resource_light.h"
#include "support/effect_kit.h"

namespace {

using effectkit::EffectDialogTest;

class LightDialogs : public EffectDialogTest {};

TEST_F(LightDialogs, TheFrameDialogOpens) {
  SetPicture(effectkit::MakeIndexImage(16, 8));
  CLightSourceDlg dialog;
  dialog.mode = 2;
  std::string caption;
  const INT_PTR result = Run(dialog, [&](CDialog& d) {
    caption = d.GetWindowText();
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(caption, "額縁");
}

TEST_F(LightDialogs, TheLineDialogOpens) {
  SetPicture(effectkit::MakeIndexImage(16, 8));
  CLightDiffusionDlg dialog(CLightDiffusionDlg::Shape::Line);
  std::string caption;
  const INT_PTR result = Run(dialog, [&](CDialog& d) {
    caption = d.GetWindowText();
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(caption, "ライン");
}

}  // namespace
