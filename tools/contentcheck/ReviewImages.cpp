/*
 * Draws PNG pictures from the packaged graphics and the scene sources for a person to look at. The
 * free helpers paint into a caller's Image, which clips what falls outside it. scenePicture paints
 * the backdrop that level and screens both start from; they then draw placements and marks over
 * it, so the order of drawing decides what stays visible. sprites and fonts measure their cells or
 * panels before they create the sheet, because an Image gets its size on construction. The methods
 * share the content tree and no other state, so they don't depend on each other's order.
 */
#include "ReviewImages.h"

#include "ContentTree.h"

#include "SceneSource.h"
#include "scn/ScnFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <stdexcept>

namespace tools::content {

namespace fs = std::filesystem;

namespace {

// Applies to the cropped frames; captions and margins stay in unscaled sheet pixels.
constexpr int kZoom = 3;

// Moves a pen along x by each glyph's advance, with offsets and advances multiplied by scale to
// match the enlarged glyph. A character the font lacks is skipped and takes no room. The loop
// variable is unsigned so that bytes above 127 look up a positive code.
void drawText(Image& image, const FontSheet& font, const std::string& text, int x, int y, int scale = 1) {
  for (unsigned char c : text) {
    auto it = font.glyphs().find(c);
    if (it == font.glyphs().end()) continue;
    const auto& g = it->second;
    Image glyph = g.pixels.scaled(scale);
    image.blit(glyph, x + g.xoffset * scale, y + g.yoffset * scale, true);
    x += g.xadvance * scale;
  }
}

std::uint32_t colour(const ContentTree& tree, const char* name) {
  return rgbaOf(tree.palette().rgbOf(name, "review"));
}

}  // namespace

// Works in three passes: cut and measure the cells, place them in rows, then draw. The sheet's
// height is known only after the second pass.
void ReviewImages::sprites(const fs::path& out) const {
  FontSheet label = tree_.labelFont(colour(tree_, "light"));
  struct Cell {
    std::string caption;
    std::vector<Image> frames;
    int width, height;
  };
  std::vector<Cell> cells;
  for (const auto& [name, meta] : tree_.meta()) {
    // rfind with position 0 is a prefix test, so tilesets, scenes and other entries are passed
    // over.
    if (name.rfind("sprite-", 0) != 0) continue;
    int id = meta["id"];
    int fw = meta["frameWidth"], fh = meta["frameHeight"];
    for (const auto& anim : meta["animations"]) {
      int k = anim["id"];
      Image strip =
          tree_.image("assets/graphics/1x/sprite-" + std::to_string(id) + "-" + std::to_string(k) + ".png");
      Cell cell{
          std::to_string(id) + "-" + std::to_string(k) + " " + anim["name"].get<std::string>(), {}, 0, 0};
      int across = anim["across"];
      // Frames lie in the strip row by row: with 4 across, frame 5 is cut from column 1, row 1.
      for (int f = 0; f < anim["numFrames"].get<int>(); ++f)
        cell.frames.push_back(strip.crop((f % across) * fw, (f / across) * fh, fw, fh).scaled(kZoom));
      // Each frame carries a 4-pixel gap: five frames 16 wide take 5 × (48 + 4) = 260 pixels.
      int framesWidth = static_cast<int>(cell.frames.size()) * (fw * kZoom + 4);
      // The wider of frames and caption counts, so a long caption over one small frame doesn't run
      // into the next cell.
      cell.width = std::max(framesWidth, label.textWidth(cell.caption)) + 12;
      // 14 pixels above the frames hold the caption, matching the offset used when drawing; the
      // other 4 separate the rows.
      cell.height = fh * kZoom + 18;
      cells.push_back(std::move(cell));
    }
  }
  const int pageWidth = 1200;
  int x = 0, y = 0, rowHeight = 0;
  std::vector<std::pair<int, int>> at;
  for (const auto& c : cells) {
    // A cell that would cross the right edge starts a new row, below the tallest cell of the row
    // just ended: at x = 1000, a cell 250 wide wraps.
    if (x + c.width > pageWidth) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    at.push_back({x, y});
    x += c.width;
    rowHeight = std::max(rowHeight, c.height);
  }
  // y is still the top of the last row here, so that row's height has to be added.
  Image sheet(pageWidth, y + rowHeight + 4, colour(tree_, "sky1"));
  std::uint32_t back = colour(tree_, "sky2");
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto& c = cells[i];
    auto [cx, cy] = at[i];
    drawText(sheet, label, c.caption, cx + 4, cy + 3);
    int fx = cx + 4;
    for (const auto& f : c.frames) {
      // The backing box shows the frame's full extent, including its transparent margins.
      sheet.fillRect(fx, cy + 14, f.width(), f.height(), back);
      sheet.blit(f, fx, cy + 14, true);
      fx += f.width() + 4;
    }
  }
  sheet.writePng(out.string());
}

