#pragma once
// Volume and pan of one playback, a value type. The four channel-mix factors
// are kept for callers that read them back; the mixer uses volume and pan.
// Scripts hold one through a core::ValueRef handle
// ("platform.media.SoundTransform").

#include <algorithm>

namespace core {
class Class;
}

namespace platform::media {

struct SoundTransform {
  static core::Class& staticClass();
  static void registerClass();

  double volume = 1;  // 0..1; above 1 amplifies and may clip
  double pan = 0;     // -1 left .. 1 right
  double leftToLeft = 0, leftToRight = 0, rightToLeft = 0, rightToRight = 0;

  SoundTransform() = default;
  SoundTransform(double volume, double pan) : volume(volume), pan(pan) {}

  double leftGain() const { return volume * std::min(1.0, 1.0 - pan); }
  double rightGain() const { return volume * std::min(1.0, 1.0 + pan); }
};

}  // namespace platform::media
