/*
 * Reads the packaged images, fonts and sounds through the content tree and holds them against the
 * side files and fixed limits. The checks share no intermediate results, so they can run in any
 * order, and they only append to the lists of measurements and failures. A broken rule is recorded
 * and the check goes on, so one run can list many problems; an exception while reading an asset
 * ends the check it came from. The layout check recomputes text positions from font widths and
 * from the creatures placed in the scenes.
 */
#include "ConsistencyCheck.h"

#include "ContentTree.h"
#include "SceneSource.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

namespace tools::content {

namespace fs = std::filesystem;

namespace {

// Rounds for messages only; the checks compare the unrounded value. A contrast of 4.496 therefore
// fails the 4.5 limit although it prints as "4.50".
std::string fixed(double v, int digits = 1) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
  return buffer;
}

// Glyph extent of a text drawn at x: from the first ink column to the last.
std::pair<int, int> inkSpan(const FontSheet& font, const std::string& text, int x) {
  // The start values are reversed so that the first ink column replaces both. A text without ink
  // returns them unchanged, with first greater than last.
  int first = 1 << 30, last = -(1 << 30);
  // Unsigned, because a plain char may be negative for codes above 127 and would then miss its
  // glyph.
  for (unsigned char c : text) {
    auto it = font.glyphs().find(c);
    if (it == font.glyphs().end()) continue;
    const auto& g = it->second;
    for (int gx = 0; gx < g.pixels.width(); ++gx)
      for (int gy = 0; gy < g.pixels.height(); ++gy)
        if (alphaOf(g.pixels.at(gx, gy))) {
          first = std::min(first, x + g.xoffset + gx);
          last = std::max(last, x + g.xoffset + gx);
        }
    // The offset shifts only the drawn pixels, while the advance moves the pen. With x 10, offset
    // 1 and ink in glyph columns 0 to 4, the span is 11 to 15, and the next glyph starts at 10
    // plus the advance. A character without a glyph moves nothing.
    x += g.xadvance;
  }
  return {first, last};
}

}  // namespace

// The keys also serve as the test for a photographable type, here and in the level check, so a new
// creature type has to be entered before its likes count or its placement is checked as a
// creature. The table is built on the first call and the reference stays valid afterwards.
const std::map<int, int>& ConsistencyCheck::likesByType() {
  // The likes a selfie with each creature type earns, as the selfie script awards them.
  static const std::map<int, int> likes{{21, 1}, {37, 2}, {39, 3},  {42, 4},  {46, 4}, {24, 6},
                                        {48, 6}, {35, 8}, {26, 10}, {67, 14}, {28, 16}};
  return likes;
}

void ConsistencyCheck::images() {
  int checked = 0, strips = 0;
  for (const auto& item : fs::recursive_directory_iterator(tree_.game())) {
    if (item.path().extension() != ".png") continue;
    std::string id = fs::relative(item.path(), tree_.game()).generic_string();
    Image image = Image::readPng(item.path().string());
    // Counted per image, so a wrongly coloured picture gives one failure with a total instead of
    // one per pixel.
    std::size_t foreign = 0;
    for (std::uint32_t p : image.pixels())
      if (!tree_.palette().holdsPixel(p)) ++foreign;
    if (foreign) fail(id + ": " + std::to_string(foreign) + " pixels outside the palette");
    ++checked;
  }
  // The name's prefix selects the rule. rfind with start 0 matches only at the beginning of the
  // name, and side files with other prefixes pass through unchecked here.
  for (const auto& [name, meta] : tree_.meta()) {
    if (name.rfind("sprite-", 0) == 0) {
      for (const auto& anim : meta["animations"]) {
        std::string id = "assets/graphics/1x/sprite-" + std::to_string(meta["id"].get<int>()) + "-" +
                         std::to_string(anim["id"].get<int>()) + ".png";
        Image strip = tree_.image(id);
        if (strip.width() != anim["width"].get<int>() || strip.height() != anim["height"].get<int>())
          fail(id + ": " + std::to_string(strip.width()) + "x" + std::to_string(strip.height()) +
               ", the record says " + std::to_string(anim["width"].get<int>()) + "x" +
               std::to_string(anim["height"].get<int>()));
        // Unused cells are allowed, missing ones are not: a strip 3 across and 2 down holds 6
        // frames, so 5 pass and 7 fail.
        if (anim["numFrames"].get<int>() > anim["across"].get<int>() * anim["down"].get<int>())
          fail(id + ": more frames than the strip holds");
        ++strips;
      }
    } else if (name.rfind("tileset-", 0) == 0) {
      Image sheet = tree_.image("assets/graphics/1x/" + name + ".png");
      int w = meta["across"].get<int>() * meta["tileWidth"].get<int>(),
          h = meta["down"].get<int>() * meta["tileHeight"].get<int>();
      if (sheet.width() != w || sheet.height() != h)
        fail(name + ": sheet is not across x tile width by down x tile height");
    } else if (name.rfind("background-", 0) == 0) {
      Image bg = tree_.image("assets/graphics/1x/" + name + "-0.png");
      if (bg.width() != meta["width"].get<int>() || bg.height() != meta["height"].get<int>())
        fail(name + ": size differs");
    }
  }
  measured("images: " + std::to_string(checked) + " PNG files in palette colours, " + std::to_string(strips) +
           " strips sized");
}