namespace {

// Blends each colour channel separately, rounding to nearest: 0 and 255 at t = 0.5 give 128. The
// inputs' alpha is ignored and the result is opaque.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
  auto ch = [&](int shift) {
    double v = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
    return static_cast<std::uint32_t>(v + 0.5) << shift;
  };
  return ch(24) | ch(16) | ch(8) | 0xFF;
}

// Dividing by height - 1 makes the last row exactly the bottom colour; an image one row high takes
// the top colour instead of dividing by zero.
void gradient(Image& image, std::uint32_t top, std::uint32_t bottom) {
  for (int y = 0; y < image.height(); ++y) {
    std::uint32_t c =
        mix(top, bottom, image.height() > 1 ? static_cast<double>(y) / (image.height() - 1) : 0);
    image.fillRect(0, y, image.width(), 1, c);
  }
}

// The one-pixel border lies inside the w × h box, so it covers the same pixels as the box's own
// edge.
void frame(Image& image, int x, int y, int w, int h, std::uint32_t c) {
  image.fillRect(x, y, w, 1, c);
  image.fillRect(x, y + h - 1, w, 1, c);
  image.fillRect(x, y, 1, h, c);
  image.fillRect(x + w - 1, y, 1, h, c);
}

// Takes one step per pixel of the longer axis, so the line has no gaps. From (0,0) to (4,2) there
// are 4 steps, and step 2 plots (2,1). When both ends coincide, n is 0 and the single point is
// plotted without a division.
void line(Image& image, int x0, int y0, int x1, int y1, std::uint32_t c) {
  int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= n; ++i) {
    int x = n ? x0 + (x1 - x0) * i / n : x0, y = n ? y0 + (y1 - y0) * i / n : y0;
    image.plot(x, y, c);
  }
}

// Drops the leading character and expects six hex digits: "#FF8000" becomes 0xFF8000FF. Text that
// doesn't start with a hex number after that character makes stoul throw.
std::uint32_t parseHex(const std::string& text) {
  return (static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16)) << 8) | 0xFF;
}

}  // namespace

// Gradients come first since each one fills the whole image and would cover the backgrounds.
void ReviewImages::scenePicture(const SceneSource& scene, Image& image) const {
  const auto& src = scene.source();
  for (const auto& layer : src.at("layers"))
    if (layer.value("type", "") == "gradient")
      gradient(image, parseHex(layer.at("color1")), parseHex(layer.at("color2")));
  // Background layers back to front, repeated across and resting on the bottom.
  const auto& layers = src.at("layers");
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if (it->contains("background")) {
      Image bg = tree_.image("assets/graphics/1x/background-" +
                             std::to_string((*it)["background"].get<int>()) + "-0.png");
      // The last copy may stick out on the right, and an image taller than the scene loses its top
      // rows; blit clips both.
      for (int x = 0; x < image.width(); x += bg.width())
        image.blit(bg, x, image.height() - bg.height(), true);
    }
}

