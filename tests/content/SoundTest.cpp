/*
 * Takes sounds from their JSON description to samples and on to Ogg Vorbis. SoundDescription
 * parses and renders, OggEncoder packs the samples, and the decode helper reads them back through
 * vorbisfile so that length, rate and level can be compared. Rendering and encoding must each give
 * identical results when repeated. Bad descriptions are checked against the full text of their
 * error.
 */
#include "contentkit/ContentError.h"
#include "sfxgen/OggEncoder.h"
#include "sfxgen/SoundDescription.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>

using namespace tools::content;

namespace {

// The zeros stay in place when the stream cannot be opened, so the rate check then fails.
struct Decoded {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;
};

// Read position over bytes owned by the caller, which must outlive the decoding.
struct Memory {
    const std::vector<unsigned char>* bytes;
    std::size_t pos = 0;
};

Decoded decode(const std::vector<unsigned char>& bytes) {
    Memory m{&bytes};
    // Only the read callback is set. Without a seek callback vorbisfile treats the source as a
    // plain stream read from front to back, and without a close callback it leaves the memory
    // alone.
    ov_callbacks cb{};
    cb.read_func = [](void* out, size_t size, size_t count, void* src) -> size_t {
        auto* mm = static_cast<Memory*>(src);
        // Clamped to what is left, so at the end 0 bytes are copied and the 0 returned tells
        // vorbisfile that the data is over. Like fread, the result counts items, not bytes.
        size_t n = std::min(size * count, mm->bytes->size() - mm->pos);
        std::memcpy(out, mm->bytes->data() + mm->pos, n);
        mm->pos += n;
        return size ? n / size : 0;
    };
    OggVorbis_File file;
    Decoded d;
    if (ov_open_callbacks(&m, &file, nullptr, 0, cb) != 0) return d;
    vorbis_info* info = ov_info(&file, -1);
    d.rate = info->rate;
    d.channels = info->channels;
    int section = 0;
    while (true) {
        float** pcm = nullptr;
        // pcm points into vorbisfile's own buffers, which the next call may reuse, so the samples
        // are copied at once. A call may return fewer than the 4096 asked for, and only the first
        // channel is kept.
        long n = ov_read_float(&file, &pcm, 4096, &section);
        // 0 is the end of the stream and a negative value an error. Both end the loop, so a
        // damaged stream shows up as a wrong sample count.
        if (n <= 0) break;
        d.samples.insert(d.samples.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&file);
    return d;
}

// The parts last 0.15 + 0.05 + 0.2 = 0.4 seconds. They cover a frequency sweep, seeded noise and a
// part at volume 0.
const char* kYip = R"({"id": 61, "kind": "effect", "loopable": true, "parts": [
  {"wave": "square", "from": 600, "to": 900, "duration": 0.15, "volume": 0.6, "release": 0.05},
  {"wave": "noise", "from": 800, "duration": 0.05, "volume": 0.4, "seed": 3},
  {"wave": "sine", "from": 100, "duration": 0.2, "volume": 0.0}]})";

}  // namespace

TEST(SoundDescription, EffectLastsItsPartsAndStartsAndEndsAtSilence) {
    SoundDescription s = SoundDescription::parse("sounds/61.json", kYip);
    EXPECT_TRUE(s.loops());
    EXPECT_NEAR(s.duration(), 0.4, 1e-12);
    auto samples = s.render();
    // 0.4 s * 22050 samples per second = 8820.
    EXPECT_EQ(samples.size(), 8820u);
    EXPECT_NEAR(samples.front(), 0.0f, 1e-6);
    EXPECT_NEAR(samples.back(), 0.0f, 0.02);
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::abs(v));
    // The upper bound keeps headroom below full scale, and the lower one makes sure that the
    // effect is not near silence.
    EXPECT_LE(peak, 0.9f + 1e-6f);
    EXPECT_GT(peak, 0.3f);
    EXPECT_EQ(s.render(), samples) << "seeded noise renders the same every time";
}

