// The mixer in manual mode: levels, pan, loops, start positions, positions,
// completion timing, stop, many playbacks, streaming and bad input.

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <thread>
#include <vector>

#include "MediaOggWriter.h"
#include "support/AllocationCounter.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/sys/Timer.h"

namespace fs = std::filesystem;
using namespace platform::media;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Storing a pointer in a volatile is a visible effect, so the compiler cannot drop the probe
// allocation below as unused.
void* volatile heapProbeSink;

// Bytes in use on the heap, large (mapped) blocks included.
size_t heapInUse() {
  // uordblks leaves out blocks that were mapped on their own and hblkhd counts those, so either
  // figure alone could miss a large buffer.
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// False under allocators that keep the C library's statistics empty (the
// sanitizers' own).
bool heapMeasurable() {
  size_t before = heapInUse();
  // The block is still alive when the second reading is taken, so working statistics must have
  // grown by at least its 4 MiB.
  auto block = std::make_unique<char[]>(4 << 20);
  heapProbeSink = block.get();
  return heapInUse() >= before + (4 << 20);
}

// A mono tone at the output rate, so output frames map 1:1 onto its samples.
std::vector<uint8_t> toneOgg(int64_t frames, double amplitude = 0.5, double hz = 440, int rate = 44100) {
  return media_test::encodeOgg(rate, 1, frames, [=](int64_t i, float* out) {
    out[0] = static_cast<float>(amplitude * std::sin(2 * kPi * hz * static_cast<double>(i) / rate));
  });
}

core::Ref<Sound> tone(int64_t frames, double amplitude = 0.5) {
  auto s = Sound::fromBytes(toneOgg(frames, amplitude));
  EXPECT_TRUE(s);
  return s;
}

// Samples are interleaved: frame f has its left value at 2 * f and its right one at 2 * f + 1.
// Every index in the tests below follows from this.
std::vector<float> render(int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames));
  Mixer::render(out.data(), frames);
  return out;
}

// Counts "soundComplete" on a channel.
struct Completions {
  // The listener keeps this, so the object must not be moved or copied, and has to live as long as
  // its channel can still dispatch.
  explicit Completions(const core::Ref<SoundChannel>& c) {
    c->addEventListener("soundComplete", [this](platform::events::Event& e) {
      ++count;
      EXPECT_EQ(e.type, "soundComplete");
    });
  }
  int count = 0;
};

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override { Mixer::setManual(true); }
  void TearDown() override {
    // Drops whatever a test left playing; the count then proves that nothing carries over into the
    // next test.
    Mixer::shutdown();
    EXPECT_EQ(Mixer::playbackCount(), 0);
  }
};

