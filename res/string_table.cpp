#include "res/string_table.h"

#include <map>

std::string LoadStringResource(UINT id) {
  static const std::map<UINT, std::string> table = {
      {IDS_APP_TITLE, "Lumareth"},
      {IDS_SIZE_DIFFERS, "編集中の画像とサイズが異なります。\nファイルを読み込むことができません。"},
      {IDS_UNSUPPORTED_FORMAT, "非対応のファイル形式です。\nファイルを読み込むことができません。"},
  };
  auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}
