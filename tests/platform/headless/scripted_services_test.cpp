/*
 * Checks the headless message boxes and shell. The message boxes answer from a queue of scripted
 * answers and record every call. The shell records each target it is given and returns a result
 * that can be set. ScopedHeadlessServices installs both for its lifetime, so AfxMessageBox and
 * Shell() reach the innermost live scope, and the enclosing scope takes over again once it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/services.h"
#include "platform/headless/scripted_services.h"

namespace {

using lumareth::headless::RecordingShell;
using lumareth::headless::ScopedHeadlessServices;
using lumareth::headless::ScriptedMessageBoxes;

TEST(ScriptedMessageBoxes, AnswersInOrderThenFallsBackToTheDefault) {
  ScriptedMessageBoxes boxes;
  boxes.QueueAnswer(IDNO);
  boxes.QueueAnswer(IDCANCEL);
  EXPECT_EQ(boxes.PendingAnswers(), 2u);
  EXPECT_EQ(boxes.Show("first", "Lumareth", MB_YESNO), IDNO);
  EXPECT_EQ(boxes.Show("second", "Lumareth", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(boxes.PendingAnswers(), 0u);
  // With the queue empty, each box gets its default answer: IDYES for MB_YESNO here and IDOK for
  // MB_OK below.
  EXPECT_EQ(boxes.Show("third", "Lumareth", MB_YESNO), IDYES) << "script used up";
  EXPECT_EQ(boxes.Show("fourth", "Lumareth", MB_OK), IDOK);

  // Every call is recorded with its text, caption and type, and with the answer it got, whether
  // scripted or default.
  ASSERT_EQ(boxes.Shown().size(), 4u);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"first", "second", "third", "fourth"}));
  EXPECT_EQ(boxes.Shown()[0].type, MB_YESNO);
  EXPECT_EQ(boxes.Shown()[0].answer, IDNO);
  EXPECT_EQ(boxes.Shown()[2].answer, IDYES);
  EXPECT_EQ(boxes.Shown()[3].caption, "Lumareth");

  boxes.Clear();
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST(RecordingShell, RecordsTargetsAndAnswersTheScriptedResult) {
  RecordingShell shell;
  // Before SetResult the shell reports success. Targets are kept exactly as given, spaces
  // included.
  EXPECT_TRUE(shell.Open("/home/u/out/"));
  shell.SetResult(false);
  EXPECT_FALSE(shell.Open("https://example.org/a b"));
  EXPECT_EQ(shell.Targets(), (std::vector<std::string>{"/home/u/out/", "https://example.org/a b"}));
  shell.Clear();
  EXPECT_TRUE(shell.Targets().empty());
}

TEST(ScopedHeadlessServices, InstallsForItsLifetimeAndNestsCleanly) {
  ScopedHeadlessServices outer;
  {
    ScopedHeadlessServices inner;
    inner.boxes.QueueAnswer(IDNO);
    EXPECT_EQ(AfxMessageBox("inner", MB_YESNO), IDNO);
    EXPECT_TRUE(Shell().Open("/inner"));
    EXPECT_EQ(inner.boxes.Texts(), std::vector<std::string>{"inner"});
    EXPECT_EQ(inner.shell.Targets(), std::vector<std::string>{"/inner"});
  }
  // Once inner is destroyed, this call and the next reach outer's services again, and outer's
  // records hold nothing from the inner scope.
  AfxMessageBox("outer");
  outer.shell.SetResult(false);
  EXPECT_FALSE(Shell().Open("/outer"));
  EXPECT_EQ(outer.boxes.Texts(), std::vector<std::string>{"outer"});
  EXPECT_EQ(outer.shell.Targets(), std::vector<std::string>{"/outer"});
}

}  // namespace
