#pragma once
// Small helpers to build engine data files by hand for the record-class tests.

#include <cstdint>
#include <vector>

#include "core/Ref.h"
#include "io/zrf/Typedefs.h"
#include "zrf/ZrfError.h"
#include "zrf/io/ZrfReader.h"

namespace iotest {

// A file of the engine's schema whose root is a record of the typecode at 24,
// the record's size bytes zeroed, and an empty string table after it.
inline std::vector<uint8_t> recordFile(int32_t typecode, int32_t size) {
  auto table = static_cast<size_t>(24 + size);
  std::vector<uint8_t> b(table + 12, 0);
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  put(0, 1);
  put(4, 0x86C42C6Au);
  put(12, static_cast<uint32_t>(table));
  put(16, static_cast<uint32_t>(typecode));
  put(20, 24);
  put(table, 1);                                     // one string, ""
  put(table + 4, static_cast<uint32_t>(table + 8));  // at the end, length 0
  return b;
}

// Writes v big-endian at the offset.
inline void put(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

inline core::Ref<zrf::io::ZrfReader> read(std::vector<uint8_t> bytes, bool eager = true) {
  auto r = core::make<zrf::io::ZrfReader>(com::tessary::io::zrf::Typedefs::get(), false, eager);
  r->readData(std::move(bytes));
  return r;
}

}  // namespace iotest
