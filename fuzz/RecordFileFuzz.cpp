// libFuzzer target: any bytes as a game data file, read as the engine reads
// one. canRead first, then readData with the engine's typedef set with every
// string decoded at once and with each on first use, the root, and a walk
// over everything reachable (generated getters, list cursors, dynamic values,
// the data loader's attribute decoding). A refusal is the record library's
// zrf::ZrfError; anything else that escapes is a crash.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ValueWalk.h"
#include "core/registerClasses.h"
#include "io/zrf/RecordClasses.h"
#include "io/zrf/Typedefs.h"
#include "zrf/ZrfError.h"
#include "zrf/io/ZrfReader.h"
#include "zrf/registerClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    core::registerClasses();
    zrf::registerClasses();
    com::tessary::io::zrf::registerClasses();
    return true;
  }();
  (void)registered;
  const std::vector<uint8_t> bytes(data, data + size);
  for (bool eager : {true, false}) {
    auto reader = core::make<zrf::io::ZrfReader>(com::tessary::io::zrf::Typedefs::get(), false, eager);
    (void)reader->canRead(&bytes);
    try {
      reader->readData(bytes);
      fuzzing::ValueWalk().walk(reader->getRoot());
    } catch (const zrf::ZrfError&) {
      // The library's refusal: the outcome a malformed file should have.
    }
  }
  return 0;
}
