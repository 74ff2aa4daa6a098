/*
 * Turns a line-based sprite text into decoded frames and lays those frames out as strips. parse
 * walks the lines with one shared index: it consumes the id and frame lines itself and hands each
 * animation header to readAnimation, which moves the same index past the header and its pixel
 * rows. Line order matters, because the frame size must be known before the first animation and a
 * mirror refers to an animation already stored. strip and describe then read the finished object
 * and use the same across/down grid, so the reported sizes match the strips at scale 1.
 */
#include "SpriteArt.h"

#include "contentkit/ContentError.h"
#include "contentkit/Palette.h"
#include "contentkit/PixelRows.h"
#include "contentkit/TextSource.h"

#include <nlohmann/json.hpp>

namespace tools::content {

namespace {

std::string frameCountError(const std::string& name, std::size_t declared, std::size_t found) {
  return "animation \"" + name + "\" declares " + std::to_string(declared) + " frames, found " +
         std::to_string(found);
}

}  // namespace

// The result is returned instead of stored, so byName in here sees just the animations finished
// earlier. An animation that mirrors itself is therefore refused in the same way as one that
// mirrors a later name.
SpriteArt::Animation SpriteArt::readAnimation(const TextSource& source, const Palette& palette,
                                              const std::vector<std::string>& w, std::size_t& i) const {
  const auto& lines = source.lines();
  const auto& line = lines[i];
  if (frameWidth_ == 0)
    throw ContentError(source.name(), line.number, "\"frame\" must come before the animations");
  const std::string& name = w[1];
  if (byName(name))
    throw ContentError(source.name(), line.number, "animation \"" + name + "\" declared twice");
  // The ID is the number of animations stored so far, which keeps it equal to the position in
  // animations_.
  Animation anim{static_cast<int>(animations_.size()), name, {}, 0, {}};
  ++i;
  if (w[2] == "mirror") {
    std::string target;
    // The header was split into words, so a quoted target such as "Animation 0" arrives in two
    // pieces. They are joined with one blank before the quotes come off.
    for (std::size_t k = 3; k < w.size(); ++k) target += (k > 3 ? " " : "") + w[k];
    if (target.size() >= 2 && target.front() == '"' && target.back() == '"')
      target = target.substr(1, target.size() - 2);
    if (target.empty())
      throw ContentError(source.name(), line.number, "expected \"animation <name> mirror <name>\"");
    const Animation* base = byName(target);
    if (!base)
      throw ContentError(source.name(), line.number, "no earlier animation \"" + target + "\" to mirror");
    anim.durations = base->durations;
    anim.across = base->across;
    for (const auto& f : base->frames) anim.frames.push_back(f.mirrored());
    return anim;
  }
  std::size_t k = 2;
  for (; k < w.size() && w[k] != "across"; ++k) {
    int d = source.integer(line, w[k]);
    // 400 passes; 0, -10 and 125 are refused.
    if (d <= 0 || d % 10)
      throw ContentError(
          source.name(), line.number,
          "animation \"" + name + "\": duration " + w[k] + " is not a positive multiple of 10 ms");
    anim.durations.push_back(d);
  }
  if (anim.durations.empty())
    throw ContentError(source.name(), line.number, "animation \"" + name + "\" has no frames");
  // Without "across" the strip is a single row: three durations give 3 across, and down() then
  // yields 1.
  anim.across = static_cast<int>(anim.durations.size());
  if (k < w.size()) {
    // k stopped on "across", so exactly one word may follow. In "animation run 100 100 across 2",
    // k is 4 and there are 6 words.
    if (k + 2 != w.size()) throw ContentError(source.name(), line.number, "expected \"across <count>\" last");
    anim.across = source.integer(line, w[k + 1]);
    if (anim.across < 1) throw ContentError(source.name(), line.number, "across must be at least 1");
  }
  for (std::size_t f = 0; f < anim.durations.size(); ++f) {
    // A frame block is a run of rows without blanks; a header line ends the frames.
    if (!PixelRows::skipBlank(source, i) || lines[i].text.find(' ') != std::string::npos)
      throw ContentError(source.name(), i < lines.size() ? lines[i].number : lines.back().number,
                         frameCountError(name, anim.durations.size(), f));
    anim.frames.push_back(PixelRows::read(source, i, frameWidth_, frameHeight_, palette,
                                          "animation \"" + name + "\" frame " + std::to_string(f)));
  }
  // Peeks with a copy, so i still points just behind the last frame. Another run of rows without
  // blanks here is one frame too many, and the message reports the declared count plus one.
  std::size_t next = i;
  if (PixelRows::skipBlank(source, next) && lines[next].text.find(' ') == std::string::npos)
    throw ContentError(source.name(), lines[next].number,
                       frameCountError(name, anim.durations.size(), anim.durations.size() + 1));
  return anim;
}

SpriteArt SpriteArt::parse(const TextSource& source, const Palette& palette) {
  SpriteArt art;
  const auto& lines = source.lines();
  std::size_t i = 0;
  while (PixelRows::skipBlank(source, i)) {
    const auto& line = lines[i];
    auto w = TextSource::words(line.text);
    if (w.empty()) {
      ++i;
      continue;
    }
    if (w[0] == "sprite" && w.size() == 2) {
      art.id_ = source.integer(line, w[1]);
      ++i;
    } else if (w[0] == "frame" && w.size() == 3) {
      art.frameWidth_ = source.integer(line, w[1]);
      art.frameHeight_ = source.integer(line, w[2]);
      if (art.frameWidth_ <= 0 || art.frameHeight_ <= 0 || art.frameWidth_ % 2 || art.frameHeight_ % 2)
        throw ContentError(source.name(), line.number,
                           "frame sizes must be even and positive, got " + w[1] + "x" + w[2]);
      ++i;
    } else if (w[0] == "animation") {
      // A quoted name may hold blanks: animation "Animation 0" 100 100
      if (line.text.size() > 11 && line.text[10] == '"') {
        // The keyword and its blank fill columns 0 to 9 and the quote is at 10. For animation
        // "Animation 0" 100 100 the closing quote is at 22, and w ends up as animation, Animation
        // 0, 100, 100.
        auto close = line.text.find('"', 11);
        if (close == std::string::npos)
          throw ContentError(source.name(), line.number, "unclosed animation name");
        w = TextSource::words(line.text.substr(close + 1));
        w.insert(w.begin(), line.text.substr(11, close - 11));
        w.insert(w.begin(), "animation");
      }
      if (w.size() < 3)
        throw ContentError(source.name(), line.number,
                           "expected \"animation <name> <durations>|mirror <name>\"");
      art.animations_.push_back(art.readAnimation(source, palette, w, i));
    } else {
      throw ContentError(source.name(), line.number, "unexpected line \"" + line.text + "\"");
    }
  }
  if (art.id_ < 0) throw ContentError(source.name(), "", "missing \"sprite <id>\"");
  if (art.animations_.empty()) throw ContentError(source.name(), "", "the sprite has no animations");
  return art;
}

// The pointer refers into animations_ and dies when that vector grows; readAnimation is finished
// with it before parse appends.
const SpriteArt::Animation* SpriteArt::byName(const std::string& name) const {
  for (const auto& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

// Frames fill the grid row by row. Five frames at 2 across need 3 rows; frame 4 lands in column 0
// of row 2 and the cell beside it gets no frame. Scaling comes last, so the positions are in
// unscaled pixels.
Image SpriteArt::strip(const Animation& animation, int scale) const {
  Image image(animation.across * frameWidth_, animation.down() * frameHeight_);
  for (std::size_t f = 0; f < animation.frames.size(); ++f) {
    int k = static_cast<int>(f);
    image.blit(animation.frames[f], (k % animation.across) * frameWidth_,
               (k / animation.across) * frameHeight_);
  }
  return image.scaled(scale);
}

std::string SpriteArt::describe() const {
  nlohmann::ordered_json out;
  out["id"] = id_;
  out["frameWidth"] = frameWidth_;
  out["frameHeight"] = frameHeight_;
  out["animations"] = nlohmann::ordered_json::array();
  for (const auto& a : animations_) {
    nlohmann::ordered_json j;
    j["id"] = a.id;
    j["name"] = a.name;
    j["numFrames"] = a.frames.size();
    j["across"] = a.across;
    j["down"] = a.down();
    j["width"] = a.across * frameWidth_;
    j["height"] = a.down() * frameHeight_;
    j["durations"] = a.durations;
    out["animations"].push_back(j);
  }
  return out.dump(2) + "\n";
}

}  // namespace tools::content
