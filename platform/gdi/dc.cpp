/*
 * Draws GDI-style primitives into a shared RasterSurface whose pixels are three bytes each, stored
 * blue, green, red. Every drawing method adds origin_ to its logical coordinates, cuts the result
 * to the rectangle DeviceClip gives, and does its arithmetic in 64 bits so no sum overflows. That
 * rectangle is the surface bounds, intersected with clip_ when one was attached. Each drawing
 * method ends by passing the changed device rectangle to MarkChanged. A surface comes from
 * CreateCompatibleDC and SelectObject(CBitmap*), or from AttachSurface; without one the drawing
 * calls change no pixels. Pens and brushes are kept as a pointer plus a copy of their style and
 * colour, taken at selection.
 */
#include "platform/gdi/dc.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using i64 = std::int64_t;

constexpr COLORREF kWhite = 0x00FFFFFF;

// The surface holds blue first, so the COLORREF channels go in reverse order. R2_XORPEN flips the
// bits already there, so drawing the same thing twice restores the pixels; any other mode replaces
// them.
void Mix(BYTE* p, COLORREF c, int rop) {
  if (rop == R2_XORPEN) {
    p[0] ^= GetBValue(c);
    p[1] ^= GetGValue(c);
    p[2] ^= GetRValue(c);
  } else {
    p[0] = GetBValue(c);
    p[1] = GetGValue(c);
    p[2] = GetRValue(c);
  }
}

// [lo, hi) of k for which base + k lies in [from, to), within [0, count).
void ClipRange(i64 base, i64 from, i64 to, i64 count, i64* lo, i64* hi) {
  *lo = std::max<i64>(*lo, from - base);
  *hi = std::min<i64>(*hi, std::min<i64>(to - base, count));
}

// Grows a rectangle of touched device pixels.
void Touch(CRect* touched, i64 x0, i64 y0, i64 x1, i64 y1) {
  // An empty or inverted range adds nothing; DrawLine relies on this when it drew no pixel and
  // passes 0 and 0 as bounds.
  if (x1 <= x0 || y1 <= y0) return;
  touched->UnionRect(*touched, CRect(static_cast<int>(x0), static_cast<int>(y0),
                                     static_cast<int>(x1), static_cast<int>(y1)));
}

// A logical rectangle moved to device coordinates and cut to the clip, in
// 64 bits so that no coordinate overflows on the way.
CRect DeviceRect(i64 l, i64 t, i64 r, i64 b, CPoint origin, const CRect& clip) {
  // Example: logical (10,10)-(20,20) with origin (5,0) and clip (0,0)-(18,100) becomes
  // (15,10)-(18,20).
  l = std::max<i64>(l + origin.x, clip.left);
  t = std::max<i64>(t + origin.y, clip.top);
  r = std::min<i64>(r + origin.x, clip.right);
  b = std::min<i64>(b + origin.y, clip.bottom);
  if (r <= l || b <= t) return CRect();
  return CRect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b));
}

CDC::TextOutHandler& TextHandler() {
  // One handler is shared by every CDC. It starts empty, so TextOut draws nothing until
  // SetTextOutHandler is called.
  static CDC::TextOutHandler handler;
  return handler;
}

}  // namespace

CDC::CDC() { ResetState(); }

CDC::~CDC() = default;

// Restores the defaults of a fresh context: black solid pen, white brush, copy mode, opaque white
// background, black text, no origin and no clip. surface_ and memoryDC_ are left alone for the
// callers to set.
void CDC::ResetState() {
  pen_ = static_cast<CPen*>(GetStockGdiObject(BLACK_PEN));
  penStyle_ = PS_SOLID;
  penColour_ = 0;
  brush_ = static_cast<CBrush*>(GetStockGdiObject(WHITE_BRUSH));
  brushHollow_ = false;
  brushColour_ = kWhite;
  bitmap_ = nullptr;
  position_ = CPoint();
  styleStep_ = 0;
  rop2_ = R2_COPYPEN;
  bkMode_ = OPAQUE;
  bkColour_ = kWhite;
  textColour_ = 0;
  polyFillMode_ = ALTERNATE;
  origin_ = CPoint();
  hasClip_ = false;
  clip_ = CRect();
}

