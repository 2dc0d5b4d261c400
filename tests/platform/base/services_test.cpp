/*
 * Tests the message box and shell services. With nothing installed, message boxes answer without
 * showing anything and the shell opens nothing. ScopedHeadlessServices installs scripted services
 * that record each box and shell target. AfxMessageBox must pass the application title as the
 * caption and add the exclamation icon only to boxes that have neither an icon nor a Cancel
 * button. Installing null puts the silent defaults back.
 */
#include <gtest/gtest.h>

#include "platform/base/services.h"
#include "platform/headless/scripted_services.h"

namespace {

using lumareth::headless::ScopedHeadlessServices;

TEST(MessageBoxes, SilentDefaultAnswersOkOrYes) {
  struct Case {
    UINT type;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_YESNO, IDYES},
      {MB_YESNOCANCEL, IDYES},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_OK | MB_ICONERROR, IDOK},
  };
  for (const Case& c : cases) {
    // All three routes give the same silent answer: OK for boxes with an OK button and Yes for
    // boxes with Yes, whatever the icon bits.
    EXPECT_EQ(DefaultMessageBoxAnswer(c.type), c.answer) << "type " << c.type;
    EXPECT_EQ(MessageBoxes().Show("text", kAppTitle, c.type), c.answer) << "type " << c.type;
    EXPECT_EQ(AfxMessageBox("text", c.type), c.answer) << "type " << c.type;
  }
}

TEST(MessageBoxes, SilentShellStartsNothing) {
  // The default shell reports failure, so callers can tell that nothing was opened.
  EXPECT_FALSE(Shell().Open("/tmp"));
}

TEST(AfxMessageBox, CaptionIsTheTitleAndPlainBoxesGetTheExclamationIcon) {
  struct Case {
    UINT asked;
    UINT shown;
    const char* why;
  };
  const Case cases[] = {
      {MB_OK, MB_OK | MB_ICONEXCLAMATION, "OK only, no icon"},
      {MB_YESNO, MB_YESNO | MB_ICONEXCLAMATION, "Yes and No, no icon"},
      {MB_OKCANCEL, MB_OKCANCEL, "a box with Cancel keeps no icon"},
      {MB_YESNOCANCEL, MB_YESNOCANCEL, "a box with Cancel keeps no icon"},
      {MB_OK | MB_ICONINFORMATION, MB_OK | MB_ICONINFORMATION, "own icon kept"},
      {MB_YESNO | MB_ICONQUESTION, MB_YESNO | MB_ICONQUESTION, "own icon kept"},
      {MB_OK | MB_ICONERROR, MB_OK | MB_ICONERROR, "own icon kept"},
  };
  // Records every box shown through AfxMessageBox while this object lives.
  ScopedHeadlessServices services;
  for (const Case& c : cases) AfxMessageBox("起動できません。", c.asked);
  // One record per call, compared below in call order.
  ASSERT_EQ(services.boxes.Shown().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& box = services.boxes.Shown()[i];
    EXPECT_EQ(box.type, cases[i].shown) << cases[i].why;
    EXPECT_EQ(box.caption, "Lumareth");
    EXPECT_EQ(box.text, "起動できません。");
  }
}

TEST(AfxMessageBox, DefaultTypeIsOkWithExclamation) {
  ScopedHeadlessServices services;
  EXPECT_EQ(AfxMessageBox("HTMLを表示できません。"), IDOK);
  ASSERT_EQ(services.boxes.Shown().size(), 1u);
  // Called without a type, the box is OK with the exclamation icon.
  EXPECT_EQ(services.boxes.Shown()[0].type, MB_OK | MB_ICONEXCLAMATION);
}

TEST(Services, InstallingNullRestoresTheSilentDefaults) {
  {
    ScopedHeadlessServices services;
    // Null replaces the scripted services while they are still in scope, so their records below
    // stay empty.
    SetMessageBoxService(nullptr);
    SetShellService(nullptr);
    EXPECT_EQ(AfxMessageBox("x", MB_YESNO), IDYES);
    EXPECT_FALSE(Shell().Open("/"));
    EXPECT_TRUE(services.boxes.Shown().empty()) << "the default answered, not the script";
    EXPECT_TRUE(services.shell.Targets().empty());
  }
  // After the scope ends, the silent shell is still the one in place.
  EXPECT_FALSE(Shell().Open("/"));
}

}  // namespace
