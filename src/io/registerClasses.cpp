#include "io/registerClasses.h"

#include "io/AbstractReader.h"
#include "io/ActorTypeReader.h"
#include "io/BackgroundReader.h"
#include "io/FontReader.h"
#include "io/TilesetReader.h"
#include "io/SoundReader.h"
#include "io/SpriteReader.h"

namespace com::tessary::io {

void registerClasses() {
  AbstractReader::registerClass();
  ActorTypeReader::registerClass();
  BackgroundReader::registerClass();
  FontReader::registerClass();
  TilesetReader::registerClass();
  SoundReader::registerClass();
  SpriteReader::registerClass();
}

}  // namespace com::tessary::io
