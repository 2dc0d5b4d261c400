/*
 * Gives the UI layer everything it looks up by id: RegisterResources registers the menus,
 * accelerators, document string, id-found dialog templates and toolbars, and then installs
 * LoadStringResource as the string lookup. AllDialogTemplates lists the address of every dialog
 * template, starting with those in the static vector that RegisterResources also uses, so both see
 * the same objects. ToolImageFromArt turns rows of character art into toolbar pixels.
 */
#include "res/resources.h"

#include "platform/ui/bars.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame.h"
#include "res/editor_templates.h"
#include "res/effect_templates.h"
#include "res/effect_templates_cells.h"
#include "res/effect_templates_colourfilters.h"
#include "res/effect_templates_filters.h"
#include "res/effect_templates_light.h"
#include "res/effect_templates_sprays.h"
#include "res/effect_templates_tiles.h"
#include "res/output_settings_template.h"
#include "res/resize_settings_template.h"
#include "res/saturation_up_template.h"
#include "res/save_option_templates.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "res/toolbar_images.h"

namespace lumareth::res {

using namespace lumareth::ui;

// Reads the art row by row from the top, one character per pixel, so the result holds
// kToolImageWidth × kToolImageHeight colours in row-major order. K, W, Y, B, G and R pick black,
// white, yellow, blue, green and red; any other character gives the light grey default. Each row
// read must hold at least kToolImageWidth characters, and kToolImageHeight must not exceed the 15
// rows.
ToolImage ToolImageFromArt(const char* const art[15]) {
  ToolImage image;
  // Reserving the full count first means the push_back calls below never reallocate.
  image.reserve(kToolImageWidth * kToolImageHeight);
  for (int y = 0; y < kToolImageHeight; ++y)
    for (int x = 0; x < kToolImageWidth; ++x) {
      COLORREF c = RGB(240, 240, 240);
      switch (art[y][x]) {
        case 'K': c = RGB(0, 0, 0); break;
        case 'W': c = RGB(255, 255, 255); break;
        case 'Y': c = RGB(240, 200, 60); break;
        case 'B': c = RGB(40, 90, 200); break;
        case 'G': c = RGB(30, 150, 60); break;
        case 'R': c = RGB(210, 40, 40); break;
        default: break;
      }
      image.push_back(c);
    }
  return image;
}

namespace {

// Each item carries the command id sent when it is chosen; the list, pane-fit, actual-size and
// mark ids here are the same ones the right and left toolbars use below, so a menu item and a
// toolbar button give one command.
Menu MainMenu() {
  return Menu{IDR_MAINFRAME,
              {POPUP("ﾌｧｲﾙ(&F)", {MENUITEM("編集元フォルダを開く", ID_OPEN_SOURCE_FOLDER), SEPARATOR(),
                                  MENUITEM("ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", ID_APP_EXIT)}),
               POPUP("コンポジット合成",
                     {MENUITEM("比較明合成", ID_LIGHTEN), MENUITEM("比較暗合成", ID_DARKEN), SEPARATOR(),
                      MENUITEM("比較明合成（流星モード）", ID_METEOR),
                      MENUITEM("比較明合成（流星モード逆回転）", ID_METEOR_REVERSE),
                      MENUITEM("比較明合成（流星モード両端）", ID_METEOR_BOTH_ENDS), SEPARATOR(),
                      MENUITEM("加算", ID_ADD), MENUITEM("加算平均", ID_ADD_AVERAGE), SEPARATOR(),
                      MENUITEM("移動体検出", ID_DETECT_MOVING), MENUITEM("移動体消去", ID_REMOVE_MOVING)}),
               POPUP("設定", {MENUITEM("全画像を○にする", ID_MARK_ALL), MENUITEM("全画像を×にする", ID_UNMARK_ALL)}),
               POPUP("表示", {MENUITEM("右画面等倍で表示", ID_RIGHT_PANE_ACTUAL),
                              MENUITEM("右画面全体を表示", ID_RIGHT_PANE_FIT), SEPARATOR(),
                              MENUITEM("左画面等倍で表示", ID_LEFT_PANE_ACTUAL),
                              MENUITEM("左画面全体を表示", ID_LEFT_PANE_FIT), SEPARATOR(),
                              MENUITEM("右リストを表示", ID_SHOW_RIGHT_LIST),
                              MENUITEM("右リストを隠す", ID_HIDE_RIGHT_LIST), SEPARATOR(),
                              MENUITEM("左リストを表示", ID_SHOW_LEFT_LIST),
                              MENUITEM("左リストを隠す", ID_HIDE_LEFT_LIST)}),
               POPUP("ﾍﾙﾌﾟ(&H)", {MENUITEM("ﾊﾞｰｼﾞｮﾝ情報(&A)...", ID_APP_ABOUT),
                                  MENUITEM("使い方を表示", ID_SHOW_HELP)})}};
}

// The framework's standard keys. Printing is not offered, so Ctrl+P is
// left out; the editing keys have no handler and do nothing.
std::vector<Accelerator> MainAccelerators() {
  // The bare numbers are command ids used as they stand; Ctrl+Z and Alt+Backspace share one id, as
  // do Ctrl+X with Shift+Delete, Ctrl+C with Ctrl+Insert, and Ctrl+V with Shift+Insert, so each
  // pair of keys sends the same command.
  return {{FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},   {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
          {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},  {FVIRTKEY, VK_F6, ID_NEXT_PANE},
          {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},  {FVIRTKEY | FCONTROL, 'Z', 57643},
          {FVIRTKEY | FCONTROL, 'X', 57635},         {FVIRTKEY | FCONTROL, 'C', 57634},
          {FVIRTKEY | FCONTROL, 'V', 57637},         {FVIRTKEY | FALT, VK_BACK, 57643},
          {FVIRTKEY | FSHIFT, VK_DELETE, 57635},     {FVIRTKEY | FCONTROL, VK_INSERT, 57634},
          {FVIRTKEY | FSHIFT, VK_INSERT, 57637}};
}

// LBS_SORT keeps entries sorted by text, so an entry's index can change as others are added;
// LBS_NOINTEGRALHEIGHT keeps the template height instead of shrinking it to whole rows; LBS_NOTIFY
// makes the box notify its parent of clicks and selection changes.
constexpr DWORD kListStyle = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_SORT;
// Child style with no caption or border flags, for bars placed inside another window.
constexpr DWORD kBarStyle = WS_CHILD;

DialogTemplate StatusBarTemplate() {
  DialogTemplate t;
  t.id = IDD_STATUS_BAR;
  t.style = kBarStyle;
  t.cx = 929;
  t.cy = 12;
  // In this 929 × 12 strip the hidden progress bar takes x 0 to 187, the progress text starts at
  // 197, and the status text spans from 9 across nearly the whole width, so these overlap and
  // which one shows depends on what is visible or filled at run time.
  t.items = {LTEXT("", IDC_PROGRESS_TEXT, 197, 2, 732, 8),
             CONTROL("", IDC_PROGRESS, "msctls_progress32", PBS_SMOOTH | WS_BORDER, 0, 0, 187, 12).Hidden(),
             LTEXT("", IDC_STATUS_TEXT, 9, 1, 920, 8)};
  return t;
}

// Every list bar is 151 wide with its single list box at 7, 7; only the bar's height and the
// list's id and size change, for example a height of 284 with a 40 × 215 list for the right bar.
DialogTemplate ListBarTemplate(UINT id, int cy, int listId, int listCx, int listCy) {
  DialogTemplate t;
  t.id = id;
  t.style = kBarStyle;
  t.cx = 151;
  t.cy = cy;
  t.items = {LISTBOX(listId, 7, 7, listCx, listCy, kListStyle)};
  return t;
}

DialogTemplate ProcessingTemplate() {
  DialogTemplate t;
  t.id = IDD_PROCESSING;
  t.caption = "処理中";
  // WS_SYSMENU is absent, so there is no close box, and WS_VISIBLE shows the dialog as soon as it
  // is created; the stop button is the only control shown, while OK and Cancel exist hidden.
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
  t.cx = 187;
  t.cy = 92;
  t.items = {PUSHBUTTON("中止", IDC_STOP, 69, 41, 50, 14),
             DEFPUSHBUTTON("OK", IDOK, 130, 7, 50, 14).Hidden(),
             PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 130, 24, 50, 14).Hidden()};
  return t;
}

DialogTemplate AboutTemplate() {
  DialogTemplate t;
  t.id = IDD_ABOUTBOX;
  t.caption = "Lumareth のバージョン情報";
  t.cx = 200;
  t.cy = 62;
  t.items = {LTEXT("Lumareth Version 0.1", IDC_ABOUT_VERSION, 12, 10, 120, 8),
             LTEXT("Copyright (C) Ostrevan", IDC_ABOUT_COPYRIGHT, 12, 24, 120, 8),
             DEFPUSHBUTTON("OK", IDOK, 143, 8, 50, 14).WithStyle(WS_GROUP)};
  return t;
}

// The templates the layer finds by id: the dialog bars, the processing
// dialog and the about box.
const std::vector<DialogTemplate>& TemplatesFoundById() {
  // Built on the first call and kept for the program's life; RegisterResources and
  // AllDialogTemplates both read this one const vector, so the objects registered and the
  // addresses listed are the same ones.
  static const std::vector<DialogTemplate> templates = {
      StatusBarTemplate(), ListBarTemplate(IDD_RIGHT_LIST_BAR, 284, IDC_RIGHT_LIST, 40, 215),
      ListBarTemplate(IDD_LEFT_LIST_BAR, 264, IDC_LEFT_LIST, 48, 207), ProcessingTemplate(), AboutTemplate()};
  return templates;
}

// Each toolbar lists its command ids in button order and one image for each nonzero id, matched in
// order; a 0 entry takes no image. The right bar has 10 entries, 3 of them 0, and 7 images; the
// left bar has 6 entries, one of them 0, and 5 images.
void RegisterToolBars() {
  RegisterToolBarResource({IDR_MAIN_TOOLBAR, {ID_OPEN_SOURCE_FOLDER}, {ToolImageFromArt(kImageOpenSourceFolder)}});
  RegisterToolBarResource(
      {IDR_RIGHT_TOOLBAR,
       {ID_SHOW_RIGHT_LIST, ID_HIDE_RIGHT_LIST, 0, ID_EXPORT_RIGHT_CSV, 0, ID_RIGHT_PANE_FIT, ID_RIGHT_PANE_ACTUAL, 0,
        ID_MARK_ALL, ID_UNMARK_ALL},
       {ToolImageFromArt(kImageShowRightList), ToolImageFromArt(kImageHideRightList),
        ToolImageFromArt(kImageRightListCsv), ToolImageFromArt(kImageRightPaneFit),
        ToolImageFromArt(kImageRightPaneActual), ToolImageFromArt(kImageMarkAll), ToolImageFromArt(kImageUnmarkAll)}});
  RegisterToolBarResource({IDR_LEFT_TOOLBAR,
                           {ID_SHOW_LEFT_LIST, ID_HIDE_LEFT_LIST, ID_EXPORT_LEFT_CSV, 0, ID_LEFT_PANE_FIT,
                            ID_LEFT_PANE_ACTUAL},
                           {ToolImageFromArt(kImageShowLeftList), ToolImageFromArt(kImageHideLeftList),
                            ToolImageFromArt(kImageLeftListCsv), ToolImageFromArt(kImageLeftPaneFit),
                            ToolImageFromArt(kImageLeftPaneActual)}});
}

}  // namespace

void RegisterResources() {
  RegisterMenu(MainMenu());
  RegisterMenu(Menu{IDR_VIEW_CONTEXT,
                    {POPUP("View", {MENUITEM("画面にフィット", ID_ZOOM_FIT), MENUITEM("等倍で表示", ID_ZOOM_ACTUAL)})}});
  RegisterAccelerators(IDR_MAINFRAME, MainAccelerators());
  // The document string is loaded by calling LoadStringResource directly, before SetStringLookup
  // installs that same function, so this call does not depend on the lookup being set.
  RegisterDocString(IDR_MAINFRAME, LoadStringResource(IDS_DOC_TEMPLATE));
  // Only the five id-found templates are registered here; the effect and settings templates are
  // not passed to RegisterDialogTemplate in this function.
  for (const DialogTemplate& t : TemplatesFoundById()) RegisterDialogTemplate(t);
  RegisterToolBars();
  SetStringLookup(&LoadStringResource);
}

// Returns a fresh vector on each call: first the 5 templates from the static vector, then 57 more
// in the order listed, 62 in all. Templates such as those in the sprays and tiles files are built
// by this call if they have not been built yet, and their addresses stay valid until the program
// ends.
std::vector<const DialogTemplate*> AllDialogTemplates() {
  std::vector<const DialogTemplate*> all;
  for (const DialogTemplate& t : TemplatesFoundById()) all.push_back(&t);
  all.insert(all.end(), {&FillTemplate(),
                         &CompositeImageTemplate(),
                         &CompositeModeTemplate(),
                         &CustomFilePanelTemplate(),
                         &OpenMaskTemplate(),
                         &MosaicConditionTemplate(),
                         &MosaicMaterialTemplate(),
                         &ColorAdjustTemplate(),
                         &ToneAdjustTemplate(),
                         &HistogramCorrectionTemplate(),
                         &BeadsTemplate(),
                         &CircleMosaicTemplate(),
                         &CrystalTemplate(),
                         &PaintingTemplate(),
                         &GlassTemplate(),
                         &SquarePyramidTemplate(),
                         &JapanesePaperTemplate(),
                         &TwoColorTemplate(),
                         &SingleHueFilterTemplate(),
                         &HueGradationTemplate(),
                         &LiquidTemplate(),
                         &MetallizeTemplate(),
                         &BlurSharpenTemplate(),
                         &UnsharpMaskTemplate(),
                         &CustomFilterTemplate(),
                         &MotionBlurTemplate(),
                         &CameraShakeTemplate(),
                         &MaxMinBrightnessTemplate(),
                         &DrawOutlineTemplate(),
                         &DrawingStyleTemplate(),
                         &LightDiffusionCloudTemplate(),
                         &LightDiffusionLineTemplate(),
                         &LightDiffusionCrossTemplate(),
                         &LightDiffusionSnowTemplate(),
                         &LightSourceTemplate(),
                         &BlindsTemplate(),
                         &ButtonBevelTemplate(),
                         &ChocolateBarTemplate(),
                         &CylinderTemplate(),
                         &TwillTemplate(),
                         &SprayTemplate(),
                         &PileTileTemplate(),
                         &MovingSprayTemplate(),
                         &AddNoiseTemplate(),
                         &SphereTileTemplate(),
                         &PolygonTileTemplate(),
                         &RandomPolygonTemplate(),
                         &RollTemplate(),
                         &ReducedImageTemplate(),
                         &EnlargeReduceTemplate(),
                         &SmoothReduceTemplate(),
                         &OutputSettingsTemplate(),
                         &ResizeSettingsTemplate(),
                         &SaturationUpTemplate(),
                         &JpegSaveTemplate(),
                         &TiffSaveTemplate(),
                         &PngSaveTemplate()});
  return all;
}

}  // namespace lumareth::res