// Each font is taken from the packaged files, not from its source, so this tests what the game
// will load. Coverage comes first, then page overlaps and ink colour in one pass over the glyphs,
// and last the contrast of the ink found in that pass.
void ConsistencyCheck::fonts() {
  const Palette& pal = tree_.palette();
  const std::uint32_t white = 0xFFFFFF, blue = 0x0000FF;
  // The background each font is drawn on, and the texts the scripts draw in it.
  struct Use {
    int id;
    std::vector<std::uint32_t> backgrounds;
    std::vector<std::string> texts;
  };
  // The digit strings stand for any number drawn at run time. A text newly drawn in one of these
  // fonts has to be added here to be covered.
  const std::vector<Use> uses{
      {41,
       {white},
       {"we exchange your", "DUSK", "and", "DUNES!", "YOUR LIFE WAS WORTH", " LIKES", "0123456789"}},
      {50,
       {blue, pal.rgbOf("sand4", "sign board")},
       {"LIKES: ", "LIFE: ", "0123456789", "take interesting selfies to", "GET LIKES!"}},
      {53, {pal.rgbOf("sky1", "title sky"), pal.rgbOf("sky2", "title sky")}, {"WELCOME TO"}},
      {54, {pal.rgbOf("sky1", "title sky"), pal.rgbOf("sky2", "title sky")}, {" akebook", "didevuvo"}},
      {55, {white}, {"subscribe to continue", "press space to start", "press any key to continue"}},
      {66, {pal.rgbOf("sky1", "title sky"), pal.rgbOf("sky2", "title sky")}, {"f", "didevuvo"}}};
  int glyphs = 0;
  for (const auto& use : uses) {
    std::string stem = "assets/graphics/1x/font-" + std::to_string(use.id);
    FontSheet font = tree_.packagedFont(stem);
    for (int c = 32; c <= 126; ++c)
      if (!font.glyphs().count(c)) fail(stem + ".fnt: no glyph " + std::to_string(c));
    // Repeats part of the range test above so that the failure names the text that needs the
    // missing glyph.
    for (const auto& t : use.texts)
      for (unsigned char c : t)
        if (!font.glyphs().count(c))
          fail(stem + ".fnt: lacks \"" + std::string(1, static_cast<char>(c)) + "\" of \"" + t + "\"");
    // Glyph rectangles must not overlap on the page.
    std::vector<const FontSheet::Glyph*> list;
    // Starts at zero so that the first inked pixel sets the colour instead of being compared with
    // one.
    std::uint32_t ink = 0;
    for (const auto& [code, g] : font.glyphs()) {
      // The list holds the glyphs already visited, so each pair is compared once. Rectangles may
      // touch: one at x 10 with width 5 and another at x 15 do not overlap.
      for (const auto* o : list)
        if (!(g.x + g.pixels.width() <= o->x || o->x + o->pixels.width() <= g.x ||
              g.y + g.pixels.height() <= o->y || o->y + o->pixels.height() <= g.y))
          fail(stem + ".fnt: glyph " + std::to_string(code) + " overlaps another on the page");
      list.push_back(&g);
      for (std::uint32_t p : g.pixels.pixels())
        if (alphaOf(p)) {
          if (ink && rgbOfRgba(p) != ink) fail(stem + ".png: more than one ink colour");
          // Follows the latest inked pixel, so a failure marks each change of colour; one stray
          // pixel between others is reported twice, on the way in and on the way out.
          ink = rgbOfRgba(p);
        }
      ++glyphs;
    }
    double worst = 100;
    // A font used on several backgrounds has to be readable on the poorest of them, so only the
    // lowest ratio is tested and reported.
    for (std::uint32_t back : use.backgrounds) worst = std::min(worst, Palette::contrast(ink, back));
    if (worst < 4.5) fail(stem + ": ink contrast " + fixed(worst, 2) + ":1 on its background, below 4.5:1");
    measured("font " + std::to_string(use.id) + ": line height " + std::to_string(font.lineHeight()) +
             ", contrast " + fixed(worst, 2) + ":1");
  }
  measured("fonts: " + std::to_string(glyphs) + " glyphs checked");
}