// Paints backdrop, tiles, collision outlines and then placements with their marks, so the outlines
// stay visible over the tiles.
void ReviewImages::level(const SceneSource& scene, const fs::path& out) const {
  Image image(scene.width(), scene.height());
  scenePicture(scene, image);
  const nlohmann::json* tiles = tree_.metaOf("scene-" + std::to_string(scene.id()) + "-tiles");
  // The tile data can't be read without this entry: it supplies the column count and the number of
  // layers to decode.
  if (!tiles) throw std::runtime_error("scene " + std::to_string(scene.id()) + ": no compiled tile grid");
  Image sheet = tree_.image("assets/graphics/1x/tileset-200.png");
  const nlohmann::json* set = tree_.metaOf("tileset-200");
  int tw = (*set)["tileWidth"], th = (*set)["tileHeight"], across = (*set)["across"];
  int columns = (*tiles)["columns"];
  auto bytes = [&] {
    std::ifstream in(tree_.game() / ("assets/data/scene-" + std::to_string(scene.id()) + ".scn"),
                     std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  auto blocks = ScnFile::decode(bytes, static_cast<int>((*tiles)["layers"].size()),
                                "scene-" + std::to_string(scene.id()) + ".scn");
  // Blocks list layers front first; draw back to front.
  for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) {
    // Counts cells across all runs of a block. Empty runs, with a negative tile, draw nothing but
    // must still advance it, or later tiles would shift. With 125 columns, cell 130 lands in
    // column 5, row 1.
    int cell = 0;
    for (const auto& run : b->runs)
      for (int k = 0; k < run.length; ++k, ++cell)
        if (run.tile >= 0)
          image.blit(sheet.crop((run.tile % across) * tw, (run.tile / across) * th, tw, th),
                     (cell % columns) * tw, (cell / columns) * th, true);
  }
  FontSheet label = tree_.labelFont(colour(tree_, "light"));
  // Literal colours are 0xRRGGBBAA, so the final FF makes them opaque.
  std::uint32_t bright = 0x39FF14FF, spawn = 0xFF2FD0FF, swing = colour(tree_, "yellow"),
                patrol = colour(tree_, "blue"), sight = colour(tree_, "red");
  for (const auto& loop : (*tiles)["wireframes"]) {
    int px = loop["x"], py = loop["y"];
    const auto& pts = loop["points"];
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const auto& a = pts[i];
      // The modulo joins the last point back to the first and closes the outline; the points are
      // offsets from the loop's own x and y.
      const auto& b = pts[(i + 1) % pts.size()];
      line(image, px + a[0].get<int>(), py + a[1].get<int>(), px + b[0].get<int>(), py + b[1].get<int>(),
           bright);
    }
  }
  for (const auto& p : scene.placements()) {
    // A type's sprite number is 100 plus its type ID, the same rule SceneSource uses for the frame
    // size; the crop takes the first frame of animation 0.
    Image strip = tree_.image("assets/graphics/1x/sprite-" + std::to_string(100 + p.typeID) + "-0.png");
    image.blit(strip.crop(0, 0, p.width, p.height), p.x, p.y, true);
    drawText(image, label, std::to_string(p.id), p.x, p.y - 11);
    int feet = p.y + p.height + 2;
    int cx = p.x + p.width / 2;
    for (int def : {15, 19})
      if (const auto* d = SceneSource::behaviourValue(p, def, "distance")) {
        // The value is scaled by 16 pixels and applied to both sides of the centre: a distance of
        // 4 gives a bar of 128 pixels, 64 each way.
        int reach = d->get<int>() * 16;
        image.fillRect(cx - reach, feet, 2 * reach, 1, patrol);
        if (def == 19) {
          // Reaches 200 pixels beyond each end of the patrol bar, and sits two rows lower so that
          // both bars can be seen.
          image.fillRect(cx - reach - 200, feet + 2, 2 * reach + 400, 1, sight);
        }
      }
    if (p.type == "Arrow") {
      // An arrow in the left half of the scene is outlined 16 pixels to its right, any other 16
      // pixels to its left.
      int toward = p.x < scene.width() / 2 ? 16 : -16;
      frame(image, p.x + toward, p.y, p.width, p.height, swing);
    }
  }
  if (scene.source().at("placements").empty() || scene.width() > 320) {
    bool hasPlayer = false;
    // The two spawn boxes appear only when no Tourist is placed in the scene.
    for (const auto& p : scene.placements()) hasPlayer |= p.type == "Tourist";
    if (!hasPlayer) {
      frame(image, 77, 281, 14, 20, spawn);
      frame(image, 1933, 281, 14, 20, spawn);
    }
  }
  drawText(image, label, "scene " + std::to_string(scene.id()) + " \"" + scene.name() + "\"", 4, 4);
  image.scaled(2).writePng(out.string());
}

