#pragma once
// A mask made from a bitmap. Its tests prepare their scratch values and
// never report an overlap; nothing makes one except by name. Holds its bitmap.

#include <cstdint>

#include "core/Dynamic.h"
#include "models/collision/Hitbox.h"

namespace platform::display {
class BitmapData;
}

namespace com::tessary::models::collision {

class Pixelmask : public Hitbox {
  DD_OBJECT(Pixelmask)

 public:
  // Throws "Invalid Pixelmask source image." unless source is a bitmap.
  explicit Pixelmask(const core::Dynamic& source, int32_t x = 0, int32_t y = 0);
  ~Pixelmask() override;

  int32_t threshold = 1;

  platform::display::BitmapData* get_data() const { return _data.get(); }
  platform::display::BitmapData* set_data(platform::display::BitmapData* data);

  bool collideMask(Mask& other) override;
  bool collideHitbox(Hitbox& other) override;
  bool collidePixelmask(Pixelmask& other);

 private:
  // Writes this mask's corner into the shared scratch point.
  void markCorner() const;

  core::Ref<platform::display::BitmapData> _data;
};

}  // namespace com::tessary::models::collision
