/*
 * Creates and deletes pens, brushes and bitmaps, and builds the shared stock objects on first use.
 * Each Create call refuses a stock object, so the shared instances keep the state they were built
 * with, and DeleteObject returns FALSE for stock objects or when nothing was created.
 */
#include "platform/gdi/gdi_objects.h"

BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
  if (IsStock()) return FALSE;
  if (style != PS_SOLID && style != PS_DOT) return FALSE;
  if (width < 0 || width > 1) return FALSE;
  created_ = true;
  style_ = style;
  // The top byte is masked off, so GetColor holds only the red, green and blue bytes.
  colour_ = colour & 0x00FFFFFF;
  return TRUE;
}

BOOL CPen::DeleteObject() {
  if (IsStock() || !created_) return FALSE;
  created_ = false;
  return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
  if (IsStock()) return FALSE;
  created_ = true;
  hollow_ = false;
  colour_ = colour & 0x00FFFFFF;
  return TRUE;
}

BOOL CBrush::CreateHollowBrush() {
  if (IsStock()) return FALSE;
  created_ = true;
  hollow_ = true;
  colour_ = 0;
  return TRUE;
}

BOOL CBrush::DeleteObject() {
  if (IsStock() || !created_) return FALSE;
  created_ = false;
  return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
  if (IsStock()) return FALSE;
  auto surface = RasterSurface::Create(width, height);
  if (!surface) return FALSE;
  // A failed Create returns before this point, so the bitmap keeps its previous surface.
  surface_ = std::move(surface);
  return TRUE;
}

BOOL CBitmap::DeleteObject() {
  if (IsStock() || !surface_) return FALSE;
  surface_.reset();
  return TRUE;
}

CSize CBitmap::GetSize() const {
  return surface_ ? CSize(surface_->Width(), surface_->Height()) : CSize();
}

namespace {

struct StockObjects {
  CBrush white, black, hollow;
  CPen whitePen, blackPen;
  CBitmap defaultBitmap;

  StockObjects() {
    white.CreateSolidBrush(RGB(255, 255, 255));
    black.CreateSolidBrush(RGB(0, 0, 0));
    hollow.CreateHollowBrush();
    whitePen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    blackPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    defaultBitmap.CreateCompatibleBitmap(nullptr, 0, 0);
    // Marking comes after the Create calls, because Create refuses a stock object.
    for (CGdiObject* o : {static_cast<CGdiObject*>(&white), static_cast<CGdiObject*>(&black),
                          static_cast<CGdiObject*>(&hollow), static_cast<CGdiObject*>(&whitePen),
                          static_cast<CGdiObject*>(&blackPen),
                          static_cast<CGdiObject*>(&defaultBitmap)}) {
      o->MarkStock();
    }
  }
};

StockObjects& Stock() {
  // Built once, on the first call; C++ makes this initialisation thread-safe.
  static StockObjects stock;
  return stock;
}

}  // namespace

CGdiObject* GetStockGdiObject(int index) {
  StockObjects& s = Stock();
  switch (index) {
    case WHITE_BRUSH: return &s.white;
    case BLACK_BRUSH: return &s.black;
    case NULL_BRUSH: return &s.hollow;
    case WHITE_PEN: return &s.whitePen;
    case BLACK_PEN: return &s.blackPen;
    // HOLLOW_BRUSH equals NULL_BRUSH, so it also maps here; the default bitmap is reachable only
    // through GetDefaultBitmap.
    default: return nullptr;
  }
}

CBitmap* GetDefaultBitmap() { return &Stock().defaultBitmap; }
