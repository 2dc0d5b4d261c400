/*
 * Keeps a back and forward history of navigation targets. Each move goes through Show, which
 * records the target in the navigation list and reports it to the backend.
 */
#include "platform/ui/html_view.h"

void CHtmlView::Navigate(const std::string& target) {
  // Entries past the current one are dropped, so history a, b, c at b followed by Navigate(d)
  // leaves a, b, d.
  if (current_ + 1 < static_cast<int>(history_.size())) history_.resize(static_cast<std::size_t>(current_ + 1));
  history_.push_back(target);
  current_ = static_cast<int>(history_.size()) - 1;
  Show(target);
}

void CHtmlView::GoBack() {
  if (!CanGoBack()) return;
  --current_;
  Show(history_[static_cast<std::size_t>(current_)]);
}

void CHtmlView::GoForward() {
  if (!CanGoForward()) return;
  ++current_;
  Show(history_[static_cast<std::size_t>(current_)]);
}

void CHtmlView::Show(const std::string& target) {
  location_ = target;
  navigations_.push_back(target);
  lumareth::ui::CurrentBackend().HtmlNavigated(this);
}
