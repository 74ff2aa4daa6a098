#pragma once
// Hand-assembled byte fixtures for the record-format tests.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "zrf/ZrfError.h"
#include "zrf/core/ZrfTypedefSet.h"
#include "zrf/io/ZrfReader.h"

namespace zrftest {

// Big-endian byte building, with patching at fixed offsets.
struct Bytes {
  std::vector<uint8_t> b;

  Bytes& i32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(u >> s));
    return *this;
  }
  Bytes& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Bytes& raw(std::initializer_list<uint8_t> v) {
    b.insert(b.end(), v);
    return *this;
  }
  void put(size_t at, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(u >> (24 - 8 * i));
  }
  int32_t size() const { return static_cast<int32_t>(b.size()); }
};

// A file of the given hash: header (root as given), then the caller's bytes,
// then a string table of the texts. Returns the bytes; body starts at 24.
inline std::vector<uint8_t> file(int32_t hash, int32_t rootType, int32_t rootPayload, const Bytes& body,
                                 const std::vector<std::string>& texts = {""}) {
  Bytes f;
  f.i32(1).i32(hash).i32(0).i32(0).i32(rootType).i32(rootPayload);
  f.b.insert(f.b.end(), body.b.begin(), body.b.end());
  int32_t table = f.size();
  f.put(12, table);
  f.i32(static_cast<int32_t>(texts.size()));
  int32_t first = table + 4 + 4 * static_cast<int32_t>(texts.size());
  int32_t at = first;
  for (const auto& t : texts) {
    f.i32(at);
    at += 4 + static_cast<int32_t>(t.size());
  }
  for (const auto& t : texts) {
    f.i32(static_cast<int32_t>(t.size()));
    f.b.insert(f.b.end(), t.begin(), t.end());
  }
  return f.b;
}

inline core::Ref<zrf::io::ZrfReader> open(const zrf::core::ZrfTypedefSet& set, std::vector<uint8_t> bytes,
                                          bool initStrings = true, bool storedTypes = false) {
  auto r = core::make<zrf::io::ZrfReader>(set, storedTypes, initStrings);
  r->readData(std::move(bytes));
  return r;
}

// The message of the ZrfError that f raises, or "" when it raises none.
template <class F>
std::string errorOf(F&& f) {
  try {
    f();
  } catch (const zrf::ZrfError& e) {
    return e.text();
  }
  return "";
}

}  // namespace zrftest
