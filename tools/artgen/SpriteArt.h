#pragma once
// A sprite's pixel-art source: one frame size shared by all animations, and
// the animations in ID order (from 0), each with its frames and durations or
// derived as the mirror image of an earlier one. Owns the decoded frames.
//
//   sprite 100
//   frame 14 20
//   animation idleR 400 400        # durations in ms; their count is the frame count
//   <20 rows of 14 palette characters>, one block per frame
//   animation idleL mirror idleR
//
// "across N" after the durations lays the strip out N frames wide; a name
// holding blanks is quoted: animation "Animation 0" 100 100

#include "contentkit/Image.h"

#include <string>
#include <vector>

namespace tools::content {

class Palette;
class TextSource;

class SpriteArt {
 public:
  struct Animation {
    int id;
    std::string name;
    std::vector<int> durations;
    int across;
    std::vector<Image> frames;
    int down() const { return (static_cast<int>(frames.size()) + across - 1) / across; }
  };

  static SpriteArt parse(const TextSource& source, const Palette& palette);

  int id() const { return id_; }
  int frameWidth() const { return frameWidth_; }
  int frameHeight() const { return frameHeight_; }
  const std::vector<Animation>& animations() const { return animations_; }
  const Animation* byName(const std::string& name) const;
  // The animation's strip: across × down frames, scaled by `scale`.
  Image strip(const Animation& animation, int scale) const;
  // What the record side needs: frame size, strip sizes at scale 1, frames and durations.
  std::string describe() const;

 private:
  // Reads one animation whose header words are w (name already unquoted), starting at lines()[i].
  Animation readAnimation(const TextSource& source, const Palette& palette, const std::vector<std::string>& w,
                          std::size_t& i) const;

  int id_ = -1;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  std::vector<Animation> animations_;
};

}  // namespace tools::content
