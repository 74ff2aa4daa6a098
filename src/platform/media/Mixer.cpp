#include "platform/media/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/media/AudioSource.h"
#include "platform/media/PcmSource.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/Voice.h"
#include "platform/sys/Log.h"
#include "platform/sys/Timer.h"

namespace platform::media {

namespace {

struct Command {
  enum Type { Start, Stop, Gains } type;
  uint64_t id;
  Voice* voice;  // Start only: ownership passes to the mixing side
  float left, right;
};

// A playback as the main thread tracks it until its voice comes back.
struct Live {
  uint64_t id;
  core::Ref<Sound> owner;  // a playing sound stays alive
  core::Ref<SoundChannel> channel;
};

// All mixer state. The main-thread half (live, completions, clock) is touched
// only on the main thread; the mixing half (active) only by whoever mixes:
// the device callback, or render()/the null device on the main thread while
// the callback is stopped. `commands` and `retired` cross between them.
struct State {
  State() {
    commands.reserve(4 * Mixer::kMaxPlaybacks);
    work.reserve(4 * Mixer::kMaxPlaybacks);
    active.reserve(Mixer::kMaxPlaybacks);
    ended.reserve(Mixer::kMaxPlaybacks);
    retired.reserve(Mixer::kMaxPlaybacks);
    handedBack.reserve(Mixer::kMaxPlaybacks);
    live.reserve(Mixer::kMaxPlaybacks);
    completions.reserve(Mixer::kMaxPlaybacks);
    SoundChannel::reserve(Mixer::kWorkingPlaybacks);
    Voice::reserve(Mixer::kWorkingPlaybacks);
    PcmSource::reserve(Mixer::kWorkingPlaybacks);
  }
  ~State() { close(); }

  void close();
  void ensureStarted();
  void mix(float* out, int frames);
  void send(const Command& c) {
    std::lock_guard<std::mutex> lock(commandLock);
    commands.push_back(c);
  }

  // Shared.
  std::mutex commandLock;
  std::vector<Command> commands;
  std::mutex retiredLock;
  std::vector<Voice*> retired;

  // Mixing side.
  std::vector<Command> work;
  std::vector<Voice*> active;
  std::vector<std::pair<int, Voice*>> ended;  // scratch of one mix call

  // Main-thread side.
  bool started = false;
  bool manual = false;
  SDL_AudioDeviceID device = 0;
  bool initedAudio = false;
  uint64_t nextId = 1;
  std::vector<Live> live;
  std::vector<Voice*> handedBack;
  // Ended playbacks whose completion is due, from index completionsDone on.
  std::vector<core::Ref<SoundChannel>> completions;
  size_t completionsDone = 0;
  // Null device clock: frames owed since `clockStart`.
  bool clockRunning = false;
  int clockStart = 0;
  int64_t clockFrames = 0;
  std::vector<float> scratch;
};

State& state() {
  static State s;
  return s;
}

// Hooks pump() into the completion phase of the running application (sound
// completions come first there), once per application: the token inside the
// handler forgets the registration when the application drops its handlers.
void joinCompletionPhase() {
  static app::Application* joined = nullptr;
  app::Application* app = app::Application::current();
  if (!app || app == joined) return;
  joined = app;
  struct Token {
    explicit Token(app::Application* app) : app(app) {}
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    ~Token() {
      if (joined == app) joined = nullptr;
    }
    app::Application* app;
  };
  // Made in place: a copy's end would forget the registration at once.
  auto token = std::make_shared<Token>(app);
  app->addCompletionHandler(0, [app, token] {
    Mixer::pump([app](const std::function<void()>& dispatch) { app->guarded(dispatch); });
  });
}

void SDLCALL deviceCallback(void* self, Uint8* stream, int len) {
  static_cast<State*>(self)->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * 2));
}

void State::mix(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  {
    std::lock_guard<std::mutex> lock(commandLock);
    work.swap(commands);
  }
  for (const Command& c : work) {
    switch (c.type) {
      case Command::Start: active.push_back(c.voice); break;
      case Command::Stop:
      case Command::Gains: {
        auto it = std::find_if(active.begin(), active.end(), [&](Voice* v) { return v->id() == c.id; });
        if (it == active.end()) break;  // already ended
        if (c.type == Command::Gains) {
          (*it)->setGains(c.left, c.right);
        } else {
          std::lock_guard<std::mutex> lock(retiredLock);
          retired.push_back(*it);
          active.erase(it);
        }
        break;
      }
    }
  }
  work.clear();

  ended.clear();
  for (size_t i = 0; i < active.size();) {
    Voice* v = active[i];
    int mixed = v->mix(out, frames);
    v->publish();
    if (v->finished()) {
      ended.push_back({mixed, v});
      active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  if (!ended.empty()) {
    // Hand them back in the order their last samples played: a stable sort
    // in place (a library stable sort may take a buffer from the heap).
    for (size_t i = 1; i < ended.size(); ++i) {
      const std::pair<int, Voice*> e = ended[i];
      size_t j = i;
      for (; j > 0 && ended[j - 1].first > e.first; --j) ended[j] = ended[j - 1];
      ended[j] = e;
    }
    std::lock_guard<std::mutex> lock(retiredLock);
    for (const auto& e : ended) retired.push_back(e.second);
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void State::ensureStarted() {
  if (started) return;
  started = true;
  if (manual) return;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      platform::log(LogWarning, std::string("sound: no audio driver (") + SDL_GetError() + "); using the null device");
      return;
    }
    initedAudio = true;
  }
  SDL_AudioSpec want{};
  want.freq = Mixer::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  want.samples = Mixer::kBufferFrames;
  want.callback = &deviceCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    platform::log(LogWarning, std::string("sound: cannot open the audio device (") + SDL_GetError() +
                                  "); using the null device");
    return;
  }
  SDL_PauseAudioDevice(device, 0);
}

void State::close() {
  if (device != 0) {
    SDL_CloseAudioDevice(device);  // waits for a running callback
    device = 0;
  }
  if (initedAudio) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initedAudio = false;
  }
  started = false;
  for (const Command& c : commands)
    if (c.type == Command::Start) delete c.voice;
  commands.clear();
  for (Voice* v : active) delete v;
  active.clear();
  for (Voice* v : retired) delete v;
  retired.clear();
  for (Live& l : live) l.channel->markStoppedByMixer();
  live.clear();
  completions.clear();
  completionsDone = 0;
  clockRunning = false;
}

}  // namespace

