// sfxgen: renders one sound description and encodes it as Ogg Vorbis.
//   sfxgen <sound.json> <out-dir>
// Writes game/assets/sfx/sound-<id>.ogg (effects) or game/assets/music/sound-<id>.ogg
// (music) and meta/sound-<id>.json with the described length and whether it is loopable.

#include "OggEncoder.h"
#include "SoundDescription.h"
#include "contentkit/ContentError.h"
#include "contentkit/OutputFolder.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

using namespace tools::content;

int main(int argc, char** argv) {
  try {
    if (argc != 3) {
      std::cerr << "usage: sfxgen <sound.json> <out-dir>\n";
      return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw ContentError(argv[1], "", "cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    SoundDescription sound = SoundDescription::parse(argv[1], text.str());
    OutputFolder out(argv[2]);
    std::string id = std::to_string(sound.id());
    out.writeBytes(
        std::string("game/assets/") + (sound.isMusic() ? "music" : "sfx") + "/sound-" + id + ".ogg",
        OggEncoder::encode(sound.render(), SoundDescription::kSampleRate, sound.id()));
    nlohmann::ordered_json meta = {{"id", sound.id()},
                                   {"music", sound.isMusic()},
                                   {"loopable", sound.loops()},
                                   {"duration", sound.duration()}};
    out.writeText("meta/sound-" + id + ".json", meta.dump(1) + "\n");
    out.commit();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
