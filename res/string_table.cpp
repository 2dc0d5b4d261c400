/*
 * Maps message and command numbers to their texts through one table that is built on the first
 * lookup. A number the table lacks gives an empty string.
 */
#include "res/string_table.h"

#include <map>

#include "res/editor_resource.h"
#include "res/resource.h"

std::string LoadStringResource(UINT id) {
  // The const std::map is filled once from the initializer list. If two constants had the same
  // number, only the first pair would be kept, because inserting an existing key changes nothing.
  // The document-template entry splits into seven fields at each '\n', and its second field is
  // empty.
  static const std::map<UINT, std::string> table = {
      {IDS_DOC_TEMPLATE, "Tessaly\n\nTessal\nTessal ﾌｧｲﾙ (*.tsy)\n.tsy\nTessaly.Document\nTessal Document"},
      {IDS_APP_TITLE, "Lumareth"},
      {IDS_IMAGE_OPEN_FAILED, "画像ファイルを開くことができませんでした。"},
      {IDS_NO_BASE_IMAGE, "背景画像が存在しません。\nまず背景画像を読み込んでください。"},
      {IDS_SIZE_DIFFERS, "編集中の画像とサイズが異なります。\nファイルを読み込むことができません。"},
      {IDS_UNSUPPORTED_FORMAT, "非対応のファイル形式です。\nファイルを読み込むことができません。"},
      {IDS_TEMP_FILE_STEM, "zrq_temp_"},
      {IDS_UNDO_AT_FIRST, "初期状態です。元に戻せません。"},
      {IDS_REDO_AT_NEWEST, "最新状態です。やり直せません。"},
      {IDS_SNAPSHOT_SIZE_DIFFERS, "現在の画像とサイズが異なるため選択できません。"},
      {IDS_FILE_OPEN_FAILED, "ファイルを開けませんでした。"},
      {IDS_REGISTRY_KEY, "Ostrevan"},
      {IDS_FILE_SAVE_FAILED, "ファイルを保存できませんでした。"},
      {IDS_HELP_PAGE, "/help_compo/help.html"},
      {IDS_VIDEO_ADDRESS, "https://lumareth.example/video-guide"},
      // Commands: "status prompt\ntooltip".
      {ID_OPEN_SOURCE_FOLDER, "編集元フォルダを開く\n編集元フォルダを開く"},
      {ID_SHOW_RIGHT_LIST, "右リストを表示\n右リストを表示"},
      {ID_HIDE_RIGHT_LIST, "右リストを隠す\n右リストを隠す"},
      {ID_SHOW_LEFT_LIST, "左リストを表示\n左リストを表示"},
      {ID_HIDE_LEFT_LIST, "左リストを隠す\n左リストを隠す"},
      {ID_EXPORT_RIGHT_CSV, "右リスト（○画像のみ）をCSVで書き出す\n右リスト（○画像のみ）をCSVで書き出す"},
      {ID_EXPORT_LEFT_CSV, "左リストをCSVで書き出す\n左リストをCSVで書き出す"},
      {ID_EXPORT_BOTH_CSV, "左右リスト（○画像のみ）をCSVで書き出す\n左右リスト（○画像のみ）をCSVで書き出す"},
      {ID_RIGHT_PANE_ACTUAL, "右画面等倍で表示\n右画面等倍で表示"},
      {ID_RIGHT_PANE_FIT, "右画面全体を表示\n右画面全体を表示"},
      {ID_LEFT_PANE_ACTUAL, "左画面等倍で表示\n左画面等倍で表示"},
      {ID_LEFT_PANE_FIT, "左画面全体を表示\n左画面全体を表示"},
      {ID_MARK_ALL, "全画像を○にする\n全画像を○にする"},
      {ID_UNMARK_ALL, "全画像を×にする\n全画像を×にする"},
      {ID_OPEN_VIDEO_GUIDE, "YouTube動画で解説（オンライン）\nYouTube動画で解説（オンライン）"},
      {ID_SHOW_HELP, "使い方を表示\n使い方を表示"},
      {ID_UNDO, "元に戻す\n元に戻す"},
      {ID_REDO, "やり直す\nやり直す"},
      {ID_MOSAIC_EXECUTE, "実行\n実行"},
      {ID_MOSAIC_CONDITIONS, "条件設定\n条件設定"},
      // The batch-resize family.
      {ID_RESIZE_TO_HTML, "リサイズしてHTMLファイルを作る\nリサイズしてHTMLファイルを作る"},
      {ID_RESIZE_AND_PROCESS, "リサイズして画像処理する\nリサイズして画像処理する"},
      {ID_RESIZE_TO_SHEET, "リサイズして一枚の画像にまとめる\nリサイズして一枚の画像にまとめる"},
      {ID_RESIZE_IMAGES, "リサイズする\nリサイズする"},
      {ID_TRIM, "トリミング\nトリミング"},
      {ID_SATURATION_UP, "彩度アップ\n彩度アップ"},
      {ID_BATCH_FLIP_HORIZONTAL, "水平方向に反転\n水平方向に反転"},
      {ID_BATCH_FLIP_VERTICAL, "垂直方向に反転\n垂直方向に反転"},
      {ID_CHANGE_SIZE, "サイズ変更\nサイズ変更"},
      {ID_SPLIT, "分割\n分割"},
  };
  // find is used because the table is const: operator[] would not compile on it, and at() would
  // throw for an unknown number.
  auto it = table.find(id);
  // The found text is returned by value. A caller cannot tell an unknown number from an entry
  // whose text is empty.
  return it == table.end() ? std::string() : it->second;
}
