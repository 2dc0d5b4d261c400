// The imaging library's entry points.
//
// Image files are decoded and encoded through a table of seven entry points,
// bound at start-up by LoadImagingLibraries and released at exit by
// FreeImagingLibraries. The library hands pictures over as packed DIBs: a
// 40-byte BITMAPINFOHEADER followed, for 24 bits, by bottom-up rows of
// blue, green, red pixels padded to 4 bytes, or, for 8 bits, by a palette of
// 256 entries (blue, green, red, reserved) and bottom-up index rows from byte
// 1064. A missing entry point (null) makes every operation that needs it fail
// as when the library reports failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/base/types.h"

// A packed DIB owned by the library. Released with IK5FreeMemory, exactly once.
struct Ik5Dib;
using HGLOBAL = Ik5Dib*;

// The BITMAPINFOHEADER at the start of every packed DIB (little-endian on disk
// and in memory).
#pragma pack(push, 1)
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);

constexpr DWORD BI_RGB = 0;

// Offsets inside a packed DIB.
constexpr std::size_t kDibHeaderSize = 40;
constexpr std::size_t kDibPaletteEntries = 256;
constexpr std::size_t kDibIndexRowsOffset = kDibHeaderSize + kDibPaletteEntries * 4;  // 1064

// TIFF compression codes of the library (not the TIFF tag values).
constexpr int kIk5TiffNone = 0;
constexpr int kIk5TiffPackBits = 5;

// The entry points. Only the arguments that carry meaning are kept.
struct Ik5Table {
  // Decodes an image file (JPEG, PNG, TIFF, BMP) into a packed DIB of 8 or 24
  // bits; nullptr on failure.
  HGLOBAL (*IK5FileLoad)(const char* path) = nullptr;
  // A new 24-bit packed DIB of the size, every pixel (red, green, blue).
  HGLOBAL (*IK5CreateImage)(int width, int height, int bits, BYTE red, BYTE green,
                            BYTE blue) = nullptr;
  // Nonzero when the file was written.
  int (*IK5JpegFileSave)(const char* path, HGLOBAL dib, int progressive, int quality) = nullptr;
  int (*IK5BmpFileSave)(const char* path, HGLOBAL dib) = nullptr;
  int (*IK5PngFileSave)(const char* path, HGLOBAL dib, int interlace) = nullptr;
  int (*IK5TiffFileSave)(const char* path, HGLOBAL dib, int compression) = nullptr;
  // Releases a DIB from IK5FileLoad or IK5CreateImage.
  void (*IK5FreeMemory)(HGLOBAL dib) = nullptr;
};

// The bound table. All entries are null until LoadImagingLibraries.
Ik5Table& Ik5Entries();

// Binds the library's modules in their fixed order; each module's entries are
// set null first and filled only when the module is available.
void LoadImagingLibraries();
// Releases the modules in the same order; the entries become null.
void FreeImagingLibraries();

// The library's own implementations, for tests that wrap them.
const Ik5Table& Ik5Builtin();

// The size of an image file's picture from its headers alone, nothing
// decoded or allocated for the picture: true when the headers pass the checks
// a load makes before it allocates (a load may still fail further on).
bool Ik5ReadImageSize(const char* path, int& width, int& height);

// A picture decoded straight into the caller's memory, with no DIB between:
// the rows a DIB of 24 bits would hold after its header (bottom-up, blue,
// green, red, each row padded to 4 bytes). `rows` is called once, when the
// size is known, and returns stored row 0 of RowBytes(width) × height bytes
// or null to refuse; it must not throw. On success every byte of those rows
// has been written, the padding zeroed; on failure some may have been.
using Ik5RowsFor = std::function<BYTE*(int width, int height)>;
enum class Ik5Direct {
  loaded,
  failed,      // a picture of this kind that did not decode (or rows refused)
  notThisWay,  // not a JPEG of colour: load it through IK5FileLoad
};
// Only JPEG files that decode to colour (RGB, YCbCr, CMYK, YCCK) go this way;
// they come out byte for byte as IK5FileLoad would give them.
Ik5Direct Ik5LoadInto(const char* path, const Ik5RowsFor& rows);

// Direct access to a packed DIB's bytes (the handle stays owned by the library).
BYTE* GlobalLock(HGLOBAL dib);
std::size_t GlobalSize(HGLOBAL dib);
void GlobalUnlock(HGLOBAL dib);

// Number of DIBs allocated and not yet released, and releases of handles that
// were not live (double or foreign releases); tests use them to check that
// every handle is released exactly once.
std::size_t Ik5LiveDibCount();
std::size_t Ik5BadReleaseCount();