// The argument is not used. A memory context starts with the default bitmap selected, so it has a
// surface at once.
BOOL CDC::CreateCompatibleDC(CDC*) {
  ResetState();
  memoryDC_ = true;
  bitmap_ = GetDefaultBitmap();
  surface_ = bitmap_->GetSurface();
  return TRUE;
}

BOOL CDC::DeleteDC() {
  ResetState();
  memoryDC_ = false;
  surface_.reset();
  return TRUE;
}

// clip is in device coordinates; DeviceClip intersects it with the surface bounds on each use.
void CDC::AttachSurface(std::shared_ptr<RasterSurface> surface, CPoint origin, const CRect& clip) {
  memoryDC_ = false;
  bitmap_ = nullptr;
  surface_ = std::move(surface);
  origin_ = origin;
  clip_ = clip;
  hasClip_ = true;
}

void CDC::AttachSurface(std::shared_ptr<RasterSurface> surface) {
  memoryDC_ = false;
  bitmap_ = nullptr;
  surface_ = std::move(surface);
  origin_ = CPoint();
  hasClip_ = false;
}

void CDC::DetachSurface() {
  surface_.reset();
  hasClip_ = false;
}

CPoint CDC::SetViewportOrg(int x, int y) {
  const CPoint old = origin_;
  origin_ = CPoint(x, y);
  return old;
}

// False, with an empty rectangle, when there is no surface or the clip misses it.
bool CDC::DeviceClip(CRect* clip) const {
  clip->SetRectEmpty();
  if (!surface_) return false;
  if (hasClip_) return clip->IntersectRect(surface_->Bounds(), clip_);
  *clip = surface_->Bounds();
  return !clip->IsRectEmpty();
}

// The device clip moved back by the origin. Each edge is clamped to int so a far origin cannot
// wrap. An empty rectangle when there is nothing to draw on.
CRect CDC::GetClipBox() const {
  CRect clip;
  if (!DeviceClip(&clip)) return CRect();
  auto logical = [](i64 v, int o) {
    return static_cast<int>(std::clamp<i64>(v - o, INT32_MIN, INT32_MAX));
  };
  return CRect(logical(clip.left, origin_.x), logical(clip.top, origin_.y),
               logical(clip.right, origin_.x), logical(clip.bottom, origin_.y));
}

// An object that was never created is refused with nullptr, and the selection stays as it was.
CPen* CDC::SelectObject(CPen* pen) {
  if (!pen || !pen->IsCreated()) return nullptr;
  CPen* old = pen_;
  pen_ = pen;
  penStyle_ = pen->GetStyle();
  penColour_ = pen->GetColor();
  return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (!brush || !brush->IsCreated()) return nullptr;
  CBrush* old = brush_;
  brush_ = brush;
  brushHollow_ = brush->IsHollow();
  brushColour_ = brush->GetColor();
  return old;
}

// Only a memory context takes bitmaps; selecting one switches drawing to that bitmap's surface.
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  if (!memoryDC_ || !bitmap || !bitmap->IsCreated()) return nullptr;
  CBitmap* old = bitmap_;
  bitmap_ = bitmap;
  surface_ = bitmap->GetSurface();
  return old;
}

// Dispatches on the kind; regions cannot be selected and give nullptr.
CGdiObject* CDC::SelectObject(CGdiObject* object) {
  if (!object) return nullptr;
  switch (object->GetKind()) {
    case CGdiObject::Kind::kPen: return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::kBrush: return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::kBitmap: return SelectObject(static_cast<CBitmap*>(object));
    case CGdiObject::Kind::kRegion: return nullptr;
  }
  return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(GetStockGdiObject(index)); }

