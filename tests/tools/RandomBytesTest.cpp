// Random bytes behind valid headers and mutated compiled files, opened in
// both string modes, walked completely and printed in both forms: only the
// library's zrf::ZrfError may escape. DD_FUZZ_SEED and DD_FUZZ_ITERATIONS replay or lengthen a run.

#include <climits>
#include <cstdlib>
#include <random>

#include "ToolsFixtures.h"
#include "zrf/ZrfError.h"

using namespace toolstest;

namespace {

uint64_t envOr(const char* name, uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 0) : fallback;
}

void put(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

std::vector<std::vector<uint8_t>> compiledFiles() {
  zrf::registerClasses();
  com::tessary::io::zrf::registerClasses();
  zrfc::DataCompiler compiler;
  std::vector<std::vector<uint8_t>> files;
  for (const auto& n : fixtureNames()) {
    zrfc::Diagnostics d;
    auto bytes = compiler.compileRoot(n, n + ".zrf", fixture(n)["root"], d);
    EXPECT_TRUE(bytes) << n;
    if (bytes) files.push_back(std::move(*bytes));
  }
  return files;
}

TEST(RandomBytes, OnlyTheLibrarysErrorEscapes) {
  const uint64_t seed = envOr("DD_FUZZ_SEED", 0x5EED2026);
  const uint64_t iterations = envOr("DD_FUZZ_ITERATIONS", 20000);
  std::mt19937_64 rng(seed);
  auto pick = [&](uint64_t n) { return n ? static_cast<size_t>(rng() % n) : 0; };
  const auto files = compiledFiles();
  ASSERT_FALSE(files.empty());
  uint64_t refused = 0, read = 0;
  for (uint64_t i = 0; i < iterations; ++i) {
    std::vector<uint8_t> bytes;
    if (i % 4 == 0) {
      // Random bytes behind a header that passes the checks.
      bytes.resize(24 + pick(400));
      for (auto& b : bytes) b = static_cast<uint8_t>(rng());
      put(bytes, 0, 1);
      put(bytes, 4, 0x86C42C6Au);
      put(bytes, 8, 0);
      put(bytes, 12, static_cast<uint32_t>(pick(bytes.size())));
      put(bytes, 16, static_cast<uint32_t>(pick(60)));
      put(bytes, 20, static_cast<uint32_t>(pick(bytes.size())));
    } else {
      bytes = files[pick(files.size())];
      int mutations = 1 + static_cast<int>(pick(4));
      for (int m = 0; m < mutations; ++m) {
        // Mostly past the header, so the walk goes deep.
        size_t at = rng() % 8 == 0 ? pick(24) : 24 + pick(bytes.size() > 24 ? bytes.size() - 24 : 1);
        switch (pick(3)) {
          case 0:
            if (at < bytes.size()) bytes[at] ^= static_cast<uint8_t>(1u << pick(8));
            break;
          case 1: {
            const uint32_t values[] = {0u,
                                       0xFFFFFFFFu,
                                       static_cast<uint32_t>(INT_MAX),
                                       static_cast<uint32_t>(INT_MIN),
                                       static_cast<uint32_t>(bytes.size()),
                                       static_cast<uint32_t>(bytes.size() - 1),
                                       static_cast<uint32_t>(bytes.size() + 1),
                                       static_cast<uint32_t>(pick(64))};
            put(bytes, at, values[pick(std::size(values))]);
            break;
          }
          default:
            bytes.resize(pick(bytes.size() + 1));
        }
      }
    }
    for (bool eager : {true, false}) {
      try {
        auto r = core::make<zrf::io::ZrfReader>(com::tessary::io::zrf::Typedefs::get(), false, eager);
        r->readData(bytes);
        zrfdump::ZrfWalker walker(*r, i % 2 == 0, 48, 200000);
        const zrfdump::ZrfNode root = walker.walk(r->getRoot());
        // Both forms print what the walk found, values it could not read included.
        std::ostringstream out;
        zrfdump::DumpPrinter::text(out, *r, root);
        zrfdump::DumpPrinter::json(out, "x.zrf", root, false);
        ++read;
      } catch (const zrf::ZrfError&) {
        ++refused;
      } catch (const std::exception& e) {
        FAIL() << "input " << i << " of seed " << seed << " (eager " << eager << "): " << e.what();
      }
    }
  }
  // Both outcomes occur, so the inputs reach past the header checks.
  EXPECT_GT(read, iterations / 20);
  EXPECT_GT(refused, iterations / 20);
}

}  // namespace
