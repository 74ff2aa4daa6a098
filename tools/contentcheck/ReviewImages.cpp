#include "ReviewImages.h"

#include "ContentTree.h"

#include <algorithm>
#include <stdexcept>

namespace tools::content {

namespace fs = std::filesystem;

namespace {

constexpr int kZoom = 3;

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

std::uint32_t colour(const ContentTree& tree, const char* name) { return rgbaOf(tree.palette().rgbOf(name, "review")); }

}  // namespace

void ReviewImages::sprites(const fs::path& out) const {
    FontSheet label = tree_.labelFont(colour(tree_, "light"));
    struct Cell {
        std::string caption;
        std::vector<Image> frames;
        int width, height;
    };
    std::vector<Cell> cells;
    for (const auto& [name, meta] : tree_.meta()) {
        if (name.rfind("sprite-", 0) != 0) continue;
        int id = meta["id"];
        int fw = meta["frameWidth"], fh = meta["frameHeight"];
        for (const auto& anim : meta["animations"]) {
            int k = anim["id"];
            Image strip = tree_.image("assets/graphics/1x/sprite-" + std::to_string(id) + "-" + std::to_string(k) + ".png");
            Cell cell{std::to_string(id) + "-" + std::to_string(k) + " " + anim["name"].get<std::string>(), {}, 0, 0};
            int across = anim["across"];
            for (int f = 0; f < anim["numFrames"].get<int>(); ++f)
                cell.frames.push_back(strip.crop((f % across) * fw, (f / across) * fh, fw, fh).scaled(kZoom));
            int framesWidth = static_cast<int>(cell.frames.size()) * (fw * kZoom + 4);
            cell.width = std::max(framesWidth, label.textWidth(cell.caption)) + 12;
            cell.height = fh * kZoom + 18;
            cells.push_back(std::move(cell));
        }
    }
    const int pageWidth = 1200;
    int x = 0, y = 0, rowHeight = 0;
    std::vector<std::pair<int, int>> at;
    for (const auto& c : cells) {
        if (x + c.width > pageWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        at.push_back({x, y});
        x += c.width;
        rowHeight = std::max(rowHeight, c.height);
    }
    Image sheet(pageWidth, y + rowHeight + 4, colour(tree_, "sky1"));
    std::uint32_t back = colour(tree_, "sky2");
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto& c = cells[i];
        auto [cx, cy] = at[i];
        drawText(sheet, label, c.caption, cx + 4, cy + 3);
        int fx = cx + 4;
        for (const auto& f : c.frames) {
            sheet.fillRect(fx, cy + 14, f.width(), f.height(), back);
            sheet.blit(f, fx, cy + 14, true);
            fx += f.width() + 4;
        }
    }
    sheet.writePng(out.string());
}

void ReviewImages::fonts(const fs::path& out) const {
    (void)out;
}

void ReviewImages::level(int sceneID, const std::string& name, const fs::path& out) const {
    (void)sceneID;
    (void)name;
    (void)out;
}

}  // namespace tools::content