// Only copy and XOR are drawn. Another mode returns 0 and changes nothing, as SetBkMode and
// SetPolyFillMode do with theirs.
int CDC::SetROP2(int mode) {
  if (mode != R2_COPYPEN && mode != R2_XORPEN) return 0;
  const int old = rop2_;
  rop2_ = mode;
  return old;
}

int CDC::SetBkMode(int mode) {
  if (mode != OPAQUE && mode != TRANSPARENT) return 0;
  const int old = bkMode_;
  bkMode_ = mode;
  return old;
}

COLORREF CDC::SetBkColor(COLORREF colour) {
  const COLORREF old = bkColour_;
  bkColour_ = colour & 0x00FFFFFF;
  return old;
}

COLORREF CDC::SetTextColor(COLORREF colour) {
  const COLORREF old = textColour_;
  textColour_ = colour & 0x00FFFFFF;
  return old;
}

int CDC::SetPolyFillMode(int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  const int old = polyFillMode_;
  polyFillMode_ = mode;
  return old;
}

// Restarts the dot pattern, which LineTo otherwise carries from one segment to the next.
CPoint CDC::MoveTo(int x, int y) {
  const CPoint old = position_;
  position_ = CPoint(x, y);
  styleStep_ = 0;
  return old;
}

// Draws from one endpoint toward the other but leaves out the last point, so joined segments never
// draw a shared point twice, which XOR would undo. *styleStep gives the dot phase of the first
// pixel. It advances by the step count even when the line is clipped away or there is no surface.
// touched grows by the pixels actually drawn.
void CDC::DrawLine(CPoint from, CPoint to, int* styleStep, CRect* touched) {
  const i64 x0 = static_cast<i64>(from.x) + origin_.x, y0 = static_cast<i64>(from.y) + origin_.y;
  const i64 x1 = static_cast<i64>(to.x) + origin_.x, y1 = static_cast<i64>(to.y) + origin_.y;
  const i64 adx = x1 >= x0 ? x1 - x0 : x0 - x1, ady = y1 >= y0 ? y1 - y0 : y0 - y1;
  const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  // The longer axis is the major one, with one pixel per step along it, so a line of n steps draws
  // n pixels.
  const bool xMajor = adx >= ady;
  const i64 steps = xMajor ? adx : ady;
  if (steps == 0) return;
  const int start = *styleStep;
  *styleStep = static_cast<int>((start + steps) & 1);
  CRect clip;
  if (!DeviceClip(&clip)) return;
  const i64 major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
  const int smajor = xMajor ? sx : sy, sminor = xMajor ? sy : sx;
  const i64 aminor = xMajor ? ady : adx;
  const i64 cmin = xMajor ? clip.left : clip.top, cmax = xMajor ? clip.right : clip.bottom;
  const i64 mmin = xMajor ? clip.top : clip.left, mmax = xMajor ? clip.bottom : clip.right;
  // Only the steps whose major coordinate lies in the clip are walked.
  i64 lo = 0, hi = steps;
  if (smajor > 0) {
    // Along a positive direction step i lands at major0 + i, so ClipRange keeps the i that put
    // that value in [cmin, cmax).
    ClipRange(major0, cmin, cmax, steps, &lo, &hi);
  } else {
    // Along a negative direction the pixel is major0 - i, which lies in [cmin, cmax) for major0 -
    // cmax < i <= major0 - cmin.
    lo = std::max<i64>(lo, major0 - (cmax - 1));
    hi = std::min<i64>(hi, major0 - cmin + 1);
  }
  BYTE* bits = surface_->Bits();
  const std::size_t stride = surface_->Stride();
  i64 minX = 0, minY = 0, maxX = -1, maxY = -1;
  for (i64 i = lo; i < hi; ++i) {
    // The minor offset is i*aminor/steps rounded half up, computed as (2*i*aminor + steps) /
    // (2*steps) in 128 bits. Example: 4 steps over 1 minor pixel give offsets 0, 0, 1, 1 for i =
    // 0..3.
    const i64 offset = static_cast<i64>(
        (static_cast<__int128>(2) * i * aminor + steps) / (static_cast<__int128>(2) * steps));
    const i64 minor = minor0 + sminor * offset;
    // The minor axis is not narrowed beforehand; pixels outside it are skipped one by one.
    if (minor < mmin || minor >= mmax) continue;
    const i64 major = major0 + smajor * i;
    const i64 x = xMajor ? major : minor, y = xMajor ? minor : major;
    COLORREF colour = penColour_;
    // With a dotted pen every odd step, counted from the carried phase, is a gap. It is left alone
    // in transparent mode and painted with the background colour in opaque mode.
    if (penStyle_ == PS_DOT && ((start + i) & 1) != 0) {
      if (bkMode_ != OPAQUE) continue;
      colour = bkColour_;
    }
    Mix(bits + stride * static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * 3, colour, rop2_);
    // maxX < minX means nothing has been drawn yet, so the first pixel starts the box.
    if (maxX < minX) {
      minX = maxX = x;
      minY = maxY = y;
    } else {
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  Touch(touched, minX, minY, maxX + 1, maxY + 1);
}

BOOL CDC::LineTo(int x, int y) {
  CRect touched;
  DrawLine(position_, CPoint(x, y), &styleStep_, &touched);
  position_ = CPoint(x, y);
  // position_ moves even without a surface, so a later LineTo starts from here.
  if (surface_) surface_->MarkChanged(touched);
  return TRUE;
}

// Fills logical row y from x0 up to but not including x1, cut to the clip. With useRop false the
// pixels are always copied, whatever ROP2 is set.
void CDC::FillSpansRow(int y, int x0, int x1, COLORREF colour, bool useRop, const CRect& clip) {
  const i64 dy = static_cast<i64>(y) + origin_.y;
  if (dy < clip.top || dy >= clip.bottom) return;
  const i64 dx0 = std::max<i64>(static_cast<i64>(x0) + origin_.x, clip.left);
  const i64 dx1 = std::min<i64>(static_cast<i64>(x1) + origin_.x, clip.right);
  if (dx1 <= dx0) return;
  BYTE* p = surface_->Row(static_cast<int>(dy)) + static_cast<std::size_t>(dx0) * 3;
  const int rop = useRop ? rop2_ : R2_COPYPEN;
  for (i64 x = dx0; x < dx1; ++x, p += 3) Mix(p, colour, rop);
}

namespace {

// The rows [top, bottom) of a logical rectangle visible through a device
// clip, in logical coordinates.
void VisibleRows(i64 top, i64 bottom, const CRect& clip, CPoint origin, i64* from, i64* to) {
  *from = std::max<i64>(top, static_cast<i64>(clip.top) - origin.y);
  *to = std::min<i64>(bottom, static_cast<i64>(clip.bottom) - origin.y);
}

}  // namespace

// A hollow or uncreated brush draws nothing.
void CDC::FillRect(const CRect* rect, CBrush* brush) {
  if (!rect || !brush || !brush->IsCreated() || brush->IsHollow()) return;
  // Unlike FillSolidRect, FillRect leaves the background colour alone.
  const COLORREF background = bkColour_;
  FillSolidRect(rect, brush->GetColor());
  bkColour_ = background;
}

void CDC::FillSolidRect(const CRect* rect, COLORREF colour) {
  if (!rect) return;
  // The background colour is set before any early return, so even an empty rectangle or a missing
  // surface leaves it changed.
  bkColour_ = colour & 0x00FFFFFF;
  CRect clip;
  if (rect->IsRectEmpty() || !DeviceClip(&clip)) return;
  i64 from, to;
  VisibleRows(rect->top, rect->bottom, clip, origin_, &from, &to);
  for (i64 y = from; y < to; ++y) {
    FillSpansRow(static_cast<int>(y), rect->left, rect->right, colour, false, clip);
  }
  surface_->MarkChanged(DeviceRect(rect->left, rect->top, rect->right, rect->bottom, origin_, clip));
}

// Right and bottom are summed in 64 bits and clamped to int, so a huge width cannot wrap to a
// negative edge.
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
  const i64 right = static_cast<i64>(x) + cx, bottom = static_cast<i64>(y) + cy;
  const CRect r(x, y, static_cast<int>(std::clamp<i64>(right, INT32_MIN, INT32_MAX)),
                static_cast<int>(std::clamp<i64>(bottom, INT32_MIN, INT32_MAX)));
  FillSolidRect(&r, colour);
}

// Outline in the pen, interior in the brush, both honouring ROP2. Each pixel is drawn exactly
// once, so in XOR mode a second identical call erases the box. TRUE even when nothing is drawn.
BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  CRect r(left, top, right, bottom);
  r.NormalizeRect();
  const i64 w = static_cast<i64>(r.right) - r.left, h = static_cast<i64>(r.bottom) - r.top;
  CRect clip;
  if (w == 0 || h == 0 || !DeviceClip(&clip)) return TRUE;
  // Only a box of at least 3 by 3 has interior pixels; the outline takes the outer ring.
  if (!brushHollow_ && w > 2 && h > 2) {
    i64 from, to;
    VisibleRows(static_cast<i64>(r.top) + 1, static_cast<i64>(r.bottom) - 1, clip, origin_, &from, &to);
    for (i64 y = from; y < to; ++y) {
      FillSpansRow(static_cast<int>(y), r.left + 1, r.right - 1, brushColour_, true, clip);
    }
  }
  CRect touched;
  // One step counter runs through all four sides, so a dotted pattern continues around the
  // corners.
  int step = 0;
  if (w == 1 || h == 1) {
    // A one-pixel-wide box: its pixels are all outline, drawn once each.
    const CPoint end = w == 1 ? CPoint(r.left, r.bottom) : CPoint(r.right, r.top);
    // Example: a 1 by 3 box draws (left,top) to (left,bottom) with the end left out, which is
    // exactly its 3 pixels.
    DrawLine(CPoint(r.left, r.top), end, &step, &touched);
  } else {
    // Each side runs to the next corner and leaves that corner out, so every corner is drawn once,
    // by the side that starts there.
    const CPoint corners[4] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1},
                               {r.left, r.bottom - 1}};
    for (int i = 0; i < 4; ++i) DrawLine(corners[i], corners[(i + 1) % 4], &step, &touched);
  }
  // The whole box is marked, not only the outline pixels DrawLine collected in touched.
  surface_->MarkChanged(DeviceRect(r.left, r.top, r.right, r.bottom, origin_, clip));
  return TRUE;
}