TEST_F(MixerTest, VolumeAndPanScaleEachSide) {
  auto s = tone(4410);
  auto ref = s->play();
  // The first playback, at default volume and pan, is the reference. The cases compare with it
  // sample by sample, so losses from the encoding cancel out.
  std::vector<float> unit = render(4410);
  Mixer::pump();
  float peak = 0;
  for (size_t i = 0; i < unit.size(); i += 2) {
    EXPECT_EQ(unit[i], unit[i + 1]) << "mono is spread to both sides";
    peak = std::max(peak, std::abs(unit[i]));
  }
  EXPECT_NEAR(peak, 0.5, 0.05);

  struct Case {
    // Pan lowers only the side it moves away from, in a straight line, and volume scales both. For
    // volume 0.5 and pan 0.5 the left gets 0.5 * (1 - 0.5) = 0.25 and the right keeps 0.5.
    double volume, pan, left, right;
  } cases[] = {
      {0.5, 0, 0.5, 0.5}, {1, -1, 1, 0}, {1, 1, 0, 1}, {0.5, 0.5, 0.25, 0.5}, {1, -0.25, 1, 0.75}, {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
    SoundTransform t(c.volume, c.pan);
    auto ch = s->play(0, 0, &t);
    std::vector<float> out = render(4410);
    Mixer::pump();
    for (size_t i = 0; i < out.size(); i += 2) {
      ASSERT_FLOAT_EQ(out[i], static_cast<float>(unit[i] * c.left)) << "frame " << i / 2;
      ASSERT_FLOAT_EQ(out[i + 1], static_cast<float>(unit[i + 1] * c.right)) << "frame " << i / 2;
    }
  }
}

TEST_F(MixerTest, LoopRestartsExactlyAtItsEndAndCompletesOnceAfterTheLast) {
  const int n = 3000;
  auto s = tone(n);
  s->play();
  std::vector<float> once = render(n);
  Mixer::pump();

  // The second argument counts repeats after the first pass: 2 gives three passes, or 9000 frames,
  // and the 500 rendered beyond them must be silent.
  auto ch = s->play(0, 2);
  Completions done(ch);
  std::vector<float> out = render(3 * n + 500);
  // Each repeat is compared with a single pass. One frame missing or added at a seam would shift
  // everything after it and fail here.
  for (int loop = 1; loop < 3; ++loop)
    for (int i = 0; i < 2 * n; ++i) ASSERT_EQ(out[2 * n * loop + i], once[i]) << "loop " << loop << " sample " << i;
  for (size_t i = 6 * n; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f);
  Mixer::pump();
  EXPECT_EQ(done.count, 1);
  // The position is counted within one pass, so it ends at the length of the sound and not at
  // three times that.
  EXPECT_DOUBLE_EQ(ch->position(), s->length());
}

TEST_F(MixerTest, LoopPositionRestartsAtTheStartPoint) {
  auto s = tone(44100);  // one second
  // Starting at 500 ms leaves 22050 frames in the first pass. The repeat begins at 500 ms again
  // and not at 0, so the 441 frames past the seam give 510.
  auto ch = s->play(500, 1);
  EXPECT_DOUBLE_EQ(ch->position(), 500);
  render(22050 + 441);  // past the end of the first iteration by 10 ms
  EXPECT_NEAR(ch->position(), 510, 1e-9);
}

TEST_F(MixerTest, PlaybackStartedAt1500msBeginsThere) {
  auto s = tone(2 * 44100);
  EXPECT_NEAR(s->length(), 2000, 1e-9);
  s->play();
  std::vector<float> whole = render(2 * 44100);
  Mixer::pump();

  auto ch = s->play(1500);
  EXPECT_DOUBLE_EQ(ch->position(), 1500);
  std::vector<float> out = render(4410);
  // 1500 ms are 66150 frames at 44100 Hz, doubled because a frame takes two floats.
  for (int i = 0; i < 2 * 4410; ++i) ASSERT_EQ(out[i], whole[2 * 66150 + i]) << i;
  EXPECT_NEAR(ch->position(), 1600, 1e-9);

  // Negative counts as 0; past the end plays nothing and completes.
  auto neg = s->play(-50);
  EXPECT_DOUBLE_EQ(neg->position(), 0);
  auto past = s->play(5000);
  Completions pastDone(past);
  // With these two stopped, only the playback begun past the end is left, so any sound in the next
  // render would be its own.
  neg->stop();
  ch->stop();
  std::vector<float> silent = render(64);
  Mixer::pump();
  for (float v : silent) ASSERT_EQ(v, 0.0f);
  EXPECT_EQ(pastDone.count, 1);
}

TEST_F(MixerTest, SoundCompleteArrivesInTheCompletionPhaseAfterTheLastSample) {
  const int n = 5000;
  auto s = tone(n);
  auto ch = s->play();
  Completions done(ch);
  // Stops one frame short of the end, to show that the completion does not come early by even a
  // frame.
  render(n - 1);
  Mixer::pump();
  EXPECT_EQ(done.count, 0);
  EXPECT_LT(ch->position(), s->length());
  render(1);
  EXPECT_EQ(done.count, 0) << "only the completion phase dispatches";
  Mixer::pump();
  EXPECT_EQ(done.count, 1);
  EXPECT_DOUBLE_EQ(ch->position(), s->length());
  // More rendering and another phase must not bring the event a second time.
  render(1000);
  Mixer::pump();
  EXPECT_EQ(done.count, 1);
  EXPECT_EQ(Mixer::playbackCount(), 0);
}

TEST_F(MixerTest, CompletionsArriveInFinishingOrderAndAGuardWrapsEach) {
  auto s = tone(44100);
  auto late = s->play(0);
  // Begun second but halfway in, this one ends at frame 22050 and the other at 44100. Both ends
  // fall in a single render, so the order of events must come from where each ended, not from when
  // it was started.
  auto early = s->play(500);
  std::vector<std::string> order;
  late->addEventListener("soundComplete", [&](platform::events::Event&) { order.push_back("late"); });
  early->addEventListener("soundComplete", [&](platform::events::Event&) {
    order.push_back("early");
    throw std::runtime_error("listener failed");
  });
  render(44100);
  int guarded = 0;
  // pump hands over each dispatch as a function, and the guard decides what becomes of an
  // exception. Swallowed here, the one from early does not keep late from arriving.
  Mixer::pump([&](const std::function<void()>& dispatch) {
    ++guarded;
    try {
      dispatch();
    } catch (const std::runtime_error&) {
    }
  });
  EXPECT_EQ(order, (std::vector<std::string>{"early", "late"}));
  EXPECT_EQ(guarded, 2);
}

TEST_F(MixerTest, StopSilencesAtOnceAndNeverCompletes) {
  auto s = tone(8000);
  auto ch = s->play();
  Completions done(ch);
  render(4410);
  ch->stop();
  // 4410 frames are 100 ms. The position stays at that point after the stop, however much is
  // rendered later.
  EXPECT_NEAR(ch->position(), 100, 1e-9);
  std::vector<float> out = render(8000);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  Mixer::pump();
  EXPECT_EQ(done.count, 0);
  EXPECT_NEAR(ch->position(), 100, 1e-9);

  // Stopped after its last sample but before the completion phase.
  auto ch2 = s->play();
  Completions done2(ch2);
  render(9000);
  // 9000 frames have carried the 8000-frame sound past its end, so its completion is already
  // waiting; stop must still withdraw it.
  ch2->stop();
  Mixer::pump();
  EXPECT_EQ(done2.count, 0);

  // Stopped by the listener of another completion in the same phase.
  auto a = s->play(), b = s->play();
  Completions doneB(b);
  // Both end on the same frame and a is delivered first, so its listener can still cancel the
  // event waiting for b.
  a->addEventListener("soundComplete", [&](platform::events::Event&) { b->stop(); });
  render(9000);
  Mixer::pump();
  EXPECT_EQ(doneB.count, 0);
}

TEST_F(MixerTest, ReplayingASoundOnceWarmAllocatesNothingAndEachPlaybackStillSoundsAndEnds) {
  const int n = 3000;
  auto s = tone(n);
  // Hears of the end through a plain pointer, so a round needs no event listener. It must outlive
  // the channels it is set on.
  struct Ends : SoundChannel::EndHandler {
    void playbackEnded(SoundChannel& channel) override {
      ++count;
      EXPECT_FALSE(channel.stopped());
    }
    int count = 0;
  } ends;
  // Allocated once, before counting starts. The render helper would make a new vector on each call
  // and spoil the count.
  std::vector<float> out(2 * (n + Mixer::kBufferFrames));
  int quiet = 0;
  // Each round: one playback to its end, one stopped halfway (no end).
  auto round = [&] {
    core::Ref<SoundChannel> played = s->play(0, 0);
    core::Ref<SoundChannel> cut = s->play(0, 0);
    played->setEndHandler(&ends);
    cut->setEndHandler(&ends);
    Mixer::render(out.data(), n / 2);
    cut->stop();
    // n / 2 frames fill n floats, so the second render carries on at out.data() + n. It takes the
    // rest of the buffer and so runs kBufferFrames past the end of the sound.
    Mixer::render(out.data() + n, static_cast<int>(out.size() / 2) - n / 2);
    float peak = 0;  // of the one left playing
    for (size_t i = n; i < out.size(); ++i) peak = std::max(peak, std::abs(out[i]));
    // Of two tones at 0.5 one should remain. A peak near 1 would mean the stopped one still
    // sounds, one near 0 that the other was lost as well.
    if (peak < 0.45f || peak > 0.55f) ++quiet;
    Mixer::pump();
  };
  // The unmeasured rounds let the mixer acquire what it reuses later. Each gives one end, because
  // the stopped playback reports none: 2 here and 52 after the fifty measured ones.
  round();
  round();
  const int warmEnds = ends.count;
  const uint64_t before = testsupport::allocations();
  for (int i = 0; i < 50; ++i) round();
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  EXPECT_EQ(warmEnds, 2);
  EXPECT_EQ(ends.count, 52);
  EXPECT_EQ(quiet, 0) << "every round's tone reached the mix at its level";
  EXPECT_EQ(Mixer::playbackCount(), 0);
}

TEST_F(MixerTest, AWorkingSetOfPlaybacksAtOnceStartsWithoutTheHeapAfterTheFirstSound) {
  auto s = tone(3000);
  // The mixer's first playback sets up what every later one shares.
  s->play(0, 0);
  render(4000);
  Mixer::pump();
  std::vector<core::Ref<SoundChannel>> playing;
  // Reserved before the count is taken, so that growth of this vector is not blamed on play.
  playing.reserve(Mixer::kWorkingPlaybacks);
  const uint64_t before = testsupport::allocations();
  for (int i = 0; i < Mixer::kWorkingPlaybacks; ++i) playing.push_back(s->play(0, 0));
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  // Listeners are attached only after the measurement, since adding them may allocate.
  std::deque<Completions> ends;  // each keeps its place: its listener holds it
  for (const auto& channel : playing) ends.emplace_back(channel);
  render(4000);
  Mixer::pump();
  for (const Completions& e : ends) EXPECT_EQ(e.count, 1);
  EXPECT_EQ(Mixer::playbackCount(), 0);
}

TEST_F(MixerTest, TransformChangesGlideWithinOneBuffer) {
  // With a constant level the output follows the gain itself, so the glide can be checked frame by
  // frame.
  auto s = Sound::fromBytes(media_test::encodeOgg(44100, 1, 44100, [](int64_t, float* o) { o[0] = 0.25f; }));
  ASSERT_TRUE(s);
  auto ch = s->play();
  render(2048);  // past the encoder's start-up
  std::vector<float> before = render(16);
  ch->setSoundTransform(SoundTransform(0, 0));
  EXPECT_EQ(ch->soundTransform().volume, 0);
  std::vector<float> ramp = render(Mixer::kBufferFrames);
  EXPECT_GT(std::abs(ramp[0]), 0.0f) << "no click: the first frame still sounds";
  // The level may only fall. The small allowance covers the ripple that encoding leaves on the
  // constant.
  for (int i = 1; i < 200; ++i) ASSERT_LE(std::abs(ramp[2 * i]), std::abs(ramp[2 * (i - 1)]) + 1e-4f);
  // From frame 300 on the output must be exactly 0, so the glide has to reach its target and not
  // merely come close.
  for (int i = 300; i < Mixer::kBufferFrames; ++i) ASSERT_EQ(ramp[2 * i], 0.0f);
  // Shows that the sound was at its level before the change; otherwise the silence after it would
  // prove nothing.
  EXPECT_GT(std::abs(before[0]), 0.2f);
}

TEST_F(MixerTest, ThirtyTwoPlaybacksMixAtOnceAndTheMixerHoldsAtMost256) {
  // Quiet on purpose: 32 * 0.02 = 0.64 stays below full scale, so no clamping disturbs the
  // comparison with 32 times a single playback.
  auto s = tone(4410, 0.02);
  s->play();
  std::vector<float> one = render(4410);
  Mixer::pump();

  std::vector<core::Ref<SoundChannel>> chans;
  for (int i = 0; i < 32; ++i) chans.push_back(s->play());
  EXPECT_EQ(Mixer::playbackCount(), 32);
  std::vector<float> mix = render(4410);
  for (size_t i = 0; i < mix.size(); ++i) ASSERT_NEAR(mix[i], 32 * one[i], 1e-5) << i;

  while (Mixer::playbackCount() < Mixer::kMaxPlaybacks) ASSERT_TRUE(s->play(0, 1));
  // At the limit play answers null and leaves the running playbacks alone; the caller has to
  // expect that.
  EXPECT_FALSE(s->play());
  // A playback with one repeat lasts 8820 frames, so 13230 outlast them all. After the completion
  // phase their places are free and play works again.
  render(4410 * 3);
  Mixer::pump();
  EXPECT_EQ(Mixer::playbackCount(), 0);
  EXPECT_TRUE(s->play());
}

TEST_F(MixerTest, LoudMixIsClamped) {
  auto s = Sound::fromBytes(media_test::encodeOgg(44100, 1, 8192, [](int64_t, float* o) { o[0] = 0.9f; }));
  ASSERT_TRUE(s);
  // Four times 0.9 would add up to 3.6; the peak must come out as exactly 1.
  for (int i = 0; i < 4; ++i) s->play();
  std::vector<float> out = render(8192);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::abs(v));
  EXPECT_EQ(peak, 1.0f);
}