// Draws one 320 × 200 picture per scene that is 320 wide and skips the others. Scenes 3 and 2 get
// extra text; the rest show just backdrop and placements.
void ReviewImages::screens(const std::map<int, SceneSource>& scenes, const fs::path& dir) const {
  const int c = 160, m = 100;
  FontSheet f41 = tree_.packagedFont("assets/graphics/1x/font-41"),
            f53 = tree_.packagedFont("assets/graphics/1x/font-53"),
            f54 = tree_.packagedFont("assets/graphics/1x/font-54"),
            f55 = tree_.packagedFont("assets/graphics/1x/font-55"),
            f66 = tree_.packagedFont("assets/graphics/1x/font-66");
  // Floors the left edge, which differs from a plain cast once a text is wider than the screen:
  // width 75 starts at 122, width 325 at -3 rather than -2.
  auto centred = [&](Image& img, const FontSheet& f, const std::string& t, int y) {
    drawText(img, f, t, static_cast<int>(std::floor(c - f.textWidth(t) / 2.0)), y);
  };
  for (const auto& [id, scene] : scenes) {
    if (scene.width() != 320) continue;
    Image img(320, 200);
    scenePicture(scene, img);
    for (const auto& p : scene.placements()) {
      Image strip = tree_.image("assets/graphics/1x/sprite-" + std::to_string(100 + p.typeID) + "-0.png");
      img.blit(strip.crop(0, 0, p.width, p.height), p.x, p.y, true);
    }
    if (id == 3) {  // the title page as its scene script draws it
      // Both heading strings are positioned by the width of this word, not by their own, so
      // changing the drawn text does not re-centre it.
      int w54 = f54.textWidth("didevuvo"), w66 = f66.textWidth("didevuvo");
      centred(img, f53, "WELCOME TO", 3);
      drawText(img, f54, " akebook", static_cast<int>(std::floor(c - w54 / 2.0 + 6)), 23);
      drawText(img, f66, "f", static_cast<int>(std::floor(c - w66 / 2.0 - 3)), 23);
      // White panel 10 pixels wider than the word on each side, from y 63 down to 190. It has to
      // precede the texts that lie on it.
      img.fillRect(static_cast<int>(std::floor(c - w66 / 2.0 - 10)), 63, w66 + 20, 200 - 73, 0xFFFFFFFF);
      centred(img, f41, "we exchange your", 68);
      centred(img, f41, "DUSK", 88);
      centred(img, f41, "and", 108);
      centred(img, f41, "DUNES!", 128);
      centred(img, f55, "subscribe to continue", 200 - 45);
      centred(img, f55, "press space to start", 200 - 22);
    } else if (id == 2) {  // the game-over box with a score of 131
      int w = f41.textWidth("YOUR LIFE WAS WORTH");
      // Leaves 4 pixels beside the widest line and spans y 86 to 141, enclosing the lines at 90,
      // 110 and 130.
      img.fillRect(static_cast<int>(std::floor(c - w / 2.0 - 4)), m - 14, w + 8, 55, 0xFFFFFFFF);
      centred(img, f41, "YOUR LIFE WAS WORTH", m - 10);
      centred(img, f41, "131 LIKES", m + 10);
      centred(img, f55, "press any key to continue", m + 30);
    }
    img.scaled(3).writePng((dir / ("screen-" + std::to_string(id) + ".png")).string());
  }
}

void ReviewImages::fonts(const fs::path& out) const {
  struct Sample {
    int font;
    const char* background;
    std::vector<std::string> texts;
  };
  const std::uint32_t white = 0xFFFFFFFF, blue = 0x0000FFFF;
  // Sets the panel order. Each font listed here needs an entry in texts, because the lookup below
  // throws for a missing one.
  const std::vector<std::pair<int, std::uint32_t>> backs{{41, white},
                                                         {50, blue},
                                                         {53, colour(tree_, "sky1")},
                                                         {54, colour(tree_, "sky1")},
                                                         {55, white},
                                                         {66, colour(tree_, "sky1")}};
  const std::map<int, std::vector<std::string>> texts{
      {41, {"we exchange your", "DUSK", "and", "DUNES!", "YOUR LIFE WAS WORTH", "4294967295 LIKES"}},
      {50, {"LIFE: 5", "LIKES: 99 ", "take interesting selfies to"}},
      {53, {"WELCOME TO"}},
      {54, {" akebook", "didevuvo"}},
      {55, {"subscribe to continue", "press space to start", "press any key to continue"}},
      {66, {"f", "didevuvo"}}};
  std::string all;
  // Printable ASCII, 95 characters, shown below as one line of 48 and one of 47.
  for (int c = 32; c <= 126; ++c) all += static_cast<char>(c);
  std::vector<Image> panels;
  int width = 0, height = 0;
  for (const auto& [id, back] : backs) {
    FontSheet font = tree_.packagedFont("assets/graphics/1x/font-" + std::to_string(id));
    int lh = font.lineHeight();
    std::vector<std::string> lines{"font " + std::to_string(id), all.substr(0, 48), all.substr(48)};
    for (const auto& t : texts.at(id)) lines.push_back(t);
    int w = 0;
    for (const auto& l : lines) w = std::max(w, font.textWidth(l));
    // Lines are lh + 2 apart and start 3 pixels down, so the extra 6 leaves a margin above and
    // below.
    Image panel(w + 8, static_cast<int>(lines.size()) * (lh + 2) + 6, back);
    for (std::size_t i = 0; i < lines.size(); ++i)
      drawText(panel, font, lines[i], 4, 3 + static_cast<int>(i) * (lh + 2));
    width = std::max(width, panel.width());
    // Must add the same 4-pixel gap as the drawing loop, or the last panels would be cut off.
    height += panel.height() + 4;
    panels.push_back(std::move(panel));
  }
  Image sheet(width + 8, height + 4, colour(tree_, "grey1"));
  int y = 4;
  for (const auto& p : panels) {
    sheet.blit(p, 4, y);
    y += p.height() + 4;
  }
  sheet.scaled(2).writePng(out.string());
}

}  // namespace tools::content