BOOL CDC::Rectangle(const CRect* rect) {
  return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

// Any edge beyond kRegionLimit fails with FALSE; an empty shape or a missing surface gives TRUE
// with nothing drawn.
BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
  CRect r(left, top, right, bottom);
  r.NormalizeRect();
  for (int v : {r.left, r.top, r.right, r.bottom}) {
    if (v < -kRegionLimit || v > kRegionLimit) return FALSE;
  }
  const gdi_detail::ShapePtr shape = gdi_detail::MakeEllipseShape(r);
  CRect clip;
  if (!shape || !DeviceClip(&clip)) return TRUE;
  i64 from, to;
  VisibleRows(r.top, r.bottom, clip, origin_, &from, &to);
  std::vector<gdi_detail::Span> above, row, below;
  // Looks only at a row's first span, as the loop below does for the current row.
  auto spanHas = [](const std::vector<gdi_detail::Span>& s, i64 x) {
    return !s.empty() && x >= s.front().x0 && x < s.front().x1;
  };
  BYTE* bits = surface_->Bits();
  const std::size_t stride = surface_->Stride();
  for (i64 y = from; y < to; ++y) {
    gdi_detail::RowSpans(*shape, static_cast<int>(y) - 1, above);
    gdi_detail::RowSpans(*shape, static_cast<int>(y), row);
    gdi_detail::RowSpans(*shape, static_cast<int>(y) + 1, below);
    if (row.empty()) continue;
    const gdi_detail::Span s = row.front();
    const i64 x0 = std::max<i64>(s.x0, static_cast<i64>(clip.left) - origin_.x);
    const i64 x1 = std::min<i64>(s.x1, static_cast<i64>(clip.right) - origin_.x);
    BYTE* line = bits + stride * static_cast<std::size_t>(y + origin_.y);
    for (i64 x = x0; x < x1; ++x) {
      // A pixel is outline when it ends its row's span, or when the row above or below does not
      // cover its column. That keeps the outline unbroken where the curve is steep. Every other
      // pixel is interior and is skipped for a hollow brush.
      const bool edge = x == s.x0 || x == s.x1 - 1 || !spanHas(above, x) || !spanHas(below, x);
      if (!edge && brushHollow_) continue;
      Mix(line + static_cast<std::size_t>(x + origin_.x) * 3, edge ? penColour_ : brushColour_, rop2_);
    }
  }
  surface_->MarkChanged(DeviceRect(r.left, r.top, r.right, r.bottom, origin_, clip));
  return TRUE;
}

