// Text between the layer (UTF-8 std::string) and the toolkit (wxString).
#pragma once

#include <wx/string.h>

#include <string>

namespace lumareth::wx {

inline wxString Wide(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }
inline std::string Narrow(const wxString& text) { return text.utf8_string(); }

}  // namespace lumareth::wx
