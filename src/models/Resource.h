#pragma once
// Base of every asset the game data defines (actor types, sprites, sounds,
// fonts, tilesets, backgrounds): an identifier unique across all kinds, a
// name and the atlas it loads and unloads with. Owns nothing but its texts.

#include <cstdint>
#include <string>

#include "core/Object.h"

namespace com::tessary::models {

class Resource : public core::Object {
  DD_OBJECT(Resource)

 public:
  Resource(int32_t ID, std::string name, int32_t atlasID);

  int32_t ID;
  int32_t atlasID;
  std::string name;
  // ID in decimal, ",", name: "12,Hero".
  std::string sID;

  std::string toString() const override { return sID; }
  virtual void loadGraphics() {}
  virtual void unloadGraphics() {}
  // -1 asks for the whole resource; kinds with parts (tiles, animations)
  // take one part's identifier. The base unloads, then loads.
  virtual void reloadGraphics(int32_t subID = -1);

  // Whether the game model holds this resource's atlas and it is active.
  // False while no game model is built.
  bool isAtlasActive() const;
};

}  // namespace com::tessary::models
