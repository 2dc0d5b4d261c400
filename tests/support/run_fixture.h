// The program started headless over a folder of generated photographs, for
// the tests that run the composite and batch commands end to end: private
// profile, cache and runtime folders (put back afterwards), pauses at zero,
// and "中止" clickable at a chosen pause.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/resize_panes.h"
#include "app/tessaly_app.h"
#include "document/tessaly_doc.h"
#include "platform/base/pause.h"
#include "platform/headless/driver.h"
#include "res/resource.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

class RunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    pauses_ = 0;
    stopAtPause_ = -1;
    SetPauseHandler([](DWORD) {
      ++pauses_;
      if (pauses_ == stopAtPause_ && activeDriver_ && g_pMainFrame && g_pMainFrame->processingDlg) {
        activeDriver_->QueueClick(g_pMainFrame->processingDlg->GetDlgItem(IDC_STOP));
      }
    });
    env.Set("XDG_CONFIG_HOME", config.path().string());
    env.Set("XDG_CACHE_HOME", cache.path().string());
    env.Set("XDG_RUNTIME_DIR", run.path().string());
    driver = std::make_unique<lumareth::headless::Driver>();
    activeDriver_ = driver.get();
    folder = photos.path().string() + "/";
  }

  void TearDown() override {
    app.reset();
    activeDriver_ = nullptr;
    driver.reset();
    SetPauseHandler(nullptr);
  }

  // "中止" is clicked while the run waits at this pause (1 = the first file's).
  static void StopAtPause(int pause) { stopAtPause_ = pause; }

  // Starts the program and opens the folder with `selected` picked.
  void StartWith(const std::string& selected) {
    app = std::make_unique<CTessalyApp>();
    ASSERT_TRUE(app->InitInstance());
    frame = g_pMainFrame;
    doc = g_pDoc;
    driver->Pump();
    driver->fileDialogs().QueueOk(folder + selected);
    ASSERT_TRUE(frame->ExecuteCommand(ID_OPEN_SOURCE_FOLDER));
  }

  void Unmark(const std::string& name) {
    for (std::size_t i = 0; i < doc->fileNames.size(); ++i) {
      if (doc->fileNames[i] == name) {
        ASSERT_TRUE(driver->DoubleClickListRow(frame->RightList(), static_cast<int>(i)));
      }
    }
  }

  std::vector<std::string> OutputRows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < frame->GetLeftListCount(); ++i) {
      std::string text;
      frame->LeftList()->GetText(i, text);
      rows.push_back(text);
    }
    return rows;
  }

  TempDir photos{"lumareth-run"};
  TempDir config{"lumareth-run-config"};
  TempDir cache{"lumareth-run-cache"};
  TempDir run{"lumareth-run-rt"};
  ScopedEnv env;
  std::string folder;
  std::unique_ptr<lumareth::headless::Driver> driver;
  std::unique_ptr<CTessalyApp> app;
  CMainFrame* frame = nullptr;
  CTessalyDoc* doc = nullptr;

 private:
  static inline lumareth::headless::Driver* activeDriver_ = nullptr;
  static inline int pauses_ = 0;
  static inline int stopAtPause_ = -1;
};
