// The views the main window never creates: the editor's image view (the
// document template's view), a plain HTML view and a view of the reduced
// image. They are complete all the same; every user of their global
// pointers tests them first.
#pragma once

#include <memory>

#include "dialogs/processing_dlg.h"
#include "platform/ui/html_view.h"

class CTessalyDoc;
class CZnImage;

class CTessalyView : public CScrollView {
 public:
  CTessalyView();
  ~CTessalyView() override;

  BYTE fitToWindow = 1;
  float zoom = 100.0f;
  int displayMode = 1;  // 1 base, 2 over, 3 mask, 4 composed
  CPoint dragStart;
  CPoint dragCurrent;
  CPoint dragEnd;
  CPoint previousCorner{-1, -1};
  std::unique_ptr<CProcessingDlg> processingDlg;

  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnEraseBkgnd() override { return TRUE; }
  void OnRButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  LRESULT OnProcessingEnd(WPARAM wParam, LPARAM lParam);

  void OnViewComposite();
  void OnViewBase();
  void OnViewOver();
  void OnViewMask();
  void OnUpdateViewComposite(CCmdUI* pCmdUI);
  void OnUpdateViewMask(CCmdUI* pCmdUI);
  void OnUpdateViewOver(CCmdUI* pCmdUI);
  void OnUpdateViewBase(CCmdUI* pCmdUI);
  void OnZoomFit();
  void OnZoomActual();
  void OnUpdateZoomFit(CCmdUI* pCmdUI);
  void OnUpdateZoomActual(CCmdUI* pCmdUI);
  void OnNothing() {}
  void OnUpdateNothing(CCmdUI*) {}

  void UpdateZoom();
  CRect GetVisibleImageRect();
  void UpdateScrollSizes();
  void SaveFitSetting();
  // A view point in image coordinates (top-down): divided by the zoom in
  // double precision, truncated, plus the scroll position. False while the
  // zoom is not positive (a view of no size in fit mode).
  bool ToImage(CPoint point, CPoint& image) const;

 private:
  CTessalyDoc* Doc() const;
  CZnImage* Image() const;
  int Tool() const;
  void DrawRubberBand(CPoint from, CPoint to, int tool);
  CPoint ToView(CPoint image) const;
};

class CKolvaneResizeView : public CHtmlView {
 public:
  CKolvaneResizeView();
  ~CKolvaneResizeView() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
};

class CVovuvovView : public CScrollView {
 public:
  CVovuvovView();
  ~CVovuvovView() override;
  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
};

extern CTessalyView* g_pView;
extern CKolvaneResizeView* g_pResizeView;
extern CVovuvovView* g_pThumbnailView;

// The progress and status calls that end every drawing of these views.
void EndViewDrawing();