TEST_F(MixerTest, ResampledStereoPlaysAtTheRightSpeedAndSide) {
  // 22050 Hz stereo: left silent, right a constant level.
  auto s = Sound::fromBytes(media_test::encodeOgg(22050, 2, 22050, [](int64_t, float* o) {
    o[0] = 0;
    o[1] = 0.5f;
  }));
  ASSERT_TRUE(s);
  EXPECT_NEAR(s->length(), 1000, 1e-9);
  auto ch = s->play();
  Completions done(ch);
  // 22050 frames at half the output rate last one second, or 44100 output frames. One fewer is
  // rendered, so the sound must not have completed yet.
  std::vector<float> out = render(44100 - 1);
  EXPECT_NEAR(ch->position(), 1000 - 1000.0 / 44100, 1e-9);
  // Frame 22050 is the middle of the sound, away from the effects of encoding at its edges.
  EXPECT_NEAR(out[2 * 22050], 0, 0.02);
  EXPECT_NEAR(out[2 * 22050 + 1], 0.5, 0.02);
  Mixer::pump();
  EXPECT_EQ(done.count, 0);
  render(1);
  Mixer::pump();
  EXPECT_EQ(done.count, 1);
}

TEST_F(MixerTest, CloseStopsEveryPlaybackWithoutEvents) {
  auto s = tone(4410);
  auto a = s->play(), b = s->play(0, 5);
  Completions da(a), db(b);
  render(100);
  // Closing empties the sound itself: its length is 0 and play answers null, while the channels
  // handed out earlier can still be held.
  s->close();
  EXPECT_EQ(s->length(), 0);
  EXPECT_FALSE(s->play());
  // a lasts 4410 frames and would have ended within this render, so the count of zero shows that
  // close gives up its completion as well.
  std::vector<float> out = render(20000);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  Mixer::pump();
  EXPECT_EQ(da.count + db.count, 0);
  EXPECT_EQ(Mixer::playbackCount(), 0);
}

