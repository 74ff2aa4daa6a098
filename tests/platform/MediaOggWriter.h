#pragma once
// Test helper: encodes generated audio into Ogg Vorbis bytes, so the sound
// tests need no binary fixtures. The encoder library is loaded at run time
// (it is installed beside the decoder, but only the tests need it).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace media_test {

// gen(frame, out) fills out[0..channels) for one frame, values in -1..1.
std::vector<uint8_t> encodeOgg(int rate, int channels, int64_t frames,
                               const std::function<void(int64_t frame, float* out)>& gen, float quality = 0.4f);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace media_test
