/*
 * Ties the class to its script name; the builder adds no members.
 */
#include "engine/APIKeys.h"

#include "core/ClassBuilder.h"

namespace com::tessary {

DD_DEFINE_CLASS(APIKeys, "com.tessary.APIKeys")

void APIKeys::registerClass() { core::ClassBuilder<APIKeys>{staticClass()}; }

}  // namespace com::tessary
