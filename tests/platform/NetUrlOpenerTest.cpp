// Opening an address: only http and https, handed to the opener as one
// argument and never through a shell.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/net/UrlOpener.h"

namespace fs = std::filesystem;
using platform::net::openURL;
using platform::net::setUrlOpener;

namespace {

// Shell syntax, but no spaces (an address with spaces does not parse).
const std::string kNasty = "https://example.com/?q=1;touch${IFS}/tmp/pwned&x=$(id)`id`|cat${IFS}'a'\"b\">/tmp/pwned";

TEST(UrlOpener, OnlyHttpAndHttpsReachTheOpenerVerbatim) {
  std::vector<std::string> opened;
  setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_TRUE(openURL("http://example.com/page"));
  EXPECT_TRUE(openURL("HTTPS://example.com/a?b=c#d", "_self"));
  EXPECT_TRUE(openURL(kNasty));
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "ftp://x/", "/bin/sh",
                              "", "http://", "not a url"}) {
    EXPECT_FALSE(openURL(refused)) << refused;
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"http://example.com/page", "HTTPS://example.com/a?b=c#d", kNasty}));
  setUrlOpener(nullptr);
}

// The desktop opener, with a recording stand-in for the desktop's program
// first on the path: it must receive the address as its one argument.
TEST(UrlOpener, DesktopOpenerPassesTheAddressAsOneArgument) {
  fs::path dir = fs::temp_directory_path() / ("dd-opener-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path record = dir / "args";
  {
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" > '" << record.string() << ".part'\n"
           << "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" << record.string() << ".part'; done\n"
           << "mv '" << record.string() << ".part' '" << record.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  std::string saved = oldPath ? oldPath : "";
  setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);
  fs::remove("/tmp/pwned");

  EXPECT_TRUE(openURL(kNasty));
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!fs::exists(record) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  setenv("PATH", saved.c_str(), 1);

  std::ifstream in(record);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "1\n[" + kNasty + "]\n");
  EXPECT_FALSE(fs::exists("/tmp/pwned"));
  fs::remove_all(dir);
}

}  // namespace