// At tempo 120 a beat lasts 0.5 s, so 2 bars of 4 beats make 4 s. The first pattern has 1 + 1 + 2
// = 4 beats and is played twice, while "A2/8" fills the tune in one go. No loopable key is given,
// yet the music loops.
TEST(SoundDescription, MusicFillsWholeBeatsWithRepeatingPatterns) {
    SoundDescription s = SoundDescription::parse("m.json", R"({"id": 57, "kind": "music", "tempo": 120, "bars": 2, "voices": [
        {"wave": "triangle", "notes": "A4/1 -/1 C#5/2"}, {"wave": "square", "volume": 0.2, "notes": "A2/8"}]})");
    EXPECT_TRUE(s.isMusic());
    EXPECT_TRUE(s.loops());
    EXPECT_NEAR(s.duration(), 4.0, 1e-12);
    auto samples = s.render();
    EXPECT_EQ(samples.size(), 4u * 22050u);
    EXPECT_NEAR(samples.front(), 0.0f, 1e-6);
    EXPECT_NEAR(samples.back(), 0.0f, 0.02);
}

// Each message consists of the file name, the JSON pointer of the offending value and the reason.
// In the "A4/3" case one bar has 4 beats, which a 3-beat pattern cannot fill evenly. The last text
// breaks off after 16 characters, so the parser reports byte 17.
TEST(SoundDescription, RefusesBadDescriptionsNamingThePointer) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"id": 1, "kind": "effect", "parts": [{"wave": "square", "from": 0, "duration": 0.1}]})",
         "s.json: /parts/0/from: frequencies must be above 0"},
        {R"({"id": 1, "kind": "effect", "parts": [{"wave": "square", "from": 300, "duration": -1}]})",
         "s.json: /parts/0/duration: the duration must be above 0"},
        {R"({"id": 1, "kind": "effect", "parts": [{"wave": "bell", "from": 300, "duration": 1}]})",
         "s.json: /parts/0/wave: unknown wave \"bell\""},
        {R"({"id": 1, "kind": "effect", "parts": [{"wave": "sine", "form": 300, "duration": 1}]})",
         "s.json: /parts/0/form: unknown key \"form\""},
        {R"({"id": 1, "kind": "effect", "parts": []})", "s.json: /parts: expected a list of at least one part"},
        {R"({"id": 1, "kind": "music", "tempo": 120, "bars": 1, "voices": [{"wave": "sine", "notes": "H4/1"}]})",
         "s.json: /voices/0/notes: bad note \"H4\""},
        {R"({"id": 1, "kind": "music", "tempo": 120, "bars": 1, "voices": [{"wave": "sine", "notes": "A4/3"}]})",
         "s.json: /voices/0/notes: the pattern's beats do not divide the tune's 4.000000"},
        {R"({"id": 1, "kind": "noise"})", "s.json: /kind: expected \"effect\" or \"music\""},
        {R"({"id": 1, "kind")", "s.json: byte 17: malformed JSON"},
    };
    for (const auto& c : cases) {
        // Stays empty when parse accepts the text, so a missing error shows up as a mismatch.
        std::string what;
        try {
            SoundDescription::parse("s.json", c.text);
        } catch (const ContentError& e) {
            what = e.what();
        }
        EXPECT_EQ(what, c.error) << c.text;
    }
}

TEST(OggEncoder, DecodesToTheSameLengthMonoAt22050AndIsDeterministic) {
    SoundDescription s = SoundDescription::parse("sounds/61.json", kYip);
    auto samples = s.render();
    auto ogg = OggEncoder::encode(samples, SoundDescription::kSampleRate, 61);
    EXPECT_EQ(OggEncoder::encode(samples, SoundDescription::kSampleRate, 61), ogg);
    // The stream serial is the sound ID (bytes 14-17 of the first page, little-endian).
    ASSERT_GT(ogg.size(), 18u);
    // The ID 61 fits in the lowest byte, so byte 14 holds it and byte 15 is 0.
    EXPECT_EQ(ogg[14], 61);
    EXPECT_EQ(ogg[15], 0);
    Decoded d = decode(ogg);
    EXPECT_EQ(d.rate, 22050);
    EXPECT_EQ(d.channels, 1);
    // Vorbis codes whole blocks, so the lengths agree only if the stream's end position trims the
    // padding of the last one.
    EXPECT_EQ(d.samples.size(), samples.size());
    float peak = 0;
    for (float v : d.samples) peak = std::max(peak, std::abs(v));
    // The coding is lossy and may overshoot the rendered peak of 0.9 a little, hence the wider
    // limit.
    EXPECT_LE(peak, 0.95f);
}
