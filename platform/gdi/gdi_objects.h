// Drawing objects a device context selects: pens, brushes and bitmaps, and the
// stock objects every device context starts with.
#pragma once

#include <memory>

#include "platform/base/geometry.h"
#include "platform/base/types.h"
#include "platform/gdi/surface.h"

class CDC;

// Pen styles. Only solid and dotted pens are drawn. A dotted pen paints one
// pixel in the pen colour, then one gap pixel, alternately along the line
// (see CDC::LineTo for how the pattern continues from line to line).
constexpr int PS_SOLID = 0;
constexpr int PS_DOT = 2;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;

// The base of every drawing object. Objects are not copyable; a device
// context keeps what it needs of a selected object, so deleting a selected
// pen or brush, or a selected bitmap, never leaves it dangling.
class CGdiObject {
 public:
  enum class Kind { kPen, kBrush, kBitmap, kRegion };

  explicit CGdiObject(Kind kind) : kind_(kind) {}
  virtual ~CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  Kind GetKind() const { return kind_; }
  // Non-null while the object holds a created resource.
  const void* GetSafeHandle() const { return IsCreated() ? this : nullptr; }
  virtual bool IsCreated() const = 0;
  // Releases the resource; FALSE when there was none. Stock objects are never
  // released.
  virtual BOOL DeleteObject() = 0;

  // Marks a stock object (never deleted, never released).
  void MarkStock() { stock_ = true; }
  bool IsStock() const { return stock_; }

 private:
  Kind kind_;
  bool stock_ = false;
};

class CPen : public CGdiObject {
 public:
  CPen() : CGdiObject(Kind::kPen) {}
  // Creates the pen at once; an unsupported style or width leaves it uncreated.
  CPen(int style, int width, COLORREF colour) : CPen() { CreatePen(style, width, colour); }

  // Styles PS_SOLID and PS_DOT, width 0 or 1 (both draw one pixel wide).
  // Anything else fails and leaves the pen as it was.
  BOOL CreatePen(int style, int width, COLORREF colour);

  bool IsCreated() const override { return created_; }
  BOOL DeleteObject() override;
  int GetStyle() const { return style_; }
  COLORREF GetColor() const { return colour_; }

 private:
  bool created_ = false;
  int style_ = PS_SOLID;
  COLORREF colour_ = 0;
};

class CBrush : public CGdiObject {
 public:
  CBrush() : CGdiObject(Kind::kBrush) {}
  explicit CBrush(COLORREF colour) : CBrush() { CreateSolidBrush(colour); }

  BOOL CreateSolidBrush(COLORREF colour);
  // A brush that paints nothing (the stock NULL_BRUSH is one).
  BOOL CreateHollowBrush();

  bool IsCreated() const override { return created_; }
  BOOL DeleteObject() override;
  bool IsHollow() const { return hollow_; }
  COLORREF GetColor() const { return colour_; }

 private:
  bool created_ = false;
  bool hollow_ = false;
  COLORREF colour_ = 0;
};

// A full-colour bitmap: a RasterSurface a memory device context can select.
class CBitmap : public CGdiObject {
 public:
  CBitmap() : CGdiObject(Kind::kBitmap) {}

  // Always 24-bit, whatever pDC is (pDC may be null), initially black. Zero
  // sizes are allowed (drawing into such a bitmap does nothing); negative or
  // oversized ones, or a failed allocation, fail.
  BOOL CreateCompatibleBitmap(CDC* pDC, int width, int height);

  bool IsCreated() const override { return surface_ != nullptr; }
  BOOL DeleteObject() override;
  CSize GetSize() const;
  // The pixels, shared with any device context the bitmap is selected into.
  const std::shared_ptr<RasterSurface>& GetSurface() const { return surface_; }

 private:
  std::shared_ptr<RasterSurface> surface_;
};

// The shared stock objects, or nullptr for an unknown index.
CGdiObject* GetStockGdiObject(int index);
// The bitmap a memory device context starts with: 0 × 0.
CBitmap* GetDefaultBitmap();
