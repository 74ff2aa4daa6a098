/*
 * Builds the node tree by mutual recursion over byte addresses in the store. A walk resets its
 * counters and address records, then sorts the root by kind; records and lists go through their
 * slots one by one, and a slot holding a list, record or dynamic value leads back into the same
 * methods. Depth grows by one for a field or item entered, not when a slot passes its own value
 * on. A refusal caught from the library becomes a marker node, while the value limit throws
 * through the whole recursion.
 */
#include "ZrfWalker.h"

#include <algorithm>
#include <bit>

#include "zrf/ZrfError.h"
#include "zrf/core/ComposedType.h"
#include "zrf/core/ZrfObject.h"
#include "zrf/core/ZrfTypes.h"
#include "zrf/io/ZrfDynamicHelper.h"
#include "zrf/io/ZrfIO.h"
#include "zrf/io/ZrfListBase.h"

namespace zrfdump {

using zrf::core::ZrfTypes;

ZrfWalker::ZrfWalker(zrf::io::ZrfIO& store, bool expandShared, int maxDepth, size_t maxValues)
    : store_(store), expandShared_(expandShared), maxDepth_(maxDepth), maxValues_(maxValues) {}

// Exactly maxValues_ values pass and the next one throws. A record or list reached through a
// dynamic value counts twice, once in walkValue and once in its own method.
void ZrfWalker::count() {
  if (++values_ > maxValues_)
    throw zrf::ZrfError("The file holds more than " + std::to_string(maxValues_) + " values");
}

ZrfNode ZrfWalker::refused(const std::string& message) {
  ++unreadable_;
  ZrfNode n;
  n.kind = ZrfNode::Kind::Unreadable;
  n.text = message;
  return n;
}

ZrfNode ZrfWalker::string(std::string bytes) {
  ZrfNode n;
  n.kind = ZrfNode::Kind::String;
  if (!isUtf8(bytes)) {
    ++notUtf8_;
    n.kind = ZrfNode::Kind::NotUtf8;
  }
  n.text = std::move(bytes);
  return n;
}

ZrfNode ZrfWalker::tooDeep(const zrf::core::ZrfType* type, int64_t address, bool list) {
  ++tooDeep_;
  ZrfNode n;
  n.kind = ZrfNode::Kind::TooDeep;
  n.type = type;
  n.address = static_cast<int32_t>(address);
  n.list = list;
  return n;
}

// Decodes each sequence, then checks the code point: E2 82 AC gives 2, then 130, then 8364
// (0x20AC), which is at least the 0x800 that three bytes require.
bool ZrfWalker::isUtf8(const std::string& bytes) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  for (size_t i = 0; i < size;) {
    const unsigned char lead = p[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t code = 0, lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1Fu, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0Fu, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07u, lowest = 0x10000;
    } else {
      return false;
    }
    if (size - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i + k] & 0x3Fu);
    }
    // The masks above let some bad leads through, so the value decides: C0 AF decodes to 0x2F,
    // below 0x80, and F5 80 80 80 to 0x140000, past the last code point.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

ZrfNode ZrfWalker::walk(const ::core::Dynamic& value) {
  values_ = 0;
  unreadable_ = 0;
  tooDeep_ = 0;
  notUtf8_ = 0;
  seen_.clear();
  // A walk ended by the value limit skips the pop_back calls, so entries may be left over from it.
  ancestors_.clear();
  return walkValue(value, 0);
}

ZrfNode ZrfWalker::walkValue(const ::core::Dynamic& v, int depth) {
  count();
  ZrfNode n;
  switch (v.kind()) {
    case ::core::Kind::Null:
      break;
    case ::core::Kind::Bool:
      n.kind = ZrfNode::Kind::Bool;
      n.boolValue = v.toBool();
      break;
    case ::core::Kind::Int:
      n.kind = ZrfNode::Kind::Int;
      n.intValue = v.toInt();
      break;
    case ::core::Kind::Float:
      n.kind = ZrfNode::Kind::Float;
      n.floatValue = v.toFloat();
      n.floatBits = std::bit_cast<uint32_t>(static_cast<float>(n.floatValue));
      break;
    case ::core::Kind::String:
      return string(v.asString());
    case ::core::Kind::Object:
      if (auto* list = v.as<zrf::io::ZrfListBase>()) return walkList(list->getAddress(), depth);
      if (auto* record = v.as<zrf::core::ZrfObject>())
        return walkRecord(record->getZrfType(), record->getAddress(), depth, true);
      n.kind = ZrfNode::Kind::String;
      n.text = v.toString();
      break;
  }
  return n;
}

