// The two preview panes of the main window: the left shows the selected
// result, the right the selected source image. Each writes a small page in
// the working folder and shows it.
#pragma once

#include <string>

#include "platform/ui/html_view.h"

class CReSizePane : public CHtmlView {
 public:
  ~CReSizePane() override;
  // Nonzero: the image is fitted to the pane's width; 0: actual size.
  // Panes start in fit mode.
  int fitToPane = 1;
  std::string pagePath;

  void OnInitialUpdate() override;
  // Right-button presses never reach the page.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnSize(UINT nType, int cx, int cy) override;

 protected:
  explicit CReSizePane(bool left) : left_(left) {}

 private:
  bool left_;
};

class CReSizeLeftView : public CReSizePane {
 public:
  CReSizeLeftView();
  ~CReSizeLeftView() override;
};

class CReSizeRightView : public CReSizePane {
 public:
  CReSizeRightView();
  ~CReSizeRightView() override;
};

extern CReSizeLeftView* g_pLeftPane;
extern CReSizeRightView* g_pRightPane;
