#pragma once
// A sound described in a few lines of JSON, rendered to mono samples at 22050 Hz.
// Effects are a sequence of parts; music is a small tracker form: a tempo,
// a bar count and voices whose note patterns repeat to fill the bars.
//
//   {"id": 56, "kind": "effect", "parts": [
//      {"wave": "square", "from": 440, "to": 880, "duration": 0.12, "volume": 0.5,
//       "attack": 0.005, "release": 0.04, "duty": 0.25}]}
//   {"id": 57, "kind": "music", "tempo": 120, "beatsPerBar": 4, "bars": 14, "voices": [
//      {"wave": "triangle", "volume": 0.3, "notes": "C4/1 E4/1 G4/2 -/1"}]}
//
// Waves: square, triangle, saw, sine, noise (seeded). Note names C..B with
// optional "#" or "b" and an octave; "-" rests; "/n" is the length in beats.

#include <cstdint>
#include <string>
#include <vector>

namespace tools::content {

class SoundDescription {
 public:
  static constexpr int kSampleRate = 22050;

  enum class Wave { Square, Triangle, Saw, Sine, Noise };
  struct Part {
    Wave wave = Wave::Square;
    double from = 440, to = 440;            // Hz
    double duration = 0.1;                  // s
    double volume = 0.5;                    // 0..1
    double attack = 0.005, release = 0.02;  // s
    double duty = 0.5;
    std::uint32_t seed = 1;
  };

  // Throws ContentError naming the file and the JSON pointer of a bad value.
  static SoundDescription parse(const std::string& file, const std::string& text);

  int id() const { return id_; }
  bool isMusic() const { return music_; }
  // Whether the sound is made to be looped ("loopable"; music always is): it
  // then starts and ends at silence so the seam does not click.
  bool loops() const { return loop_; }
  // Length in seconds that the description asks for.
  double duration() const { return duration_; }
  // Mono samples in −1..1, peak normalised to at most 0.9.
  std::vector<float> render() const;

 private:
  int id_ = -1;
  bool music_ = false;
  bool loop_ = false;
  double duration_ = 0;
  // Every note or part laid out on the time line: start time and the part.
  struct Placed {
    double start;
    Part part;
  };
  std::vector<Placed> placed_;
};

}  // namespace tools::content
