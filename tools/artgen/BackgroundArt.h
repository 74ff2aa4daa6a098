#pragma once
// A dune background drawn from a short JSON description: optional stars and
// sun over a transparent sky, then ridges from back to front, each filled from
// its crest line down to the bottom in one palette colour, with an optional
// one-pixel crest highlight. Ridges are summed sine waves whose periods divide
// the width, so the image repeats seamlessly.
//
//   {"id": 300, "width": 480, "height": 200,
//    "stars": {"colour": "light", "count": 30, "seed": 7, "top": 0, "bottom": 90},
//    "sun": {"colour": "sun", "x": 360, "y": 110, "radius": 18},
//    "ridges": [{"colour": "sand3", "crest": "sand2", "base": 140,
//                "waves": [{"amplitude": 12, "period": 240, "phase": 0.3}]}]}

#include "contentkit/Image.h"

#include <string>

namespace tools::content {

class Palette;

class BackgroundArt {
 public:
  // Throws ContentError naming the file and JSON pointer of a bad value.
  static BackgroundArt parse(const std::string& file, const std::string& text, const Palette& palette);

  int id() const { return id_; }
  const Image& image() const { return image_; }

 private:
  int id_ = -1;
  Image image_;
};

}  // namespace tools::content
