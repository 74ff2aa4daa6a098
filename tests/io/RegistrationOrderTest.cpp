// Registration does not depend on what ran before it: an initializeType
// called first keeps its descriptor and its typecode.

#include <gtest/gtest.h>

#include "io/zrf/Typedefs.h"
#include "io/zrf/ZrfResource.h"
#include "io/zrf/shape/ZrfCircle.h"
#include "io/zrf/shape/ZrfPoint.h"

using namespace com::tessary::io::zrf;

TEST(Registration, EarlyInitializeTypeChangesNoTypecode) {
  ZrfResource::initializeType();
  // A class that stores a point inline builds the point's type first.
  shape::ZrfCircle::initializeType();
  ASSERT_NE(shape::ZrfPoint::ZRF_POINT, nullptr);
  EXPECT_EQ(shape::ZrfCircle::ZRF_CIRCLE->getSize(), 12);
  auto* resource = ZrfResource::ZRF_RESOURCE;
  auto* point = shape::ZrfPoint::ZRF_POINT;
  auto& set = Typedefs::get();
  EXPECT_EQ(&set, &Typedefs::get());
  EXPECT_EQ(ZrfResource::ZRF_RESOURCE, resource);
  EXPECT_EQ(set.getTypecode(*resource), 9);
  EXPECT_EQ(set.getTypecode(*point), 40);
  EXPECT_EQ(set.getTypecode(*shape::ZrfCircle::ZRF_CIRCLE), 42);
}
