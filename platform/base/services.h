// Services the program asks of the desktop: message boxes and opening a
// folder, file or web address with the user's default application. The
// desktop backend installs real ones; the headless backend installs ones that
// answer from a script and record what they were asked.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

// Message-box styles and answers, with the values a caller compares against.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONMASK = 0x00F0;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The caption of every message box: the application title.
inline constexpr const char* kAppTitle = "Lumareth";

class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;
  // Shows a modal box and returns the answer (IDOK, IDYES, ...). `type` already
  // carries its icon.
  virtual int Show(const std::string& text, const std::string& caption, UINT type) = 0;
};

class ShellService {
 public:
  virtual ~ShellService() = default;
  // Opens a folder, a file or a web address with the default application;
  // false when nothing could be started.
  virtual bool Open(const std::string& target) = 0;
};

// What a box answers when nobody is there to press a button: IDYES for a box
// with Yes and No (with or without Cancel), IDOK for every other box. The
// silent default service and the headless one without a scripted answer both
// answer this.
int DefaultMessageBoxAnswer(UINT type);

// The installed services; never null. Until a backend installs its own, the
// defaults show nothing and answer DefaultMessageBoxAnswer(type), and open
// nothing (Open returns false: nothing was started). Installing null restores
// the default; the caller keeps ownership of what it installs.
MessageBoxService& MessageBoxes();
void SetMessageBoxService(MessageBoxService* service);
ShellService& Shell();
void SetShellService(ShellService* service);

// The framework's message box: caption "Lumareth"; a box that names no icon of
// its own and has only OK, or Yes and No, shows the exclamation icon.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
