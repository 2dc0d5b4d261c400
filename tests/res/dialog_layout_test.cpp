// Every dialog template of the program, in dialog units: no two visible
// controls lie over each other, apart from a group box and the controls
// inside it (the same rule is checked on the desktop, in the widgets' pixels).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resources.h"
#include "support/dialog_layout.h"

namespace {

using dialog_layout::OverlappingPairs;
using dialog_layout::VisibleControls;
using lumareth::ui::DialogTemplate;

TEST(DialogLayout, TheOverlapRuleSeesEdgesHiddenControlsAndGroupBoxes) {
  DialogTemplate t;
  t.items = {lumareth::ui::GROUPBOX("group", 10, 0, 0, 100, 50),
             lumareth::ui::AUTORADIOBUTTON("inside", 11, 8, 12, 40, 10),
             lumareth::ui::PUSHBUTTON("touching", 12, 100, 0, 20, 14),
             lumareth::ui::PUSHBUTTON("across the edge", 13, 90, 40, 20, 14),
             lumareth::ui::PUSHBUTTON("hidden", 14, 0, 0, 20, 14).Hidden(),
             lumareth::ui::LTEXT("one unit over", 15, 47, 21, 10, 8)};
  // 12 touches the group box's right edge only; 14 is hidden; 11 lies
  // inside the group box; 13 crosses its edge and 15 the radio's corner.
  EXPECT_EQ(OverlappingPairs(VisibleControls(t)),
            std::vector<std::string>({"10 「group」 (0, 0) - (100, 50) and 13 「across the edge」 (90, 40) - (110, 54)",
                                      "11 「inside」 (8, 12) - (48, 22) and 15 「one unit over」 (47, 21) - (57, 29)"}));
  // A pair laid over on purpose counts only in its own template.
  t.items = {lumareth::ui::LTEXT("status", 1063, 9, 1, 920, 8), lumareth::ui::LTEXT("caption", 1048, 197, 2, 732, 8)};
  EXPECT_TRUE(OverlappingPairs(VisibleControls(t), 128).empty());
  EXPECT_EQ(OverlappingPairs(VisibleControls(t), 137).size(), 1u);
}

TEST(DialogLayout, NoTwoVisibleControlsOfAnyTemplateLieOverEachOther) {
  const std::vector<const DialogTemplate*> all = lumareth::res::AllDialogTemplates();
  EXPECT_GT(all.size(), 60u);
  for (const DialogTemplate* t : all) {
    for (const std::string& pair : OverlappingPairs(VisibleControls(*t), t->id))
      ADD_FAILURE() << "template " << t->id << " 「" << t->caption << "」: " << pair;
  }
}

}  // namespace
