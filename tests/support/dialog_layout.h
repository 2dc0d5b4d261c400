// The rule that no two visible controls of a dialog lie over each other,
// apart from a group box and a control wholly inside it, over rectangles in
// any unit: a template's dialog units or the pixels of the widgets shown. A
// control laid over another hides part of it (a button over a slider's lower
// edge) and takes the clicks meant for the one beneath.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace dialog_layout {

struct PlacedControl {
  int id = -1;
  std::string text;
  bool groupBox = false;
  int left = 0, top = 0, right = 0, bottom = 0;  // half-open
};

inline bool IsGroupBox(const lumareth::ui::DialogItemTemplate& item) {
  return item.className == "Button" && (item.style & 0xF) == BS_GROUPBOX;
}

// The controls of a template that are visible when it is created.
inline std::vector<PlacedControl> VisibleControls(const lumareth::ui::DialogTemplate& t) {
  std::vector<PlacedControl> placed;
  for (const lumareth::ui::DialogItemTemplate& item : t.items) {
    if (item.style & WS_VISIBLE)
      placed.push_back({item.id, item.text, IsGroupBox(item), item.x, item.y, item.x + item.cx, item.y + item.cy});
  }
  return placed;
}

// Pairs of controls whose fixed positions lie over each other on purpose:
// the status bar's two texts, of which only one carries text at a time; the
// output settings' controls of different commands, never shown together
// (each command shows its own set; the last two pairs meet only on the
// desktop, where the label is one text line tall); the resize settings'
// quality slider and its echo, one unit into each other; the roll dialog's
// two labels and their sliders, which touch in dialog units and share the
// pixel column that rounding gives both (-1: the unnamed label).
struct LaidOverPair {
  UINT templateId;
  int first, second;
};
inline const std::vector<LaidOverPair>& LaidOverOnPurpose() {
  static const std::vector<LaidOverPair> pairs = {
      {128, 1048, 1063},
      {218, 1061, 1064}, {218, 1061, 1218}, {218, 1061, 1219}, {218, 1057, 1218}, {218, 1057, 1219},
      {218, 1057, 1220}, {218, 1057, 1221}, {218, 1048, 1222}, {218, 1065, 1218}, {218, 1065, 1220},
      {218, 1218, 1220}, {218, 1219, 1221}, {218, 1065, 1219}, {218, 1065, 1221},
      {205, 1068, 1069},
      {198, -1, 1066}, {198, -1, 1067},
  };
  return pairs;
}

inline bool Overlap(const PlacedControl& a, const PlacedControl& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline bool Within(const PlacedControl& inner, const PlacedControl& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

inline std::string Describe(const PlacedControl& c) {
  return std::to_string(c.id) + " 「" + c.text + "」 (" + std::to_string(c.left) + ", " + std::to_string(c.top) +
         ") - (" + std::to_string(c.right) + ", " + std::to_string(c.bottom) + ")";
}

// The pairs that lie over each other, described; those of `templateId` laid
// over on purpose are left out (templateId 0: none).
inline std::vector<std::string> OverlappingPairs(const std::vector<PlacedControl>& controls, UINT templateId = 0) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const PlacedControl& a = controls[i];
      const PlacedControl& b = controls[j];
      if (!Overlap(a, b) || (a.groupBox && Within(b, a)) || (b.groupBox && Within(a, b))) continue;
      bool onPurpose = false;
      for (const LaidOverPair& p : LaidOverOnPurpose()) {
        onPurpose |= p.templateId == templateId &&
                     ((p.first == a.id && p.second == b.id) || (p.first == b.id && p.second == a.id));
      }
      if (!onPurpose) found.push_back(Describe(a) + " and " + Describe(b));
    }
  }
  return found;
}

}  // namespace dialog_layout
