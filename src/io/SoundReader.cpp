/*
 * Turns a music record into a Sound in one pass: accepts matches the record's type name, then read
 * copies the fields straight into Sound::create.
 */
#include "io/SoundReader.h"

#include "core/ClassBuilder.h"
#include "io/zrf/Typedefs.h"
#include "io/zrf/ZrfMusic.h"
#include "models/Sound.h"

namespace com::tessary::io {

DD_DEFINE_CLASS(SoundReader, "com.tessary.io.SoundReader")

void SoundReader::registerClass() { core::ClassBuilder<SoundReader>(staticClass()).parent<AbstractReader>().ctor<>(); }

bool SoundReader::accepts(const std::string& typeName) const {
  // The comma expression runs Typedefs::get() before ZRF_MUSIC is dereferenced; the name is then
  // kept for later calls.
  static const std::string own = (zrf::Typedefs::get(), zrf::ZrfMusic::ZRF_MUSIC->getName());
  return typeName == own;
}

core::Ref<models::Resource> SoundReader::read(::zrf::core::ZrfObject& object) const {
  // The cast is unchecked, so call this only with a record whose type name accepts has matched.
  auto& r = static_cast<zrf::ZrfMusic&>(object);
  return models::Sound::create(r.getId(), r.getName(), r.getStream(), r.getLoop(), r.getPan(), r.getVolume(),
                               r.getType(), r.getAtlasID());
}

}  // namespace com::tessary::io
