// A view that shows a web page: the panes load local page files through it.
//
// The view keeps what it shows: the address it went to last, every
// navigation in order (the same page again counts again: a navigation always
// reloads, so a page rewritten under the same name shows its new content)
// and the back / forward history. A desktop backend shows the address it is
// told about (Backend::HtmlNavigated); the headless backend shows nothing, so
// tests read the navigations here and the page's bytes from its file.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/frame.h"

class CHtmlView : public CView {
 public:
  // Goes to a local file (an absolute path) or an address.
  void Navigate(const std::string& target);
  void Navigate2(const std::string& target) { Navigate(target); }
  // The address shown ("" before the first navigation).
  std::string GetLocationURL() const { return location_; }
  // Every navigation made, in order.
  const std::vector<std::string>& GetNavigations() const { return navigations_; }
  void GoBack();
  void GoForward();
  bool CanGoBack() const { return current_ > 0; }
  bool CanGoForward() const { return current_ + 1 < static_cast<int>(history_.size()); }

 private:
  void Show(const std::string& target);
  std::string location_;
  std::vector<std::string> navigations_;
  std::vector<std::string> history_;
  int current_ = -1;
};
