/*
 * Exposes the volume-and-pan value to scripts: a constructor, a read-write property for each of
 * its six numbers and two gain methods, all working on the value inside a ValueRef handle.
 */
#include "platform/media/SoundTransform.h"

#include <utility>

#include "platform/geom/ValueByName.h"

namespace platform::media {

core::Class& SoundTransform::staticClass() {
  static core::Class c{"platform.media.SoundTransform"};
  return c;
}

// Made by name with a volume of 1 and a pan of 0 where they are missing.
void SoundTransform::registerClass() {
  using H = core::ValueRef<SoundTransform>;
  using A = core::Args;
  using D = core::Dynamic;
  using geom::byname::number;
  core::ClassBuilder<H> b(staticClass());
  b.constructor(
      [](A a) -> core::Ref<core::Object> { return core::make<H>(SoundTransform(number(a, 0, 1), number(a, 1))); });
  // A pointer to member picks the field, so one pair of accessors serves them all.
  for (auto [name, slot] : {std::pair{"volume", &SoundTransform::volume}, std::pair{"pan", &SoundTransform::pan},
                            std::pair{"leftToLeft", &SoundTransform::leftToLeft},
                            std::pair{"leftToRight", &SoundTransform::leftToRight},
                            std::pair{"rightToLeft", &SoundTransform::rightToLeft},
                            std::pair{"rightToRight", &SoundTransform::rightToRight}}) {
    // Init-captures: not every compiler captures a structured binding.
    b.computed(
        name, [s = slot](const H& h) { return h.value().*s; }, [s = slot](H& h, double v) { h.value().*s = v; });
  }
  // Worked out from the current fields at each call: volume 0.8 and pan 0.5 give left 0.8 * 0.5 =
  // 0.4 and right 0.8 * 1 = 0.8.
  b.dynamicMethod("leftGain", [](H& h, A) { return D(h->leftGain()); })
      .dynamicMethod("rightGain", [](H& h, A) { return D(h->rightGain()); });
}

}  // namespace platform::media