void Mixer::setManual(bool manual) {
  State& s = state();
  if (s.manual == manual) return;
  s.manual = manual;
  if (manual) {
    // Pausing waits for a callback in progress; afterwards only the calling
    // thread mixes.
    if (s.device != 0) SDL_PauseAudioDevice(s.device, 1);
  } else if (s.device != 0) {
    SDL_PauseAudioDevice(s.device, 0);
  } else if (s.started) {
    s.started = false;  // try the device again
    s.ensureStarted();
  }
  s.clockRunning = false;
}

bool Mixer::manual() { return state().manual; }

void Mixer::render(float* out, int frames) {
  State& s = state();
  if (!s.manual) {
    platform::log(LogError, "sound: Mixer::render outside manual mode");
    std::fill(out, out + 2 * std::max(frames, 0), 0.0f);
    return;
  }
  if (frames > 0) s.mix(out, frames);
}

void Mixer::pump(const Guard& guard) {
  State& s = state();
  // The null device mixes what the clock says has been played.
  if (s.started && !s.manual && s.device == 0) {
    int now = sys::getTimer();
    if (!s.clockRunning || s.live.empty()) {
      s.clockRunning = true;
      s.clockStart = now;
      s.clockFrames = 0;
    }
    // At most ten seconds at once, should the clock jump.
    int64_t due = std::min<int64_t>(static_cast<int64_t>(now - s.clockStart) * kRate / 1000 - s.clockFrames,
                                    int64_t{10} * kRate);
    if (due > 0) {
      s.scratch.resize(2 * kBufferFrames);
      for (int64_t left = due; left > 0; left -= kBufferFrames)
        s.mix(s.scratch.data(), static_cast<int>(std::min<int64_t>(left, kBufferFrames)));
      s.clockFrames += due;
    }
  }

  {
    std::lock_guard<std::mutex> lock(s.retiredLock);
    s.handedBack.swap(s.retired);
  }
  for (Voice* v : s.handedBack) {
    auto it = std::find_if(s.live.begin(), s.live.end(), [&](const Live& l) { return l.id == v->id(); });
    if (it != s.live.end()) {
      if (v->finished() && !it->channel->stopped()) s.completions.push_back(it->channel);
      s.live.erase(it);
    }
    delete v;
  }
  s.handedBack.clear();

  // One at a time, so a listener that throws leaves the rest for the next pump.
  while (s.completionsDone < s.completions.size()) {
    core::Ref<SoundChannel> channel = std::move(s.completions[s.completionsDone++]);
    if (s.completionsDone == s.completions.size()) {
      s.completions.clear();
      s.completionsDone = 0;
    }
    if (channel->stopped()) continue;  // stopped by an earlier listener
    auto dispatch = [&channel] { channel->complete(); };
    if (guard) guard(dispatch);
    else dispatch();
  }
}

int Mixer::playbackCount() { return static_cast<int>(state().live.size()); }

bool Mixer::deviceOpen() { return state().device != 0; }

void Mixer::shutdown() { state().close(); }

core::Ref<SoundChannel> Mixer::start(Sound* owner, std::unique_ptr<AudioSource> source, double startMs,
                                     int loops, const SoundTransform& transform) {
  State& s = state();
  if (!source || static_cast<int>(s.live.size()) >= kMaxPlaybacks) return nullptr;
  s.ensureStarted();
  joinCompletionPhase();
  uint64_t id = s.nextId++;
  auto channel = core::make<SoundChannel>(id, transform);
  auto* voice = new Voice(id, std::move(source), &channel->playbackState(), startMs, loops,
                          static_cast<float>(transform.leftGain()), static_cast<float>(transform.rightGain()));
  s.live.push_back(Live{id, core::Ref<Sound>(owner), channel});
  s.send(Command{Command::Start, id, voice, 0, 0});
  return channel;
}

void Mixer::stop(uint64_t voiceId) { state().send(Command{Command::Stop, voiceId, nullptr, 0, 0}); }

void Mixer::setTransform(uint64_t voiceId, const SoundTransform& t) {
  state().send(Command{Command::Gains, voiceId, nullptr, static_cast<float>(t.leftGain()),
                       static_cast<float>(t.rightGain())});
}

void Mixer::stopAllOf(const Sound* owner) {
  for (Live& l : state().live) {
    if (l.owner.get() != owner || l.channel->stopped()) continue;
    l.channel->markStoppedByMixer();
    stop(l.id);
  }
}

}  // namespace platform::media
