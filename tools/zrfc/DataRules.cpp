/*
 * Checks one record's JSON against rules that tie several values together or limit their range,
 * picked by the record's type name; a type without a branch passes. The rules read the record
 * without changing it, append what they find to the shared Diagnostics and carry on after a fault.
 * A value of the wrong kind is mostly passed over, while a missing layer or flag list counts as a
 * fault. Nested records are not checked in turn, so each needs its own call to check.
 */
#include "DataRules.h"

#include <algorithm>
#include <map>
#include <vector>

namespace zrfc {

namespace {

using nlohmann::json;

bool isInt(const json& j) {
  // The library counts unsigned numbers as integers too, but 3.0 is a float to it, so the integer
  // rules below pass over it.
  return j.is_number_integer();
}
int64_t intOf(const json& j) {
  return j.is_number_unsigned() ? static_cast<int64_t>(j.get<uint64_t>()) : j.get<int64_t>();
}

// Null when the member is absent. The pointer leads into record and is good only as long as record
// is neither changed nor destroyed.
const json* member(const json& record, const char* name) {
  auto it = record.find(name);
  return it == record.end() ? nullptr : &*it;
}

// Gives "" for a non-object or a "$type" that is no string; that equals none of the names compared
// against, so such an element is not counted.
std::string typeOf(const json& element) {
  if (!element.is_object()) return "";
  auto it = element.find("$type");
  return it != element.end() && it->is_string() ? it->get<std::string>() : "";
}

void uniqueIds(const std::string& source, const json& record, const char* list, const char* elementType,
               const std::string& path, Diagnostics& d) {
  const json* items = member(record, list);
  if (!items || !items->is_array()) return;
  // Maps each id to the index that used it first. With ids 4, 7, 4 the third emplace fails and
  // keeps index 0, so the fault is placed at [2] and names [0] as the earlier user.
  std::map<int64_t, size_t> seen;
  for (size_t i = 0; i < items->size(); ++i) {
    const json& e = (*items)[i];
    if (!e.is_object() || !e.contains("id") || !isInt(e["id"])) continue;
    int64_t id = intOf(e["id"]);
    std::string at = path + "." + list + "[" + std::to_string(i) + "].id";
    std::string where = std::string(elementType) + ".id";
    // Tested before the map, so several -1 entries each get this message and none is reported as a
    // repeat.
    if (id == -1)
      d.fault(source, at, where, "-1 is the id of a region not yet registered; give every one its own id");
    else if (!seen.emplace(id, i).second)
      d.fault(
          source, at, where,
          "id " + std::to_string(id) + " is already used by " + list + "[" + std::to_string(seen[id]) + "]");
  }
}

void eventSnippet(const std::string& source, const std::string& type, const json& record,
                  const std::string& path, Diagnostics& d) {
  const json* event = member(record, "eventSnippetID");
  const json* snippets = member(record, "snippets");
  // A negative event id skips the check, so a snippet with the same negative id is no clash.
  if (!event || !isInt(*event) || intOf(*event) < 0 || !snippets || !snippets->is_array()) return;
  for (size_t i = 0; i < snippets->size(); ++i) {
    const json& s = (*snippets)[i];
    if (s.is_object() && s.contains("id") && isInt(s["id"]) && intOf(s["id"]) == intOf(*event))
      d.fault(source, path + ".eventSnippetID", type + ".eventSnippetID",
              "behaviour " + std::to_string(intOf(*event)) + " is also snippets[" + std::to_string(i) +
                  "]; the event behaviour would replace its values");
  }
}

// A list the source leaves out is written as the empty list and reads back as
// one: the rules on a list's items see it as empty, not as nothing to check.
const json& listOrEmpty(const json& record, const char* name) {
  // Static because a reference to it is returned and has to outlive the call.
  static const json kNoItems = json::array();
  const json* items = member(record, name);
  return items && items->is_array() ? *items : kNoItems;
}

// The layer rules apply when "layers" is missing or an array; the region and event rules run in
// either case. A missing list therefore faults for having no background.
void scene(const std::string& source, const json& record, const std::string& path, Diagnostics& d) {
  // A "layers" that is no array is refused by the writer already.
  if (const json* given = member(record, "layers"); !given || given->is_array()) {
    const json& layers = listOrEmpty(record, "layers");
    int backgrounds = 0;
    std::vector<int64_t> orders;
    bool ordersKnown = true;
    for (const json& e : layers) {
      std::string t = typeOf(e);
      if (t == "ZrfColorBackground" || t == "ZrfGradientBackground") {
        ++backgrounds;
      } else if (t == "ZrfInteractiveLayer" || t == "ZrfImageBackground") {
        // One layer without an integer order switches the sequence rule off for the whole scene,
        // as the remaining numbers could show a gap that is not really there.
        if (e.contains("order") && isInt(e["order"]))
          orders.push_back(intOf(e["order"]));
        else
          ordersKnown = false;
      }
    }
    if (backgrounds != 1)
      d.fault(source, path + ".layers", "ZrfScene.layers",
              "must hold exactly one ZrfColorBackground or ZrfGradientBackground, found " +
                  std::to_string(backgrounds));
    // Sorted, valid orders equal their own index: 2, 0, 1 becomes 0, 1, 2 and passes, while 0, 2,
    // 2 fails at index 1. The unsorted copy is kept so that the message lists the orders as the
    // source has them. With no orders the loop does not run and the rule holds.
    std::vector<int64_t> sorted = orders;
    std::sort(sorted.begin(), sorted.end());
    bool sequence = true;
    for (size_t i = 0; i < sorted.size(); ++i) sequence = sequence && sorted[i] == static_cast<int64_t>(i);
    if (ordersKnown && !sequence) {
      std::string list;
      for (size_t i = 0; i < orders.size(); ++i) list += (i ? ", " : "") + std::to_string(orders[i]);
      d.fault(source, path + ".layers", "ZrfLayer.order",
              "layer orders must run from 0 to " + std::to_string(static_cast<int64_t>(orders.size()) - 1) +
                  " without gap or repeat, found " + list);
    }
  }
  uniqueIds(source, record, "regions", "ZrfRegion", path, d);
  uniqueIds(source, record, "terrainRegions", "ZrfTerrainRegion", path, d);
  eventSnippet(source, "ZrfScene", record, path, d);
}

// Speaks up only for an integer of 0 or less; an absent or non-integer field passes here.
void positive(const std::string& source, const std::string& type, const json& record, const char* field,
              const std::string& path, Diagnostics& d) {
  const json* v = member(record, field);
  if (v && isInt(*v) && intOf(*v) <= 0)
    d.fault(source, path + "." + field, type + "." + field,
            "must be above 0, got " + std::to_string(intOf(*v)));
}

void autotile(const std::string& source, const json& record, const std::string& path, Diagnostics& d) {
  const json* flags = member(record, "flags");
  if (!flags || !flags->is_array()) {
    d.fault(source, path + ".flags", "ZrfAutotileFormat.flags", "must have 256 entries, got none");
    return;
  }
  // A wrong length does not end the check, so bad entries are reported in the same run.
  if (flags->size() != 256)
    d.fault(source, path + ".flags", "ZrfAutotileFormat.flags",
            "must have 256 entries, got " + std::to_string(flags->size()));
  const json* corners = member(record, "corners");
  // Each flag is an index into corners. With 47 corners 46 is the last valid flag and 47 is
  // refused; without a corners array the count is 0 and every integer flag is refused.
  int64_t count = corners && corners->is_array() ? static_cast<int64_t>(corners->size()) : 0;
  for (size_t i = 0; i < flags->size(); ++i) {
    const json& f = (*flags)[i];
    if (isInt(f) && (intOf(f) < 0 || intOf(f) >= count))
      d.fault(
          source, path + ".flags[" + std::to_string(i) + "]", "ZrfAutotileFormat.flags",
          std::to_string(intOf(f)) + " names no entry of corners (" + std::to_string(count) + " entries)");
  }
}

}  // namespace

void DataRules::check(const std::string& source, const std::string& type, const json& record,
                      const std::string& path, Diagnostics& d) {
  if (!record.is_object()) return;
  if (type == "ZrfScene") {
    scene(source, record, path, d);
  } else if (type == "ZrfActorType") {
    eventSnippet(source, type, record, path, d);
  } else if (type == "ZrfAnimation") {
    positive(source, type, record, "across", path, d);
    positive(source, type, record, "down", path, d);
  } else if (type == "ZrfTile") {
    // 32767 is the largest value of a signed 16-bit number.
    const json* id = member(record, "id");
    if (id && isInt(*id) && (intOf(*id) < 0 || intOf(*id) > 32767))
      d.fault(source, path + ".id", "ZrfTile.id",
              "must lie in 0 to 32767 (16 bits in the tile file), got " + std::to_string(intOf(*id)));
  } else if (type == "ZrfAutotileFormat") {
    autotile(source, record, path, d);
  } else if (type == "ZrfSlidingJoint") {
    const json* x = member(record, "x");
    const json* y = member(record, "y");
    // Compared as doubles, so 0, 0.0 and -0.0 all count as zero. Both must be given as numbers,
    // and one nonzero part is enough for a direction.
    if (x && y && x->is_number() && y->is_number() && x->get<double>() == 0 && y->get<double>() == 0)
      d.fault(source, path + ".x", "ZrfSlidingJoint.x", "the sliding axis (0, 0) has no direction");
  }
}

}  // namespace zrfc
