#pragma once
// A folder a tool fills completely or not at all: files go into a sibling
// temporary folder, and `commit` replaces the final folder with it. When the
// tool fails before committing, the destructor removes the temporary folder,
// so no partial output is ever left where the build looks.

#include <filesystem>
#include <string>
#include <vector>

namespace tools::content {

class OutputFolder {
 public:
  explicit OutputFolder(std::filesystem::path finalPath);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // The path of a file inside the temporary folder; parent folders are made.
  std::filesystem::path file(const std::string& relative);
  void writeText(const std::string& relative, const std::string& text);
  void writeBytes(const std::string& relative, const std::vector<unsigned char>& bytes);
  // Replaces the final folder by the temporary one.
  void commit();

 private:
  std::filesystem::path final_;
  std::filesystem::path temp_;
  bool committed_ = false;
};

}  // namespace tools::content
