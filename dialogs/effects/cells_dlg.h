// The parameter dialogs of the cell, facet and rank effects. Each shows the
// effect dialog frame (overview, region at actual size, region drag, slider
// echoes, repaint on release and on option clicks) and previews its effect
// on the region with the same computation the effect runs on the picture
// (effects/cells.h). After OK the opening command reads the public values.
//
//   beads         半径 3..100 (10), 光源 0..255 (100), 陰影 0..255 (100, a tenth
//                 per pixel of distance), 四角さ 0..50 (0); シングル / ダブル
//   circle mosaic 半径 3..100 (10), 四角さ 0..50 (0)
//   crystal       半径 3..100 (10), 光源 (100), 陰影 (100); 上向き / 下向き, and
//                 the hidden types タイプ１ (one-layer diamonds) and タイプ４ (squares)
//   painting      半径 1..7 (3), 明るさ = the rank, 0..(2r + 1)² − 1 (24)
//   glass         幅 3..30 (10), 長さ 3..30 (10); 三角形 / ひし形 / 六角形
//   square pyramid 幅, 長さ 1..50 (10, blocks four times as large), apex
//                 左..右 and 下..上 from the block's size to three times it (20)
//   washi paper   半径 1..7 (3), the rank hidden (24), 粗さ 2..M (M / 10, M a
//                 tenth of the picture's larger side, at least 2)
//
// Releasing the radius slider of the painting and washi dialogs puts the
// rank back to the median of the new window; releasing a block slider of the
// pyramid dialog re-ranges the apex slider beside it.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CBeadsDlg : public CEffectDialog {
 public:
  explicit CBeadsDlg(CWnd* pParent = nullptr);
  int radius = 0;
  int light = 0;
  int shade = 0;
  int squareness = 0;
  int layout = -1;  // 0 single, 1 double

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;
};

class CCircleMosaicDlg : public CEffectDialog {
 public:
  explicit CCircleMosaicDlg(CWnd* pParent = nullptr);
  int radius = 0;
  int squareness = 0;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;
};

class CCrystalDlg : public CEffectDialog {
 public:
  explicit CCrystalDlg(CWnd* pParent = nullptr);
  int radius = 0;
  int light = 0;
  int shade = 0;
  int direction = -1;  // 0 upward, 1 downward, 2 type 4

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Every checked option, tested in the order タイプ１, 上向き, 下向き, タイプ４,
  // paints its facets over the whole region, so the last one checked shows.
  // The two types are hidden and disabled: only code checks them.
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  // The region's facets, rows counted from its top: diamonds in one layer
  // (タイプ１); diamonds whose second layer is painted from the top down
  // (上向き) or from the bottom up (下向き); squares in one layer (タイプ４).
  void PreviewDiamonds(CDC* source, CDC* target, int radius, double light, double shade, int width, int height);
  void PreviewUpward(CDC* source, CDC* target, int radius, double light, double shade, int width, int height);
  void PreviewDownward(CDC* source, CDC* target, int radius, double light, double shade, int width, int height);
  void PreviewSquares(CDC* source, CDC* target, int radius, double light, double shade, int width, int height);
};

class CPaintingDlg : public CEffectDialog {
 public:
  explicit CPaintingDlg(CWnd* pParent = nullptr);
  int radius = 0;
  int brightness = 0;  // the rank

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;
  void OnRadiusReleased(NMHDR* pNMHDR, LRESULT* pResult);
};

class CGlassDlg : public CEffectDialog {
 public:
  explicit CGlassDlg(CWnd* pParent = nullptr);
  int length = 0;
  int width = 0;
  int shape = -1;  // 0 triangles, 1 rhombuses, 2 hexagons

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;
};

class CSquarePyramidDlg : public CEffectDialog {
 public:
  explicit CSquarePyramidDlg(CWnd* pParent = nullptr);
  int width = 0;
  int length = 0;
  int apexX = 0;
  int apexY = 0;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The apex measured upward from the block's lowest row, as the effect and
  // the labels 下 and 上 have it: the region is worked on from its lowest row
  // up, as the effect works on the picture.
  void RunPreview(CDC* source, CDC* target, int w, int h) override;
  void OnBlockSliderReleased(NMHDR* pNMHDR, LRESULT* pResult);
  void CoupleApexSliders();
};

class CJapanesePaperDlg : public CEffectDialog {
 public:
  explicit CJapanesePaperDlg(CWnd* pParent = nullptr);
  int radius = 0;
  int rank = 0;
  int roughness = 0;

  BOOL OnInitDialog() override;
  // The top of the roughness range for a picture W x H: a tenth of its
  // larger side, at least 2, so the range is never empty.
  static int RoughnessTop(int width, int height);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;
  void OnRadiusReleased(NMHDR* pNMHDR, LRESULT* pResult);
};
