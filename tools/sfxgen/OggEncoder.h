#pragma once
// Encodes mono samples as an Ogg Vorbis stream in memory. The stream serial
// is given by the caller (the sound ID), so the same samples always give the
// same bytes.

#include <cstdint>
#include <vector>

namespace tools::content {

class OggEncoder {
 public:
  static std::vector<unsigned char> encode(const std::vector<float>& samples, int sampleRate, int serial,
                                           float quality = 0.5f);
};

}  // namespace tools::content
