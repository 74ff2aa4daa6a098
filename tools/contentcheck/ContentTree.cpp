#include "ContentTree.h"

#include "contentkit/TextSource.h"
#include "fontgen/PixelFont.h"

#include <fstream>

namespace tools::content {

namespace fs = std::filesystem;

ContentTree::ContentTree(fs::path game, fs::path stage, fs::path content)
    : game_(std::move(game)), content_(std::move(content)), palette_(Palette::load((content_ / "palette.txt").string())) {
    for (const auto& unit : fs::directory_iterator(stage)) {
        fs::path metaDir = unit.path() / "meta";
        if (!fs::is_directory(metaDir)) continue;
        for (const auto& file : fs::directory_iterator(metaDir)) {
            if (file.path().extension() != ".json") continue;
            std::ifstream in(file.path());
            meta_[file.path().stem().string()] = nlohmann::json::parse(in);
        }
    }
}

const nlohmann::json* ContentTree::metaOf(const std::string& name) const {
    auto it = meta_.find(name);
    return it == meta_.end() ? nullptr : &it->second;
}

Image ContentTree::image(const std::string& assetId) const { return Image::readPng((game_ / assetId).string()); }

FontSheet ContentTree::labelFont(std::uint32_t inkRgba) const {
    return PixelFont::parse(TextSource::load((content_ / "fonts" / "pixel-small.txt").string()), inkRgba);
}

}  // namespace tools::content
