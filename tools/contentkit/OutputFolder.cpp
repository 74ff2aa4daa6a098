/*
 * Output is built under a temporary name that carries the process id and reaches its final name by
 * renaming. The write methods get their paths from file, and commit sets the flag that tells the
 * destructor to leave the disk alone.
 */
#include "OutputFolder.h"

#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace tools::content {

namespace fs = std::filesystem;

OutputFolder::OutputFolder(fs::path finalPath) : final_(std::move(finalPath)) {
  temp_ = final_;
  // Appending to the last path component gives a sibling: out/game becomes out/game.tmp-41 for
  // process 41.
  temp_ += ".tmp-" + std::to_string(::getpid());
  fs::remove_all(temp_);
  fs::create_directories(temp_);
}

OutputFolder::~OutputFolder() {
  if (!committed_) {
    // The error_code overload does not throw on a failed removal, which in a destructor would end
    // the program.
    std::error_code ignored;
    fs::remove_all(temp_, ignored);
  }
}

fs::path OutputFolder::file(const std::string& relative) {
  fs::path path = temp_ / relative;
  fs::create_directories(path.parent_path());
  return path;
}

void OutputFolder::writeText(const std::string& relative, const std::string& text) {
  std::ofstream out(file(relative), std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error((temp_ / relative).string() + ": cannot write");
}

void OutputFolder::writeBytes(const std::string& relative, const std::vector<unsigned char>& bytes) {
  std::ofstream out(file(relative), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error((temp_ / relative).string() + ": cannot write");
}

void OutputFolder::commit() {
  fs::path old = final_;
  old += ".old-" + std::to_string(::getpid());
  // A rename onto a non-empty folder fails, so existing output moves aside first.
  if (fs::exists(final_)) fs::rename(final_, old);
  fs::create_directories(final_.parent_path());
  fs::rename(temp_, final_);
  committed_ = true;
  std::error_code ignored;
  fs::remove_all(old, ignored);
}

}  // namespace tools::content
