#pragma once
// A record of the engine's schema written by the data tools' writer and read
// back through a reader of the bytes, for the resource reader tests.

#include "Files.h"
#include "core/Dynamic.h"
#include "io/zrf/Typedefs.h"
#include "zrfwriter/ZrfWriter.h"

namespace iotest {

// The record of class R that fill(record, writer) set up, as read back.
template <class R, class F>
core::Ref<R> roundTrip(F fill) {
  auto w = core::make<zrf::io::ZrfWriter>(com::tessary::io::zrf::Typedefs::get());
  auto record = core::make<R>(*w);
  record->allocateNew();
  fill(*record, *w);
  auto reader = read(w->finish(core::Dynamic(record)), false);
  return reader->getRoot().template asRef<R>();
}

}  // namespace iotest