TEST_F(MixerTest, BadSoundDataFailsToLoadAndNeverCrashesTheMixer) {
  std::vector<uint8_t> good = toneOgg(44100);
  std::vector<uint8_t> garbage(5000, 0x5a);
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 200);
  EXPECT_FALSE(Sound::fromBytes({}));
  EXPECT_FALSE(Sound::fromBytes(garbage));
  EXPECT_FALSE(Sound::fromBytes(headerOnly));
  EXPECT_FALSE(Sound::fromFile("/nonexistent/sound.ogg"));
  EXPECT_FALSE(Sound::openStream("/nonexistent/music.ogg"));
  EXPECT_FALSE(Sound::fromFile(fs::temp_directory_path().string()));  // a directory

  // The process id keeps test runs going on at the same time out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("dd-media-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  media_test::writeFile((dir / "garbage.ogg").string(), garbage);
  EXPECT_FALSE(Sound::openStream((dir / "garbage.ogg").string()));

  // A file cut short still plays what it has, then completes.
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  media_test::writeFile((dir / "cut.ogg").string(), cut);
  for (auto s : {Sound::fromBytes(cut), Sound::openStream((dir / "cut.ogg").string())}) {
    if (!s) continue;  // refusing it is as good
    // Three repeats make four passes. None can be longer than the whole second, so the 4 * 44100
    // frames below cover whatever the cut file still holds.
    auto ch = s->play(0, 3);
    Completions done(ch);
    render(4 * 44100);
    Mixer::pump();
    EXPECT_EQ(done.count, 1);
  }
  fs::remove_all(dir);
}

