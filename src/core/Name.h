#pragma once
// A member name with its hash computed once. Hot paths of by-name access keep a
// Name next to the call site so that lookup neither copies nor rehashes, and
// the Name remembers the last class it was looked up in and what it found
// there, so a call site that keeps seeing one class skips the table:
//
//   static core::Name kX{"x"};
//   core::getField(actor, kX);
//
// A Name refers to its text; the text must outlive it (literals do).

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

constexpr uint64_t hashName(std::string_view s) noexcept {
  uint64_t h = 1469598103934665603ull;  // 64-bit FNV-1a
  for (char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

class Class;

struct Name {
  std::string_view text;
  uint64_t hash;
  // Lookup cache, owned by Class::findMember.
  mutable const Class* cachedClass = nullptr;
  mutable const void* cachedMember = nullptr;
  mutable uint32_t cachedGeneration = 0;
  mutable bool cachedPropertyAccess = false;

  constexpr Name(std::string_view s) noexcept : text(s), hash(hashName(s)) {}
  constexpr Name(const char* s) noexcept : Name(std::string_view(s)) {}
  Name(const std::string& s) noexcept : Name(std::string_view(s)) {}

  constexpr bool operator==(const Name& o) const noexcept { return hash == o.hash && text == o.text; }
  std::string str() const { return std::string(text); }
};

}  // namespace core
