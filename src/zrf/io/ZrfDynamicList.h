#pragma once
// A cursor over a list of dynamic values (8 bytes each): readObject decodes
// the element at elementAddress (a new cursor for records and lists) and
// advances; writeObject encodes one there and advances.

#include "core/Dynamic.h"
#include "zrf/io/ZrfDynamicHelper.h"
#include "zrf/io/ZrfListBase.h"

namespace zrf::io {

class ZrfDynamicList final : public ZrfListBase {
  DD_OBJECT(ZrfDynamicList)

 public:
  explicit ZrfDynamicList(ZrfIO& store);

  ::core::Dynamic readObject();
  ::core::Dynamic readObjectUsingPool(ZrfDynamicHelper::ObjectPool& pool);
  void writeObject(const ::core::Dynamic& value);
};

}  // namespace zrf::io
