// A binary file with the error rules the program relies on: a failed open,
// create, write, seek, close or remove raises CFileException; a read that
// finds fewer bytes than asked returns the count it got and raises nothing.
// No open waits on what is under the name; a file opened for reading must be
// a regular file: a pipe, a device or a socket is refused at once
// (invalidFile), a folder as before.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/base/types.h"

class CFileException : public std::runtime_error {
 public:
  enum Cause { none = 0, generic, fileNotFound, accessDenied, badPath, diskFull, endOfFile,
               invalidFile, tooLarge };
  CFileException(Cause cause, std::string fileName, int osError, const std::string& what);
  Cause m_cause;
  std::string m_strFileName;
  int m_lOsError;  // errno, 0 when the fault is the file's content
};

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    modeCreate = 0x1000,      // create, or truncate an existing file
    modeNoTruncate = 0x2000,  // with modeCreate: keep an existing file's content
    // For the program's own working files: never follow a link at the final
    // component, and create with mode 0600.
    modePrivate = 0x10000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  CFile(const std::string& path, UINT flags);  // opens or raises
  ~CFile();                                     // closes quietly
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  void Open(const std::string& path, UINT flags);  // raises on failure
  bool IsOpen() const { return fd_ >= 0; }
  // Reads up to count bytes; returns how many were read (0 at the end).
  UINT Read(void* buffer, UINT count);
  // Reads exactly count bytes or raises (endOfFile) — for headers that must be whole.
  void ReadExact(void* buffer, UINT count);
  // Writes all count bytes or raises.
  void Write(const void* buffer, UINT count);
  std::uint64_t Seek(std::int64_t offset, SeekPosition from);
  std::uint64_t GetLength() const;
  void Flush();
  void Close();  // raises when the close reports a write error
  const std::string& GetFilePath() const { return path_; }

  // Deletes a file; raises when it cannot.
  static void Remove(const std::string& path);
  // True when a regular file (or a link to one) exists at path.
  static bool Exists(const std::string& path);

 private:
  int fd_ = -1;
  std::string path_;
};
