/*
 * Reads a JSON sound description and synthesises it into samples. parse turns both forms, the
 * sequence of effect parts and the repeating voice patterns, into one list of parts with start
 * times, so render does not need to know which form it came from. The helpers throw ContentError
 * with the JSON pointer of the bad value, so the first fault ends the parsing. render relies on
 * what parse has enforced, such as frequencies and durations above 0.
 */
#include "SoundDescription.h"

#include "contentkit/ContentError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <sstream>

namespace tools::content {

namespace {

using Json = nlohmann::json;

// Refuses a misspelt key that would otherwise fall back silently to a default. The root object has
// the empty pointer, which is shown as "/" in the first message.
void checkKeys(const std::string& file, const Json& object, const std::string& pointer,
               const std::set<std::string>& known) {
  if (!object.is_object()) throw ContentError(file, pointer.empty() ? "/" : pointer, "expected an object");
  for (const auto& [key, value] : object.items())
    if (!known.count(key)) throw ContentError(file, pointer + "/" + key, "unknown key \"" + key + "\"");
}

// Both limits are allowed values. The fallback of an optional key is returned without a range
// check, and that of a required key is not used because its absence throws.
double number(const std::string& file, const Json& o, const std::string& pointer, const char* key,
              double fallback, bool required, double low, double high) {
  if (!o.contains(key)) {
    if (required) throw ContentError(file, pointer + "/" + key, "missing");
    return fallback;
  }
  if (!o[key].is_number()) throw ContentError(file, pointer + "/" + key, "expected a number");
  double v = o[key].get<double>();
  if (!(v >= low && v <= high)) {
    std::ostringstream why;
    why << "must lie in " << low << " to " << high;
    throw ContentError(file, pointer + "/" + key, why.str());
  }
  return v;
}

SoundDescription::Wave waveOf(const std::string& file, const Json& o, const std::string& pointer) {
  static const std::pair<const char*, SoundDescription::Wave> names[] = {
      {"square", SoundDescription::Wave::Square},
      {"triangle", SoundDescription::Wave::Triangle},
      {"saw", SoundDescription::Wave::Saw},
      {"sine", SoundDescription::Wave::Sine},
      {"noise", SoundDescription::Wave::Noise}};
  if (!o.contains("wave") || !o["wave"].is_string())
    throw ContentError(file, pointer + "/wave", "expected a wave name");
  for (const auto& [name, wave] : names)
    if (o["wave"] == name) return wave;
  throw ContentError(file, pointer + "/wave", "unknown wave \"" + o["wave"].get<std::string>() + "\"");
}

// Frequency of a note name such as "A4", "C#5" or "Eb3"; A4 = 440 Hz.
double noteFrequency(const std::string& file, const std::string& pointer, const std::string& note) {
  // Semitones above C, listed from A because the note letter indexes the table. Octave numbers
  // change at C, so A is 9 and B is 11.
  static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
    throw ContentError(file, pointer, "bad note \"" + note + "\"");
  int semitone = semis[note[0] - 'A'];
  std::size_t k = 1;
  if (note[k] == '#')
    ++semitone, ++k;
  else if (note[k] == 'b')
    --semitone, ++k;
  // Exactly one octave digit has to be left after the accidental, which refuses both "C#" and
  // "C10".
  if (k + 1 != note.size() || note[k] < '0' || note[k] > '8')
    throw ContentError(file, pointer, "bad note \"" + note + "\"");
  int octave = note[k] - '0';
  // MIDI numbers put C4 at 60 and A4 at 69. Eb3 gives 12 * 4 + 3 = 51, which is 18 semitones below
  // A4, or about 155.6 Hz.
  int midi = 12 * (octave + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace

SoundDescription SoundDescription::parse(const std::string& file, const std::string& text) {
  Json d;
  try {
    d = Json::parse(text);
  } catch (const Json::parse_error& e) {
    throw ContentError(file, "byte " + std::to_string(e.byte), "malformed JSON");
  }
  if (!d.is_object()) throw ContentError(file, "/", "expected an object");
  SoundDescription s;
  if (!d.contains("id") || !d["id"].is_number_integer())
    throw ContentError(file, "/id", "expected a sound ID");
  s.id_ = d["id"].get<int>();
  if (!d.contains("kind") || !(d["kind"] == "effect" || d["kind"] == "music"))
    throw ContentError(file, "/kind", "expected \"effect\" or \"music\"");
  s.music_ = d["kind"] == "music";
  if (d.contains("loopable") && !d["loopable"].is_boolean())
    throw ContentError(file, "/loopable", "expected true or false");
  // Without the key, music loops and an effect does not.
  s.loop_ = d.value("loopable", s.music_);

  // Reads the settings that effect parts and music voices share. For a voice, frequency and
  // duration keep their defaults here, as the note layout below sets them on a copy for each note.
  auto readPart = [&](const Json& p, const std::string& ptr, bool noteVoice) {
    Part part;
    part.wave = waveOf(file, p, ptr);
    part.volume = number(file, p, ptr, "volume", 0.5, false, 0.0, 1.0);
    part.attack = number(file, p, ptr, "attack", 0.005, false, 0.0, 10.0);
    part.release = number(file, p, ptr, "release", noteVoice ? 0.03 : 0.02, false, 0.0, 10.0);
    part.duty = number(file, p, ptr, "duty", 0.5, false, 0.01, 0.99);
    part.seed = static_cast<std::uint32_t>(number(file, p, ptr, "seed", 1, false, 1, 1e9));
    if (!noteVoice) {
      // The wide limits let zero and negative values through to the checks below, which give a
      // clearer reason. Without "to" the part holds one steady frequency.
      part.from = number(file, p, ptr, "from", 0, true, -1e9, 1e9);
      part.to = number(file, p, ptr, "to", part.from, false, -1e9, 1e9);
      part.duration = number(file, p, ptr, "duration", 0, true, -1e9, 1e9);
      if (part.from <= 0 || part.to <= 0)
        throw ContentError(file, ptr + "/from", "frequencies must be above 0");
      if (part.duration <= 0) throw ContentError(file, ptr + "/duration", "the duration must be above 0");
    }
    return part;
  };

  if (!s.music_) {
    checkKeys(file, d, "", {"id", "kind", "loopable", "parts"});
    if (!d.contains("parts") || !d["parts"].is_array() || d["parts"].empty())
      throw ContentError(file, "/parts", "expected a list of at least one part");
    double t = 0;
    for (std::size_t k = 0; k < d["parts"].size(); ++k) {
      std::string ptr = "/parts/" + std::to_string(k);
      checkKeys(file, d["parts"][k], ptr,
                {"wave", "from", "to", "duration", "volume", "attack", "release", "duty", "seed"});
      Part part = readPart(d["parts"][k], ptr, false);
      // Parts follow one another without a gap: with durations of 0.1 and 0.2 s the second starts
      // at 0.1, and the sum, 0.3 s, becomes the length of the sound.
      s.placed_.push_back({t, part});
      t += part.duration;
    }
    s.duration_ = t;
  } else {
    checkKeys(file, d, "", {"id", "kind", "loopable", "tempo", "beatsPerBar", "bars", "voices"});
    double tempo = number(file, d, "", "tempo", 120, true, 20, 400);
    int perBar = static_cast<int>(number(file, d, "", "beatsPerBar", 4, false, 1, 16));
    int bars = static_cast<int>(number(file, d, "", "bars", 0, true, 1, 1000));
    // At tempo 120 a beat lasts 0.5 s, so 14 bars of 4 beats make 56 beats, or 28 s.
    double beat = 60.0 / tempo;
    double totalBeats = static_cast<double>(bars) * perBar;
    s.duration_ = totalBeats * beat;
    if (!d.contains("voices") || !d["voices"].is_array() || d["voices"].empty())
      throw ContentError(file, "/voices", "expected a list of at least one voice");
    for (std::size_t v = 0; v < d["voices"].size(); ++v) {
      std::string ptr = "/voices/" + std::to_string(v);
      const Json& voice = d["voices"][v];
      checkKeys(file, voice, ptr,
                {"wave", "volume", "attack", "release", "duty", "seed", "notes", "octaveShift"});
      Part base = readPart(voice, ptr, true);
      if (!voice.contains("notes") || !voice["notes"].is_string())
        throw ContentError(file, ptr + "/notes", "expected note text");
      std::istringstream words(voice["notes"].get<std::string>());
      std::vector<std::pair<std::string, double>> pattern;
      std::string w;
      double patternBeats = 0;
      while (words >> w) {
        auto slash = w.find('/');
        double len = 1;
        std::string name = w.substr(0, slash);
        if (slash != std::string::npos) {
          try {
            len = std::stod(w.substr(slash + 1));
          } catch (const std::exception&) {
            throw ContentError(file, ptr + "/notes", "bad length in \"" + w + "\"");
          }
        }
        if (len <= 0)
          throw ContentError(file, ptr + "/notes", "a note lasts more than 0 beats: \"" + w + "\"");
        // Called only for its check: a bad name throws before the layout starts, and the frequency
        // is computed again there.
        if (name != "-") noteFrequency(file, ptr + "/notes", name);
        pattern.push_back({name, len});
        patternBeats += len;
      }
      if (pattern.empty()) throw ContentError(file, ptr + "/notes", "no notes");
      // A pattern has to fill the tune in whole passes: 4 beats fit into 56 exactly 14 times,
      // while 6 beats leave a remainder of 2 and are refused.
      if (std::fmod(totalBeats, patternBeats) > 1e-9)
        throw ContentError(file, ptr + "/notes",
                           "the pattern's beats do not divide the tune's " + std::to_string(totalBeats));
      // The tolerance keeps rounding in the summed beats from starting one more pass at the very
      // end.
      for (double at = 0; at + 1e-9 < totalBeats; at += patternBeats) {
        double pos = at;
        for (const auto& [name, len] : pattern) {
          if (name != "-") {
            Part note = base;
            note.from = note.to = noteFrequency(file, ptr + "/notes", name);
            note.duration = len * beat;
            s.placed_.push_back({pos * beat, note});
          }
          // A rest places no part but still moves the position on.
          pos += len;
        }
      }
    }
  }
  return s;
}

std::vector<float> SoundDescription::render() const {
  auto total = static_cast<std::size_t>(std::lround(duration_ * kSampleRate));
  std::vector<double> mix(total, 0.0);
  for (const auto& [start, part] : placed_) {
    auto first = static_cast<std::size_t>(std::lround(start * kSampleRate));
    auto count = static_cast<std::size_t>(std::lround(part.duration * kSampleRate));
    double phase = 0;
    std::uint32_t noise = part.seed * 2654435761u + 12345u;
    double held = 0;
    // Capping both ramps at half the duration keeps them from overlapping: a part of 0.01 s with a
    // release of 0.02 s fades over its last 0.005 s.
    double attack = std::min(part.attack, part.duration / 2),
           release = std::min(part.release, part.duration / 2);
    // Start, length and total are rounded separately, so a part can reach a sample past the end of
    // the mix; the second condition cuts it there.
    for (std::size_t i = 0; i < count && first + i < total; ++i) {
      double t = static_cast<double>(i) / kSampleRate;
      // Runs from 0 at the first sample to 1 at the last; a single sample would divide by 0.
      // Halfway from 440 to 880 Hz the glide stands at about 622 Hz.
      double u = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0;
      // Exponential glide from `from` to `to` sounds even across octaves.
      double freq = part.from * std::pow(part.to / part.from, u);
      double previous = phase;
      phase = std::fmod(phase + freq / kSampleRate, 1.0);
      double v = 0;
      switch (part.wave) {
        case Wave::Square:
          v = phase < part.duty ? 1.0 : -1.0;
          break;
        case Wave::Triangle:
          v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
          break;
        case Wave::Saw:
          v = 2 * phase - 1;
          break;
        case Wave::Sine:
          v = std::sin(2 * std::numbers::pi * phase);
          break;
        case Wave::Noise:
          // A new random level every cycle of the frequency: pitched noise.
          if (phase < previous || i == 0) {
            noise = noise * 1664525u + 1013904223u;
            held = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2 - 1;
          }
          v = held;
          break;
      }
      double remaining = part.duration - t;
      double env = 1.0;
      if (attack > 0 && t < attack) env = t / attack;
      // Taking off one sample period brings the last sample down to about 0 instead of one step
      // above it.
      if (release > 0 && remaining < release)
        env = std::min(env, std::max(0.0, remaining - 1.0 / kSampleRate) / release);
      mix[first + i] += v * env * part.volume;
    }
  }
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  // Scales down only: a peak of 1.2 gets a gain of 0.75, while a mix that peaks at 0.5 keeps its
  // level.
  double gain = peak > 0.9 ? 0.9 / peak : 1.0;
  std::vector<float> out(total);
  for (std::size_t i = 0; i < total; ++i) out[i] = static_cast<float>(mix[i] * gain);
  return out;
}

}  // namespace tools::content
