/*
 * Drives the UI layer in tests. Constructing a Driver resets the window system and installs a
 * headless backend plus scripted file and colour dialog services; destroying it resets the system
 * and removes them. Input helpers post mouse, key and character messages and then pump until idle,
 * so each call returns after the UI has reacted. Mouse points are given in client coordinates and
 * hit-tested from the top-level window, so the message reaches whatever window lies under the
 * point.
 */
#include "platform/headless/driver.h"

#include <cstdint>

#include "platform/ui/controls.h"
#include "platform/ui/window_state.h"

namespace lumareth::headless {
namespace {

// Code points of UTF-8 text (a byte that starts no valid sequence counts as
// itself).
std::vector<std::uint32_t> CodePoints(const std::string& text) {
  std::vector<std::uint32_t> out;
  std::size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    // Example: bytes C3 A9 give extra = 1 and ((0xC3 & 0x1F) << 6) | 0x29 = 0xE9. A lone C3 at the
    // end of the text has no room for its continuation byte and yields 0xC3.
    std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    bool whole = i + extra < text.size();
    for (std::size_t k = 1; whole && k <= extra; ++k)
      whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!whole) extra = 0;
    std::uint32_t cp = extra == 0 ? b : (b & (0x3Fu >> extra));
    for (std::size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

CPoint Centre(CWnd* wnd) {
  CRect r;
  wnd->GetClientRect(&r);
  return CPoint(r.Width() / 2, r.Height() / 2);
}

}  // namespace

ui::FileDialogAnswer ScriptedFileDialogs::Show(const ui::FileDialogRequest& request,
                                               const std::function<void(const std::string&)>& selectionChanged) {
  // Records every request and consumes the next queued answer, or uses a default one when the
  // queue is empty. Scripted selections are reported before the answer returns.
  requests_.push_back(request);
  Answer answer;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  for (const std::string& path : answer.selections)
    if (selectionChanged) selectionChanged(path);
  return {answer.result, answer.path};
}

ui::ColorDialogAnswer ScriptedColorDialogs::Show(const ui::ColorDialogRequest& request) {
  requests_.push_back(request);
  ui::ColorDialogAnswer answer;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  return answer;
}

void HeadlessBackend::RunModalLoop(CWnd* dialog, const std::function<bool()>& ended) {
  // Pumps first, so a dialog that closes itself during setup needs no script. A missing script, or
  // a window that is not a CDialog, is recorded as unscripted, and the call returns without ending
  // the dialog.
  modal_.push_back(dialog->GetWindowText());
  ui::PumpUntilIdle();
  if (ended()) return;
  auto* box = dynamic_cast<CDialog*>(dialog);
  if (scripts_.empty() || !box) {
    unscripted_.push_back(dialog->GetWindowText());
    return;
  }
  std::function<void(CDialog&)> script = std::move(scripts_.front());
  scripts_.pop_front();
  script(*box);
  if (!ended()) ui::PumpUntilIdle();
}

Driver::Driver() {
  ui::ResetWindowSystem();
  ui::SetBackend(&backend_);
  ui::SetFileDialogService(&fileDialogs_);
  ui::SetColorDialogService(&colorDialogs_);
}

Driver::~Driver() {
  // Resets the window system while the backend and services are still installed, then detaches
  // them.
  ui::ResetWindowSystem();
  ui::SetBackend(nullptr);
  ui::SetFileDialogService(nullptr);
  ui::SetColorDialogService(nullptr);
}

void Driver::Pump() { ui::PumpUntilIdle(); }

bool Driver::AcceptsInput(CWnd* wnd) const {
  if (!wnd || !wnd->IsWindow() || !wnd->IsWindowVisible()) return false;
  // Disabled ancestors block input only along the WS_CHILD chain; the walk stops at the first
  // window that is not a child.
  for (CWnd* w = wnd; w; w = (w->GetStyle() & WS_CHILD) ? w->GetParent() : nullptr)
    if (!w->IsWindowEnabled()) return false;
  return true;
}

bool Driver::PostMouse(CWnd* wnd, CPoint point, UINT message, WPARAM keys, CWnd** target) {
  if (!wnd || !wnd->IsWindow()) return false;
  CPoint screen = point;
  // Hit-testing may pick a child or sibling of wnd; the message carries the point in that window's
  // client coordinates.
  wnd->ClientToScreen(&screen);
  CPoint client;
  CWnd* to = ui::MouseTarget(wnd->GetTopLevelParent(), screen, &client);
  if (target) *target = to;
  if (!to) return false;
  return ::PostMessage(to->m_hWnd, message, keys, MAKELPARAM(client.x, client.y));
}

bool Driver::MouseDown(CWnd* wnd, CPoint point) {
  bool ok = PostMouse(wnd, point, WM_LBUTTONDOWN, MK_LBUTTON);
  Pump();
  return ok;
}

bool Driver::MouseMove(CWnd* wnd, CPoint point) {
  bool ok = PostMouse(wnd, point, WM_MOUSEMOVE, MK_LBUTTON);
  Pump();
  return ok;
}

bool Driver::MouseUp(CWnd* wnd, CPoint point) {
  bool ok = PostMouse(wnd, point, WM_LBUTTONUP, 0);
  Pump();
  return ok;
}

bool Driver::DoubleClick(CWnd* wnd, CPoint point) {
  // Follows the system's order: down, up, a double-click in place of the second down, then up.
  bool ok = MouseDown(wnd, point) && MouseUp(wnd, point);
  ok = PostMouse(wnd, point, WM_LBUTTONDBLCLK, MK_LBUTTON) && ok;
  Pump();
  return MouseUp(wnd, point) && ok;
}

bool Driver::Click(CWnd* control) {
  if (!control || !control->IsWindow()) return false;
  // The handle is kept because the press may destroy the control; the result says only whether the
  // press reached the control itself.
  HWND handle = control->m_hWnd;
  CWnd* target = nullptr;
  PostMouse(control, Centre(control), WM_LBUTTONDOWN, MK_LBUTTON, &target);
  bool hit = target && target->m_hWnd == handle;
  Pump();
  if (::IsWindow(handle)) {
    PostMouse(control, Centre(control), WM_LBUTTONUP, 0);
  } else if (target) {
    // The control went away on the press; the release still happens.
    ::ReleaseCapture();
  }
  Pump();
  return hit;
}

bool Driver::Click(CWnd* dialog, int controlId) {
  return dialog ? Click(dialog->GetDlgItem(controlId)) : false;
}

bool Driver::QueueClick(CWnd* control) {
  if (!control || !control->IsWindow()) return false;
  CWnd* target = nullptr;
  PostMouse(control, Centre(control), WM_LBUTTONDOWN, MK_LBUTTON, &target);
  PostMouse(control, Centre(control), WM_LBUTTONUP, 0);
  return target && target->m_hWnd == control->m_hWnd;
}

bool Driver::TypeText(CWnd* edit, const std::string& text) {
  if (!AcceptsInput(edit)) return false;
  edit->SetFocus();
  // Selecting everything first makes the typed text replace the current contents.
  edit->SendMessage(EM_SETSEL, 0, -1);
  for (std::uint32_t cp : CodePoints(text)) ::PostMessage(edit->m_hWnd, WM_CHAR, cp, 1);
  Pump();
  return true;
}

bool Driver::PressKey(CWnd* wnd, UINT vk) {
  if (!AcceptsInput(wnd)) return false;
  wnd->SetFocus();
  // Keys go to whichever window holds focus after SetFocus, which may differ from wnd. The key-up
  // is skipped if the key-down destroyed that window.
  HWND focus = CWnd::GetFocus() ? CWnd::GetFocus()->m_hWnd : wnd->m_hWnd;
  ::PostMessage(focus, WM_KEYDOWN, vk, 1);
  Pump();
  if (::IsWindow(focus)) ::PostMessage(focus, WM_KEYUP, vk, 1);
  Pump();
  return true;
}

bool Driver::DragSlider(CWnd* slider, const std::vector<int>& positions) {
  if (!AcceptsInput(slider)) return false;
  CRect r;
  slider->GetClientRect(&r);
  bool vertical = (slider->GetStyle() & TBS_VERT) != 0;
  auto at = [&](int pos) {
    int pixel = ui::SliderPosToPixel(*slider, pos);
    return vertical ? CPoint(r.Width() / 2, pixel) : CPoint(pixel, r.Height() / 2);
  };
  // The drag starts at the thumb's current position; with no positions given, it releases there.
  int start = static_cast<int>(slider->SendMessage(TBM_GETPOS));
  if (!MouseDown(slider, at(start))) return false;
  CPoint last = at(start);
  for (int pos : positions) {
    last = at(pos);
    MouseMove(slider, last);
  }
  return MouseUp(slider, last);
}

bool Driver::ClickSliderChannel(CWnd* slider, int pos) {
  if (!AcceptsInput(slider)) return false;
  CRect r;
  slider->GetClientRect(&r);
  int pixel = ui::SliderPosToPixel(*slider, pos);
  CPoint p = (slider->GetStyle() & TBS_VERT) ? CPoint(r.Width() / 2, pixel) : CPoint(pixel, r.Height() / 2);
  return MouseDown(slider, p) && MouseUp(slider, p);
}

bool Driver::ClickUpDown(CWnd* updown, bool upper) {
  if (!AcceptsInput(updown)) return false;
  CRect r;
  updown->GetClientRect(&r);
  int half = r.Height() / 2;
  // Aims at the middle of the upper or lower half: with a height of 20, y is 5 or 15.
  CPoint p(r.Width() / 2, upper ? half / 2 : half + (r.Height() - half) / 2);
  return MouseDown(updown, p) && MouseUp(updown, p);
}

static CPoint RowPoint(CWnd* list, int row) {
  int top = static_cast<int>(list->SendMessage(LB_GETTOPINDEX));
  CRect r;
  list->GetClientRect(&r);
  int visible = r.Height() / ui::kListRowHeight;
  // A row outside the visible rows is scrolled to the top first, so the computed point lies on the
  // list.
  if (row < top || row >= top + visible) {
    list->SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(row));
    top = row;
  }
  return CPoint(r.Width() / 2, (row - top) * ui::kListRowHeight + ui::kListRowHeight / 2);
}

bool Driver::ClickListRow(CWnd* list, int row) {
  if (!AcceptsInput(list) || row < 0 || row >= list->SendMessage(LB_GETCOUNT)) return false;
  CPoint p = RowPoint(list, row);
  return MouseDown(list, p) && MouseUp(list, p);
}

bool Driver::DoubleClickListRow(CWnd* list, int row) {
  if (!AcceptsInput(list) || row < 0 || row >= list->SendMessage(LB_GETCOUNT)) return false;
  return DoubleClick(list, RowPoint(list, row));
}

bool Driver::PickComboItem(CWnd* combo, int index) {
  if (!AcceptsInput(combo)) return false;
  ::PostMessage(combo->m_hWnd, WM_USERPICK, static_cast<WPARAM>(index), 0);
  Pump();
  return true;
}

const RasterSurface& Driver::Pixels(CWnd* wnd) {
  // Returned for a null window or one without a surface; being 0 × 0, it answers every GetPixel
  // with CLR_INVALID.
  static const RasterSurface none;
  RasterSurface* s = wnd ? wnd->GetSurface() : nullptr;
  return s ? *s : none;
}

COLORREF Driver::Pixel(CWnd* wnd, int x, int y) { return Pixels(wnd).GetPixel(x, y); }

}  // namespace lumareth::headless
