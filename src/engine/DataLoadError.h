#pragma once
// A game data file the loader could not read: the text the error has always
// had (the record library's message, or the loader's own such as
// "Data - Could not load game. ..."), the file being read and the cause (the
// library's or the loader's message). With tracing off the cause reaches
// nobody else, so the program entry prints it, with the file, on standard
// error. A thrown text like every other error of the loader, but a fatal
// one: raised while the game runs (a resource built on first use inside a
// listener or a task), no handler goes on after it, and it ends the program
// as it does at start-up.

#include <string>

#include "core/ThrownString.h"

namespace com::tessary {

class DataLoadError : public core::FatalThrownString {
 public:
  DataLoadError(std::string text, std::string file, std::string cause)
      : core::FatalThrownString(std::move(text)), file_(std::move(file)), cause_(std::move(cause)) {}

  const std::string& file() const noexcept { return file_; }
  const std::string& cause() const noexcept { return cause_; }
  // "<file>: <cause>", or the cause alone when it names the file already.
  std::string describe() const {
    return cause_.find(file_) != std::string::npos ? cause_ : file_ + ": " + cause_;
  }

  // Inside a catch block: a thrown text raised while reading the file leaves
  // as a DataLoadError that names it, with the same text; one that names its
  // file already leaves as it is.
  [[noreturn]] static void rethrowReading(const std::string& file) {
    try {
      throw;
    } catch (const DataLoadError&) {
      throw;
    } catch (const core::ThrownString& e) {
      throw DataLoadError(e.text(), file, e.text());
    }
  }

 private:
  std::string file_;
  std::string cause_;
};

}  // namespace com::tessary
