/*
 * Gathers the class registration of the readers and their helpers, ShapeReader and
 * AttributeValues, into one call for program start.
 */
#include "io/registerClasses.h"

#include "io/AbstractReader.h"
#include "io/ActorTypeReader.h"
#include "io/AttributeValues.h"
#include "io/BackgroundReader.h"
#include "io/BehaviorReader.h"
#include "io/FontReader.h"
#include "io/ShapeReader.h"
#include "io/TilesetReader.h"
#include "io/SoundReader.h"
#include "io/SpriteReader.h"

namespace com::tessary::io {

void registerClasses() {
  // The base class goes first, ahead of the readers that name it as their parent when they
  // register.
  AbstractReader::registerClass();
  ActorTypeReader::registerClass();
  BackgroundReader::registerClass();
  FontReader::registerClass();
  TilesetReader::registerClass();
  SoundReader::registerClass();
  SpriteReader::registerClass();
  ShapeReader::registerClass();
  AttributeValues::registerClass();
  BehaviorReader::registerClass();
}

}  // namespace com::tessary::io
