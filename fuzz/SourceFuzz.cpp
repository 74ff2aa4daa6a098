// libFuzzer target: any text as a zrfc source, read and compiled in memory
// as zrfc does it. A fault is a diagnostic line; anything that escapes is a
// crash. Every file a source compiles to must hold up the dump's promise:
// read back, dumped as a source and compiled again, it gives the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "DataCompiler.h"
#include "DumpPrinter.h"
#include "ZrfWalker.h"
#include "ZrfcDriver.h"
#include "core/registerClasses.h"
#include "io/zrf/RecordClasses.h"
#include "io/zrf/RecordSchema.h"
#include "io/zrf/Typedefs.h"
#include "zrf/io/ZrfReader.h"
#include "zrf/registerClasses.h"

namespace {

using Schema = com::tessary::io::zrf::RecordSchema;

zrfc::ZrfcDriver& driver() {
  static zrfc::ZrfcDriver* d = [] {
    core::registerClasses();
    zrf::registerClasses();
    com::tessary::io::zrf::registerClasses();
    auto* made = new zrfc::ZrfcDriver();
    made->add(std::make_unique<zrfc::DataCompiler>());
    return made;
  }();
  return *d;
}

// The dump of a compiled file, compiled again: the same bytes, or abort.
void expectRoundTrip(const std::string& relativePath, const std::vector<uint8_t>& bytes) {
  const std::string name = relativePath.substr(relativePath.rfind('/') + 1);
  auto reader = core::make<zrf::io::ZrfReader>(com::tessary::io::zrf::Typedefs::get(), false, true);
  reader->readData(bytes);
  zrfdump::ZrfWalker walker(*reader, true);
  zrfdump::ZrfNode root = walker.walk(reader->getRoot());
  const Schema::Root* kind = Schema::get().rootFor(name);
  const bool plain =
      kind &&
      (kind->value.kind == Schema::Kind::Record ||
       (kind->value.kind == Schema::Kind::List && kind->value.element.front().kind == Schema::Kind::Record));
  std::ostringstream source;
  zrfdump::DumpPrinter::json(source, name, root, plain);
  zrfc::Outputs again;
  zrfc::Diagnostics faults;
  driver().compileText("dump.json", source.str(), again, faults);
  auto found = again.files().find(relativePath);
  if (!faults.empty() || found == again.files().end() || found->second != bytes) {
    std::cerr << "the dump does not compile back to the same bytes\n" << source.str() << "\n";
    for (const auto& l : faults.lines()) std::cerr << l << "\n";
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zrfc::Outputs outputs;
  zrfc::Diagnostics diagnostics;
  driver().compileText("fuzz.json", text, outputs, diagnostics);
  if (diagnostics.empty())
    for (const auto& [path, bytes] : outputs.files()) expectRoundTrip(path, bytes);
  return 0;
}
