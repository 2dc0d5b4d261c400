// The option questions the savers ask before writing PNG, TIFF and the JPEG
// mask. The dialog layer installs the real dialogs; until then (and in image
// code run without windows) the answers are those of an untouched dialog
// confirmed with OK.
#pragma once

class SaveOptionsProvider {
 public:
  virtual ~SaveOptionsProvider() = default;
  // Each returns false when the user cancels.
  virtual bool AskJpeg(int& quality, int& progressive) {
    quality = 75;
    progressive = 0;
    return true;
  }
  virtual bool AskPng(int& interlace) {
    interlace = 0;
    return true;
  }
  // 0 = no compression, 5 = PackBits.
  virtual bool AskTiff(int& compression) {
    compression = 0;
    return true;
  }
};

SaveOptionsProvider& SaveOptions();
// Installs a provider (null restores the defaults). The caller keeps ownership.
void SetSaveOptionsProvider(SaveOptionsProvider* provider);