BOOL CDC::Ellipse(const CRect* rect) {
  return rect ? Ellipse(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

// Fewer than two points, or any vertex beyond kRegionLimit, fails with FALSE. The interior is
// filled first with the selected fill mode, then the closed outline is drawn over it.
BOOL CDC::Polygon(const CPoint* points, int count) {
  if (!points || count < 2) return FALSE;
  int minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (int i = 0; i < count; ++i) {
    const CPoint p = points[i];
    if (p.x < -kRegionLimit || p.x > kRegionLimit || p.y < -kRegionLimit || p.y > kRegionLimit) {
      return FALSE;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  CRect clip;
  if (!DeviceClip(&clip)) return TRUE;
  // A hollow brush skips the fill; the outline is still drawn.
  if (!brushHollow_) {
    const gdi_detail::ShapePtr shape = gdi_detail::MakePolygonShape(points, count, polyFillMode_);
    if (shape) {
      const CRect box = gdi_detail::ShapeBounds(*shape);
      i64 from, to;
      VisibleRows(box.top, box.bottom, clip, origin_, &from, &to);
      std::vector<gdi_detail::Span> spans;
      for (i64 y = from; y < to; ++y) {
        gdi_detail::RowSpans(*shape, static_cast<int>(y), spans);
        for (const gdi_detail::Span& s : spans) {
          FillSpansRow(static_cast<int>(y), s.x0, s.x1, brushColour_, true, clip);
        }
      }
    }
  }
  CRect touched;
  int step = 0;
  // The modulo joins the last point back to the first, and the shared step counter keeps a dotted
  // outline continuous.
  for (int i = 0; i < count; ++i) DrawLine(points[i], points[(i + 1) % count], &step, &touched);
  // The fill is not tracked pixel by pixel, so the box of the vertices is marked as well.
  touched.UnionRect(touched, DeviceRect(minX, minY, static_cast<i64>(maxX) + 1,
                                        static_cast<i64>(maxY) + 1, origin_, clip));
  surface_->MarkChanged(touched);
  return TRUE;
}

// Returns the colour without its top byte, or CLR_INVALID when the point is outside the clip or
// there is no surface. It writes through PutPixel and does not apply ROP2.
COLORREF CDC::SetPixel(int x, int y, COLORREF colour) {
  CRect clip;
  if (!DeviceClip(&clip)) return CLR_INVALID;
  const i64 dx = static_cast<i64>(x) + origin_.x, dy = static_cast<i64>(y) + origin_.y;
  if (dx < clip.left || dx >= clip.right || dy < clip.top || dy >= clip.bottom) return CLR_INVALID;
  surface_->PutPixel(static_cast<int>(dx), static_cast<int>(dy), colour);
  surface_->MarkChanged(CRect(static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dx) + 1,
                              static_cast<int>(dy) + 1));
  return colour & 0x00FFFFFF;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF colour) {
  return SetPixel(x, y, colour) != CLR_INVALID;
}

COLORREF CDC::GetPixel(int x, int y) const {
  CRect clip;
  if (!DeviceClip(&clip)) return CLR_INVALID;
  const i64 dx = static_cast<i64>(x) + origin_.x, dy = static_cast<i64>(y) + origin_.y;
  if (dx < clip.left || dx >= clip.right || dy < clip.top || dy >= clip.bottom) return CLR_INVALID;
  return surface_->GetPixel(static_cast<int>(dx), static_cast<int>(dy));
}

// Only SRCCOPY with non-negative sizes is accepted. Offsets k are narrowed against both clips, so
// a pixel is copied only when its source and destination are both visible. Example: width 10 at
// device x -3 with the clip starting at 0 keeps k 3..9.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
  if (rop != SRCCOPY || !source || width < 0 || height < 0) return FALSE;
  CRect dclip, sclip;
  if (!DeviceClip(&dclip) || !source->DeviceClip(&sclip)) return TRUE;
  const i64 dx = static_cast<i64>(x) + origin_.x, dy = static_cast<i64>(y) + origin_.y;
  const i64 sx = static_cast<i64>(xSrc) + source->origin_.x;
  const i64 sy = static_cast<i64>(ySrc) + source->origin_.y;
  i64 kx0 = 0, kx1 = width, ky0 = 0, ky1 = height;
  ClipRange(dx, dclip.left, dclip.right, width, &kx0, &kx1);
  ClipRange(sx, sclip.left, sclip.right, width, &kx0, &kx1);
  ClipRange(dy, dclip.top, dclip.bottom, height, &ky0, &ky1);
  ClipRange(sy, sclip.top, sclip.bottom, height, &ky0, &ky1);
  if (kx1 <= kx0 || ky1 <= ky0) return TRUE;
  const std::size_t rowBytes = static_cast<std::size_t>(kx1 - kx0) * 3;
  const RasterSurface& src = *source->surface_;
  // The same surface may overlap itself: copy through a buffer.
  std::vector<BYTE> buffer;
  // When a surface is copied onto itself, all source rows are read into the buffer first, so rows
  // already written are never read as source.
  const bool same = &src == surface_.get();
  if (same) {
    buffer.resize(rowBytes * static_cast<std::size_t>(ky1 - ky0));
    for (i64 k = ky0; k < ky1; ++k) {
      std::memcpy(buffer.data() + rowBytes * static_cast<std::size_t>(k - ky0),
                  src.Row(static_cast<int>(sy + k)) + static_cast<std::size_t>(sx + kx0) * 3, rowBytes);
    }
  }
  for (i64 k = ky0; k < ky1; ++k) {
    const BYTE* from = same ? buffer.data() + rowBytes * static_cast<std::size_t>(k - ky0)
                            : src.Row(static_cast<int>(sy + k)) + static_cast<std::size_t>(sx + kx0) * 3;
    std::memcpy(surface_->Row(static_cast<int>(dy + k)) + static_cast<std::size_t>(dx + kx0) * 3, from,
                rowBytes);
  }
  surface_->MarkChanged(CRect(static_cast<int>(dx + kx0), static_cast<int>(dy + ky0),
                              static_cast<int>(dx + kx1), static_cast<int>(dy + ky1)));
  return TRUE;
}

// Copies an uncompressed 24-bit image into the destination rectangle, stretched by nearest
// neighbour. Unsupported input, or a source rectangle outside the image, returns 0. Otherwise the
// result is srcHeight, even when the clip leaves nothing to draw.
int CDC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                       int srcWidth, int srcHeight, const void* bits, const DibDesc& info,
                       UINT usage, DWORD rop) {
  if (!bits || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
  if (info.width <= 0 || info.height <= 0 || info.bitCount != 24 || info.compression != 0) return 0;
  if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
  if (xSrc < 0 || ySrc < 0 || static_cast<i64>(xSrc) + srcWidth > info.width ||
      static_cast<i64>(ySrc) + srcHeight > info.height) {
    return 0;
  }
  // Each stored row is padded to a multiple of 4 bytes: a width of 5 takes 15 bytes of pixels and
  // 16 bytes of row.
  const std::size_t dibStride = (static_cast<std::size_t>(info.width) * 3 + 3) & ~static_cast<std::size_t>(3);
  CRect clip;
  if (!DeviceClip(&clip)) return srcHeight;
  const i64 dx = static_cast<i64>(xDest) + origin_.x, dy = static_cast<i64>(yDest) + origin_.y;
  i64 kx0 = 0, kx1 = destWidth, ky0 = 0, ky1 = destHeight;
  ClipRange(dx, clip.left, clip.right, destWidth, &kx0, &kx1);
  ClipRange(dy, clip.top, clip.bottom, destHeight, &ky0, &ky1);
  if (kx1 <= kx0 || ky1 <= ky0) return srcHeight;
  const BYTE* dib = static_cast<const BYTE*>(bits);
  const bool sameWidth = destWidth == srcWidth;
  std::vector<std::size_t> columns;
  if (!sameWidth) {
    columns.resize(static_cast<std::size_t>(kx1 - kx0));
    for (i64 j = kx0; j < kx1; ++j) {
      // Destination column j reads source column xSrc + floor(j * srcWidth / destWidth), so
      // stretching 2 columns over 4 reads 0, 0, 1, 1.
      columns[static_cast<std::size_t>(j - kx0)] =
          static_cast<std::size_t>(xSrc + j * srcWidth / destWidth) * 3;
    }
  }
  for (i64 k = ky0; k < ky1; ++k) {
    const i64 fromBottom = destHeight - 1 - k;
    // Stored rows run opposite to destination rows: destination row 0 reads the highest stored row
    // of the range, and the last destination row reads ySrc. Example: destHeight 4 and srcHeight 2
    // map k 0..3 to stored rows 1, 1, 0, 0.
    const i64 storedRow = ySrc + fromBottom * srcHeight / destHeight;
    const BYTE* srcRow = dib + dibStride * static_cast<std::size_t>(storedRow);
    BYTE* out = surface_->Row(static_cast<int>(dy + k)) + static_cast<std::size_t>(dx + kx0) * 3;
    // Same width: one block copy of the visible columns per row.
    if (sameWidth) {
      std::memcpy(out, srcRow + static_cast<std::size_t>(xSrc + kx0) * 3,
                  static_cast<std::size_t>(kx1 - kx0) * 3);
    } else {
      for (std::size_t c = 0; c < columns.size(); ++c, out += 3) {
        const BYTE* p = srcRow + columns[c];
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
      }
    }
  }
  surface_->MarkChanged(CRect(static_cast<int>(dx + kx0), static_cast<int>(dy + ky0),
                              static_cast<int>(dx + kx1), static_cast<int>(dy + ky1)));
  return srcHeight;
}

BOOL CDC::TextOut(int x, int y, const std::string& utf8) {
  // TRUE is returned whether or not a handler draws anything.
  if (TextHandler()) TextHandler()(*this, x, y, utf8);
  return TRUE;
}

void CDC::SetTextOutHandler(TextOutHandler handler) { TextHandler() = std::move(handler); }

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const DibDesc& info, UINT usage,
                  DWORD rop) {
  // A null dc gives 0, the same result as rejected input; otherwise the member does the work.
  if (!dc) return 0;
  return dc->StretchDIBits(xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight,
                           bits, info, usage, rop);
}
