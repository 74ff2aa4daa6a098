/*
 * Runs the registration of each cursor, store and header class once per process, then builds the
 * basic types. A local flag makes repeated calls return at once.
 */
#include "zrf/registerClasses.h"

#include "zrf/core/ZrfObject.h"
#include "zrf/core/ZrfTypedefSet.h"
#include "zrf/core/header/ZrfFieldInfo.h"
#include "zrf/core/header/ZrfHeader.h"
#include "zrf/core/header/ZrfTypeInfo.h"
#include "zrf/io/ZrfBoolList.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfFloatList.h"
#include "zrf/io/ZrfIO.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"
#include "zrf/io/ZrfReader.h"
#include "zrf/io/ZrfStringList.h"

namespace zrf {

void registerClasses() {
  static bool registered = false;
  if (registered) return;
  // Set before the registrations, so a call made from inside one of them returns instead of
  // starting over.
  registered = true;
  core::ZrfObject::registerClass();
  io::ZrfIO::registerClass();
  // Follows ZrfIO, its parent; likewise ZrfListBase comes before the list classes.
  io::ZrfReader::registerClass();
  io::ZrfListBase::registerClass();
  io::ZrfList::registerClass();
  io::ZrfIntList::registerClass();
  io::ZrfFloatList::registerClass();
  io::ZrfBoolList::registerClass();
  io::ZrfStringList::registerClass();
  io::ZrfDynamicList::registerClass();
  core::header::ZrfHeader::registerClass();
  core::header::ZrfTypeInfo::registerClass();
  core::header::ZrfFieldInfo::registerClass();
  core::ZrfTypedefSet::basicTypes();
}

}  // namespace zrf