TEST_F(MixerTest, MusicStreamsWithAFixedDecodeBufferWhateverItsLength) {
  // Ten minutes at 8 kHz mono: decoded whole it would take 9.6 MB of PCM.
  const int rate = 8000;
  const int64_t frames = int64_t{600} * rate;
  fs::path dir = fs::temp_directory_path() / ("dd-music-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string path = (dir / "long.ogg").string();
  std::vector<uint8_t> bytes = media_test::encodeOgg(
      rate, 1, frames,
      [](int64_t i, float* o) { o[0] = static_cast<float>(0.3 * std::sin(2 * kPi * 200 * i / 8000.0)); }, 0.0f);
  media_test::writeFile(path, bytes);

  // Decides only whether the heap limits are checked; the playback checks run in any case.
  const bool measurable = heapMeasurable();
  size_t heapBefore = heapInUse();
  auto music = Sound::openStream(path);
  ASSERT_TRUE(music);
  size_t heapOpen = heapInUse();
  EXPECT_TRUE(music->isStreaming());
  EXPECT_NEAR(music->length(), 600000, 1);
  EXPECT_EQ(music->dataBytes(), bytes.size());
  if (measurable) {
    // An open stream may hold the compressed file and 1 MiB besides, far less than the decoded
    // sound would need.
    EXPECT_LT(heapOpen - heapBefore, bytes.size() + 1024 * 1024);
  }

  // Play the last ten seconds: heap use stays flat while it decodes.
  auto ch = music->play(590000);
  Completions done(ch);
  render(Mixer::kBufferFrames);
  size_t heapPlaying = heapInUse();
  std::vector<float> out(2 * Mixer::kBufferFrames);
  // The division rounds down, so two more blocks make sure the end is passed and the completion is
  // due.
  for (int i = 0; i < 10 * 44100 / Mixer::kBufferFrames + 2; ++i) Mixer::render(out.data(), Mixer::kBufferFrames);
  size_t heapAfter = heapInUse();
  if (measurable) {
    // The sizes are unsigned: if the heap has shrunk, a plain subtraction would wrap to a huge
    // number, so that case counts as 0.
    EXPECT_LT(heapAfter > heapPlaying ? heapAfter - heapPlaying : 0, 1024u * 1024);
  }
  Mixer::pump();
  EXPECT_EQ(done.count, 1);

  // What the stream plays matches the whole decode of the same file.
  size_t heapBeforeWhole = heapInUse();
  auto whole = Sound::fromFile(path);
  ASSERT_TRUE(whole);
  if (measurable) {
    EXPECT_GT(heapInUse() - heapBeforeWhole, 9'000'000u) << "the measure sees a whole decode";
  }
  EXPECT_GT(whole->dataBytes(), 9'000'000u);
  // Both versions play from the same point deep in the file, so an inexact seek would show. For
  // this tone one output frame of shift changes a sample by up to 0.3 * 2 * pi * 200 / 44100,
  // about 0.0085, far above the tolerance of about 0.00006.
  auto a = music->play(123456);
  std::vector<float> streamed = render(4410);
  // Stopped before the next one starts; otherwise the second render would hold the sum of both.
  a->stop();
  auto b = whole->play(123456);
  std::vector<float> decoded = render(4410);
  b->stop();
  for (size_t i = 0; i < streamed.size(); ++i) ASSERT_NEAR(streamed[i], decoded[i], 2.0 / 32768) << i;
  fs::remove_all(dir);
}

// Outside manual mode: the null device follows the layer's clock, and a real
// (dummy-driver) device delivers completions through the same phase.
TEST(MixerDevice, NullDeviceAdvancesWithTheClock) {
  Mixer::shutdown();
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because the pointer from getenv may no longer be valid once setenv has changed the
  // variable.
  std::string saved = old ? old : "";
  // With a driver that does not exist no device can open, which forces the mixer onto the null
  // device.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  platform::sys::setManualClock(true);
  platform::sys::setTime(1000);
  Mixer::setManual(false);

  auto s = Sound::fromBytes(toneOgg(44100));
  ASSERT_TRUE(s);
  auto ch = s->play();
  Completions done(ch);
  EXPECT_FALSE(Mixer::deviceOpen());
  Mixer::pump();
  platform::sys::advanceTime(250);
  Mixer::pump();
  EXPECT_NEAR(ch->position(), 250, 0.1);
  // 250 + 749 = 999 ms, just short of the one-second sound; the 2 ms that follow take it past the
  // end.
  platform::sys::advanceTime(749);
  Mixer::pump();
  EXPECT_EQ(done.count, 0);
  platform::sys::advanceTime(2);
  Mixer::pump();
  EXPECT_EQ(done.count, 1);

  Mixer::shutdown();
  platform::sys::setManualClock(false);
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

TEST(MixerDevice, DummyDriverDeviceCompletesASound) {
  // Closes what an earlier test may have left open, so that the next playback opens a device under
  // the driver named here.
  Mixer::shutdown();
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Mixer::setManual(false);
  auto s = Sound::fromBytes(toneOgg(2205));  // 50 ms
  ASSERT_TRUE(s);
  auto ch = s->play();
  Completions done(ch);
  EXPECT_TRUE(Mixer::deviceOpen());
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (done.count == 0 && std::chrono::steady_clock::now() < until) {
    // The device plays in its own time, but the event is dispatched from pump, so the loop has to
    // keep calling it. The deadline only bounds a failing run.
    Mixer::pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(done.count, 1);
  EXPECT_DOUBLE_EQ(ch->position(), s->length());
  Mixer::shutdown();
  // Goes back to manual mode after the shutdown, so that a test run later does not open a device.
  Mixer::setManual(true);
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
