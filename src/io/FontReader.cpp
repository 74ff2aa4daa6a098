/*
 * Turns a font record into a Font through Font::create. accepts compares the type name with the
 * descriptor's, and read casts without a check, so a record must have passed accepts before it
 * gets there.
 */
#include "io/FontReader.h"

#include "core/ClassBuilder.h"
#include "io/zrf/Typedefs.h"
#include "io/zrf/ZrfFont.h"
#include "models/Font.h"

namespace com::tessary::io {

DD_DEFINE_CLASS(FontReader, "com.tessary.io.FontReader")

void FontReader::registerClass() { core::ClassBuilder<FontReader>(staticClass()).parent<AbstractReader>().ctor<>(); }

bool FontReader::accepts(const std::string& typeName) const {
  static const std::string own = (zrf::Typedefs::get(), zrf::ZrfFont::ZRF_FONT->getName());
  return typeName == own;
}

core::Ref<models::Resource> FontReader::read(::zrf::core::ZrfObject& object) const {
  auto& r = static_cast<zrf::ZrfFont&>(object);
  return models::Font::create(r.getId(), r.getAtlasID(), r.getName(), false);
}

}  // namespace com::tessary::io
