#include "io/AbstractReader.h"

#include "core/ClassBuilder.h"
#include "models/Resource.h"
#include "zrf/core/ComposedType.h"
#include "zrf/core/ZrfObject.h"

namespace com::tessary::io {

DD_DEFINE_CLASS(AbstractReader, "com.tessary.io.AbstractReader")

void AbstractReader::registerClass() {
  core::ClassBuilder<AbstractReader>(staticClass())
      .dynamicMethod("accepts",
                     [](AbstractReader& r, core::Args a) { return core::Dynamic(r.accepts(core::arg(a, 0).asString())); })
      // Only a record of the reader's own type is read: the readers take it as
      // that type.
      .dynamicMethod("read", [](AbstractReader& r, core::Args a) {
        auto* record = core::arg(a, 0).as<::zrf::core::ZrfObject>();
        return record && r.accepts(record->getZrfType().getName()) ? core::Dynamic(r.read(*record)) : core::Dynamic();
      });
}

}  // namespace com::tessary::io