ZrfNode ZrfWalker::walkSlot(const zrf::core::ZrfType* type, int64_t at, int depth) {
  ZrfNode n;
  if (type == ZrfTypes::BOOLEAN) {
    count();
    n.kind = ZrfNode::Kind::Bool;
    n.boolValue = store_.readBool(at);
  } else if (type == ZrfTypes::INTEGER) {
    count();
    n.kind = ZrfNode::Kind::Int;
    n.intValue = store_.readInt(at);
  } else if (type == ZrfTypes::FLOAT) {
    count();
    n.kind = ZrfNode::Kind::Float;
    n.floatValue = store_.readFloat(at);
    // The same four bytes read as an integer keep a NaN payload that the conversion to double
    // could change.
    n.floatBits = static_cast<uint32_t>(store_.readInt(at));
  } else if (type == ZrfTypes::STRING) {
    count();
    try {
      return string(store_.readString(at));
    } catch (const zrf::ZrfError& e) {
      return refused(e.text());
    }
  } else if (type == ZrfTypes::LIST) {
    return walkList(store_.readInt(at), depth);
  } else if (type == ZrfTypes::DYNAMIC) {
    // Only the library's reads are guarded: the walk's own limit must end it.
    ::core::Dynamic value;
    bool isFloat = false;
    try {
      isFloat = &store_.readTypecode(at) == ZrfTypes::FLOAT;
      if (!isFloat) value = zrf::io::ZrfDynamicHelper::readDynamic(store_, at);
    } catch (const zrf::ZrfError& e) {
      count();
      return refused(e.text());
    }
    // A float keeps its stored bits: widening may change a NaN's.
    if (isFloat) return walkSlot(ZrfTypes::FLOAT, at + 4, depth);
    return walkValue(value, depth);
  } else if (auto* record = dynamic_cast<const zrf::core::ComposedType*>(type)) {
    return walkRecord(*record, at, depth, false);
  }
  return n;
}

ZrfNode ZrfWalker::walkRecord(const zrf::core::ComposedType& type, int64_t address, int depth,
                              bool addressed) {
  count();
  // Comes before the key is entered in seen_, so a record cut off here can still be shown in full
  // when it is met again at a lesser depth.
  if (depth > maxDepth_) return tooDeep(&type, address, false);
  ZrfNode n;
  n.type = &type;
  n.address = static_cast<int32_t>(address);
  // The type belongs to the key because records of different types can start at one address, as an
  // owner and its inline first field do.
  std::pair<int64_t, const void*> key{address, &type};
  // An inline record is part of its owner, so it is neither looked up nor entered and is shown in
  // place even if its address was met before.
  if (addressed) {
    bool met = expandShared_ ? std::find(ancestors_.begin(), ancestors_.end(), key) != ancestors_.end()
                             : !seen_.insert(key).second;
    if (met) {
      n.kind = ZrfNode::Kind::BackReference;
      return n;
    }
  }
  n.kind = ZrfNode::Kind::Record;
  if (addressed) ancestors_.push_back(key);
  std::vector<const zrf::core::ComposedType*> chain;
  // Collects the type first and its parents after it; the loop below reads this backwards to put
  // parents first. The cap of 64 ends the climb should the parent links run in a circle.
  for (const zrf::core::ComposedType* t = &type; t && chain.size() < 64; t = t->getParent())
    chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const zrf::core::ZrfField* f : (*it)->getFields())
      if (f->getType())
        n.fields.push_back(
            {f->getName(), f->getType(), walkSlot(f->getType(), address + f->getAddress(), depth + 1)});
  if (addressed) ancestors_.pop_back();
  return n;
}

ZrfNode ZrfWalker::walkList(int32_t address, int depth) {
  count();
  ZrfNode n;
  n.kind = ZrfNode::Kind::List;
  n.address = address;
  if (address == 0) return n;
  auto cursor = ::core::make<zrf::io::ZrfListBase>(store_, nullptr);
  try {
    cursor->setAddress(address);
  } catch (const zrf::ZrfError& e) {
    // Past the depth cap an unreadable head counts as too deep, not as unreadable, and leaves the
    // element type null.
    if (depth > maxDepth_) return tooDeep(nullptr, address, true);
    return refused(e.text());
  }
  if (depth > maxDepth_) return tooDeep(cursor->getType(), address, true);
  std::pair<int64_t, const void*> key{address, nullptr};
  bool met = expandShared_ ? std::find(ancestors_.begin(), ancestors_.end(), key) != ancestors_.end()
                           : !seen_.insert(key).second;
  if (met) {
    n.kind = ZrfNode::Kind::BackReference;
    return n;
  }
  // Set only now, so a list's back-reference has a null type where a record's names its type.
  n.type = cursor->getType();
  ancestors_.push_back(key);
  for (int32_t k = 0; k < cursor->length(); ++k) {
    // Items start 8 bytes past the list's address: with elements of 4 bytes, item 3 of a list at
    // 100 is at 100 + 8 + 12 = 120. The 64-bit sum keeps large addresses from wrapping.
    int64_t at = static_cast<int64_t>(address) + 8 + static_cast<int64_t>(k) * cursor->getElementSize();
    if (n.type == ZrfTypes::LIST)
      n.items.push_back(walkList(store_.readInt(at), depth + 1));
    else if (auto* record = dynamic_cast<const zrf::core::ComposedType*>(n.type))
      n.items.push_back(walkRecord(*record, at, depth + 1, true));
    else
      n.items.push_back(walkSlot(n.type, at, depth + 1));
  }
  ancestors_.pop_back();
  return n;
}

}  // namespace zrfdump
