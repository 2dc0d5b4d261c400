// Starts the whole application headless over a folder of generated JPEG
// files, for the tests of the main window.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/resize_panes.h"
#include "app/tessaly_app.h"
#include "codec/ik5.h"
#include "document/tessaly_doc.h"
#include "platform/base/pause.h"
#include "platform/base/profile.h"
#include "platform/headless/driver.h"
#include "res/resource.h"
#include "support/temp_dir.h"

namespace shelltest {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A JPEG file of one colour through the imaging library.
inline void WriteJpeg(const std::string& path, int width, int height) {
  const Ik5Table& lib = Ik5Builtin();
  HGLOBAL dib = lib.IK5CreateImage(width, height, 24, 90, 120, 200);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(lib.IK5JpegFileSave(path.c_str(), dib, 0, 90), 0) << path;
  lib.IK5FreeMemory(dib);
}

// The photographs: names with spaces, other cases and non-ASCII letters, two
// names that differ only in case, a folder whose name matches "*.jp*g", a
// text file named .jpg and a PNG name that does not match.
struct Photo {
  std::string name;
  int width;
  int height;
};
inline const std::vector<Photo>& Photos() {
  static const std::vector<Photo> photos = {
      {"a.jpg", 40, 30},      {"A.jpg", 20, 20},       {"b photo.JPG", 30, 60},
      {"c.Jpeg", 4000, 1000}, {"Écrin.jpeg", 50, 50},  {"写真.jpg", 64, 48},
  };
  return photos;
}
// The listing order: case-insensitive, ties by bytes; other bytes (the
// first byte of a non-ASCII letter) after every ASCII letter.
inline std::vector<std::string> ExpectedOrder() {
  return {"A.jpg", "a.jpg", "b photo.JPG", "c.Jpeg", "fake.jpg", "sub.jpg", "Écrin.jpeg", "写真.jpg"};
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPauseHandler([](DWORD) {});
    std::string runtime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    if (!runtime.empty()) {
      std::filesystem::create_directories(runtime);
      chmod(runtime.c_str(), 0700);
    }
    std::error_code ec;
    std::filesystem::remove(ProfilePath(), ec);
    driver = std::make_unique<lumareth::headless::Driver>();
    for (const Photo& p : Photos()) WriteJpeg(photos.file(p.name), p.width, p.height);
    std::filesystem::create_directory(photos.path() / "sub.jpg");
    WriteText(photos.file("fake.jpg"), "not a picture");
    WriteText(photos.file("d.png"), "png");
    folder = photos.path().string() + "/";
  }

  void TearDown() override {
    app.reset();
    driver.reset();
    SetPauseHandler(nullptr);
  }

  // Starts the application (the profile may be prepared before).
  void Start() {
    app = std::make_unique<CTessalyApp>();
    ASSERT_TRUE(app->InitInstance());
    frame = g_pMainFrame;
    doc = g_pDoc;
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(doc, nullptr);
    driver->Pump();
  }

  // Opens the folder by picking `name` in the file dialog.
  void OpenFolder(const std::string& name = "b photo.JPG") {
    driver->fileDialogs().QueueOk(folder + name);
    ASSERT_TRUE(frame->ExecuteCommand(ID_OPEN_SOURCE_FOLDER));
  }

  std::vector<std::string> RightRows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < frame->GetRightListCount(); ++i) rows.push_back(frame->GetRightListText(i));
    return rows;
  }

  int IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < doc->fileNames.size(); ++i)
      if (doc->fileNames[i] == name) return static_cast<int>(i);
    return -1;
  }

  TempDir photos{"lumareth-photos"};
  std::string folder;
  std::unique_ptr<lumareth::headless::Driver> driver;
  std::unique_ptr<CTessalyApp> app;
  CMainFrame* frame = nullptr;
  CTessalyDoc* doc = nullptr;
};

// The page as it must be, built here piece by piece.
inline std::string ExpectedPage(const std::string& img) {
  return "<html>\r\n\t<head>\r\n\t\t<title></title>\r\n\t</head>\r\n"
         "\t<body bgcolor=\"#FFFFFF\"topmargin=\"0\"leftmargin=\"0\"ondragover=\"return false\""
         "ondragstart=\"return false\">\r\n" +
         img + "\t</body>\r\n</html>";
}

}  // namespace shelltest