// Decodes each described sound completely and compares format, length, loudness and, for loops,
// the join between end and start. Only a file that cannot be opened is skipped; the other failures
// leave the remaining tests running.
void ConsistencyCheck::sounds() {
  for (const auto& [name, meta] : tree_.meta()) {
    if (name.rfind("sound-", 0) != 0) continue;
    int id = meta["id"];
    std::string asset = std::string("assets/") + (meta["music"].get<bool>() ? "music" : "sfx") + "/sound-" +
                        std::to_string(id) + ".ogg";
    OggVorbis_File file;
    if (ov_fopen((tree_.game() / asset).string().c_str(), &file) != 0) {
      fail(asset + ": does not decode");
      continue;
    }
    // The info belongs to the open file, so rate and channels are copied before ov_clear releases
    // it.
    vorbis_info* info = ov_info(&file, -1);
    long rate = info->rate;
    int channels = info->channels;
    std::vector<float> samples;
    int section = 0;
    while (true) {
      float** pcm = nullptr;
      long n = ov_read_float(&file, &pcm, 4096, &section);
      // Zero is the end of the stream and a negative count is an error; both stop the reading. A
      // stream that breaks off early is then measured at its shorter length.
      if (n <= 0) break;
      // The decoder owns the pcm buffer and reuses it, so the samples are copied out. The first
      // channel alone is kept.
      samples.insert(samples.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&file);
    if (rate != 22050 || channels != 1) fail(asset + ": not mono at 22050 Hz");
    // Assumes the required rate. One second stored at 44100 Hz counts as 2.0 s here and so fails
    // on its length as well as on its format.
    double seconds = static_cast<double>(samples.size()) / 22050.0;
    double peak = 0, sum = 0;
    for (float v : samples) {
      peak = std::max(peak, static_cast<double>(std::abs(v)));
      sum += static_cast<double>(v) * v;
    }
    double rms = samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
    // An RMS of 0.1 gives -20 dBFS. Silence and an empty file get -1000, which avoids the
    // logarithm of zero and still fails the loudness limit.
    double dbfs = rms > 0 ? 20 * std::log10(rms) : -1000;
    double described = meta["duration"];
    // The 20 ms tolerance is 441 samples at 22050 Hz.
    if (std::abs(seconds - described) > 0.020)
      fail(asset + ": lasts " + fixed(seconds, 3) + " s, described " + fixed(described, 3));
    if (peak > 0.95) fail(asset + ": peak " + fixed(peak, 3) + " above 0.95");
    if (dbfs <= -30) fail(asset + ": RMS " + fixed(dbfs) + " dBFS, not above -30");
    std::string seam;
    // When a loop restarts, the last sample is followed by the first, and a large step between
    // them is heard as a click. The empty test is needed because front and back require at least
    // one sample.
    if (meta["loopable"].get<bool>() && !samples.empty()) {
      double jump = std::abs(samples.front() - samples.back());
      if (jump > 0.02) fail(asset + ": loop seam " + fixed(jump, 3) + " above 0.02");
      seam = ", seam " + fixed(jump, 4);
    }
    measured("sound " + std::to_string(id) + ": " + fixed(seconds, 3) + " s, peak " + fixed(peak, 3) +
             ", RMS " + fixed(dbfs) + " dBFS" + seam);
  }
}

void ConsistencyCheck::contrast() {
  const std::uint32_t ink = tree_.palette().rgbOf("ink", "outline check");
  double worst = 100;
  std::string where;
  auto scan = [&](const std::string& id) {
    Image image = tree_.image(id);
    for (std::uint32_t p : image.pixels()) {
      // Transparent pixels show nothing, and the ink against itself would give the lowest possible
      // ratio and hide the real minimum.
      if (!alphaOf(p) || rgbOfRgba(p) == ink) continue;
      double c = Palette::contrast(ink, rgbOfRgba(p));
      if (c < worst) {
        worst = c;
        where = id;
      }
    }
  };
  scan("assets/graphics/1x/tileset-200.png");
  scan("assets/graphics/1x/background-301-0.png");
  // The far layer's sky and sun only touch outlines where a dune is drawn.
  scan("assets/graphics/1x/background-300-0.png");
  // One failure at most, naming the image that holds the weakest colour.
  if (worst < 3.0) fail("outline contrast " + fixed(worst, 2) + ":1 against " + where + ", below 3:1");
  measured("outline contrast: at least " + fixed(worst, 2) + ":1 against sand tiles and dunes");
}

// Repeats the drawing positions as numbers, so a change to a drawn position or text has to be made
// here too. Widths come from the packaged fonts, and the largest score comes from the placements
// of all scenes.
void ConsistencyCheck::layout() {
  const int screenW = 320, screenH = 200, c = screenW / 2, m = screenH / 2;
  FontSheet f41 = tree_.packagedFont("assets/graphics/1x/font-41"),
            f50 = tree_.packagedFont("assets/graphics/1x/font-50"),
            f53 = tree_.packagedFont("assets/graphics/1x/font-53"),
            f54 = tree_.packagedFont("assets/graphics/1x/font-54"),
            f55 = tree_.packagedFont("assets/graphics/1x/font-55"),
            f66 = tree_.packagedFont("assets/graphics/1x/font-66");
  // Keeps half pixels: a text 101 wide starts at 160 - 50.5 = 109.5.
  auto centred = [&](const FontSheet& f, const std::string& t) { return c - f.textWidth(t) / 2.0; };
  struct Line {
    std::string text;
    double x;
    int y, w, h;
  };
  // Title screen.
  int w54 = f54.textWidth("didevuvo"), w66 = f66.textWidth("didevuvo");
  if (std::abs(w54 - w66) > 1)
    fail("title: W54(\"didevuvo\") " + std::to_string(w54) + " and W66 " + std::to_string(w66) +
         " differ by more than 1");
  // With both words 100 wide, " akebook" starts at x 116 and the "f" at x 107.
  double xAkebook = c - w54 / 2.0 + 6, xF = c - w66 / 2.0 - 3;
  int fEnd = inkSpan(f66, "f", static_cast<int>(std::floor(xF))).second;
  // The drawn text begins with a space, so the "a" starts one space advance further right. Both
  // ends are ink columns, inclusive, which is why an equal column already counts as an overlap.
  int aStart =
      inkSpan(f54, "a", static_cast<int>(std::floor(xAkebook)) + f54.glyphs().at(' ').xadvance).first;
  if (fEnd >= aStart)
    fail("title: the \"f\" (to x " + std::to_string(fEnd) + ") overlaps the \"a\" (from x " +
         std::to_string(aStart) + ")");
  // A word 100 wide gives a card from x 100 to 220; vertically it runs from 63 to 190.
  double cardX = c - w66 / 2.0 - 10, cardW = w66 + 20;
  int cardY = 63, cardH = screenH - 73;
  if (cardX < 0 || cardX + cardW > screenW || cardY + cardH > screenH)
    fail("title: the card leaves the screen");
  std::vector<Line> title{
      {"WELCOME TO", centred(f53, "WELCOME TO"), 3, f53.textWidth("WELCOME TO"), f53.lineHeight()},
      {"didevuvo", xF, 23, w54 + 9, std::max(f54.lineHeight(), f66.lineHeight())}};
  std::vector<Line> card;
  // The four lines start at y 68, 88, 108 and 128, so font 41 may be at most 20 px high before
  // they overlap.
  int y = 68;
  for (const char* t : {"we exchange your", "DUSK", "and", "DUNES!"}) {
    card.push_back({t, centred(f41, t), y, f41.textWidth(t), f41.lineHeight()});
    y += 20;
  }
  card.push_back({"subscribe to continue", centred(f55, "subscribe to continue"), screenH - 45,
                  f55.textWidth("subscribe to continue"), f55.lineHeight()});
  card.push_back({"press space to start", centred(f55, "press space to start"), screenH - 22,
                  f55.textWidth("press space to start"), f55.lineHeight()});
  for (const auto& l : card)
    if (l.x < cardX || l.x + l.w > cardX + cardW || l.y < cardY || l.y + l.h > cardY + cardH)
      fail("title: \"" + l.text + "\" leaves the card");
  // The lines have to stay in order from top to bottom, because the loop below compares only
  // neighbours.
  title.insert(title.end(), card.begin(), card.end());
  for (std::size_t i = 1; i < title.size(); ++i)
    if (title[i - 1].y + title[i - 1].h > title[i].y)
      fail("title: \"" + title[i - 1].text + "\" overlaps \"" + title[i].text + "\"");
  measured("title: W54(\"didevuvo\") " + std::to_string(w54) + ", W66(\"didevuvo\") " + std::to_string(w66) +
           ", card " + fixed(cardW, 0) + " wide from x " + fixed(cardX) + ", \"f\" ends at x " +
           std::to_string(fEnd) + ", \"a\" starts at x " + std::to_string(aStart));

  // Game over: the box and its lines, with the largest score the levels can give.
  int likes = 0;
  for (const auto& [id, scene] : SceneSource::loadAll(tree_))
    for (const auto& p : scene.placements())
      if (likesByType().count(p.typeID)) likes += likesByType().at(p.typeID);
  std::string score = std::to_string(likes) + " LIKES";
  int wYour = f41.textWidth("YOUR LIFE WAS WORTH");
  double boxX = c - wYour / 2.0 - 4, boxW = wYour + 8;
  int boxY = m - 14, boxH = 55;
  if (boxX < 0 || boxX + boxW > screenW || boxY < 0 || boxY + boxH > screenH)
    fail("game over: the box leaves the screen");
  std::vector<Line> over{
      {"YOUR LIFE WAS WORTH", centred(f41, "YOUR LIFE WAS WORTH"), m - 10, wYour, f41.lineHeight()},
      {score, centred(f41, score), m + 10, f41.textWidth(score), f41.lineHeight()},
      {"press any key to continue", centred(f55, "press any key to continue"), m + 30,
       f55.textWidth("press any key to continue"), f55.lineHeight()}};
  for (std::size_t i = 0; i < over.size(); ++i) {
    if (over[i].x < 0 || over[i].x + over[i].w > screenW)
      fail("game over: \"" + over[i].text + "\" leaves the screen");
    if (i && over[i - 1].y + over[i - 1].h > over[i].y)
      fail("game over: \"" + over[i - 1].text + "\" overlaps \"" + over[i].text + "\"");
  }
  measured("game over: box " + fixed(boxW, 0) + " wide from x " + fixed(boxX) + ", y " +
           std::to_string(boxY) + " to " + std::to_string(boxY + boxH));

  // The bar: "LIKES: S " ends 10 px from the right edge, "LIFE: 5" ends at x 256.
  std::string likesText = "LIKES: " + std::to_string(likes) + " ";
  // The trailing space is part of the measured width. The text may be at most 53 px wide: 320 - 10
  // - 53 = 257 is still right of 256.
  int likesStart = screenW - 10 - f50.textWidth(likesText);
  int lifeEnd = screenW / 2 + 96;
  if (likesStart <= lifeEnd)
    fail("bar: \"" + likesText + "\" starts at x " + std::to_string(likesStart) + ", not right of x " +
         std::to_string(lifeEnd));
  if (4 + f50.lineHeight() > 16) fail("bar: font 50 does not fit the 16-px bar");
  measured("bar: likes total " + std::to_string(likes) + ", \"" + likesText + "\" from x " +
           std::to_string(likesStart) + ", \"LIFE: 5\" from x " +
           std::to_string(lifeEnd - f50.textWidth("LIFE: 5")) + " to " + std::to_string(lifeEnd));

  // The sign: its first line starts 15 px in and must end 15 px before the edge.
  const nlohmann::json* sign = tree_.metaOf("sprite-173");
  if (!sign) {
    fail("sign: no sprite 173");
    // The width below is read through this pointer, so the check cannot go on without the sprite.
    // The sign comes last, so no other check is lost.
    return;
  }
  int signW = (*sign)["frameWidth"];
  int need = 15 + f50.textWidth("take interesting selfies to") + 15;
  if (signW < need)
    fail("sign: " + std::to_string(signW) + " px wide, its text needs " + std::to_string(need));
  if (12 + f50.lineHeight() > 26) fail("sign: the second line leaves the 26-px board");
  measured("sign: " + std::to_string(signW) + " px wide, text needs " + std::to_string(need));
}

}  // namespace tools::content
