/*
 * Tests whether each scene can be played with the jump that the player's own values allow. The
 * jump's height and reach are computed per scene from its gravity, then the placements are checked
 * against the solid tiles, and last a search over standable cells looks for places from which an
 * exit cannot be reached. Failures are collected instead of thrown, while missing tile data ends
 * the run with an exception.
 */
#include "LevelCheck.h"

#include "ConsistencyCheck.h"
#include "ContentTree.h"
#include "SceneSource.h"
#include "scn/ScnFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <queue>
#include <set>

namespace tools::content {

namespace {

constexpr int kTile = 16;
// The player is taller than one tile, so standing takes two free rows.
constexpr int kPlayerW = 14, kPlayerH = 20;
constexpr int kSight = 200;

std::string oneDecimal(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

struct Box {
  int x, y, w, h;
  // Touching edges do not count: a box from x 0 with width 16 and one at x 16 are apart.
  bool overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// The ground layer's solid cells, read back from the packaged tile file.
class Ground {
 public:
  Ground(const ContentTree& tree, int sceneID) {
    const nlohmann::json* meta = tree.metaOf("scene-" + std::to_string(sceneID) + "-tiles");
    const nlohmann::json* set = tree.metaOf("tileset-200");
    if (!meta || !set) throw std::runtime_error("scene " + std::to_string(sceneID) + ": no compiled tiles");
    columns = (*meta)["columns"];
    rows = (*meta)["rows"];
    std::ifstream in(tree.game() / ("assets/data/scene-" + std::to_string(sceneID) + ".scn"),
                     std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto blocks = ScnFile::decode(bytes, static_cast<int>((*meta)["layers"].size()),
                                  "scene-" + std::to_string(sceneID) + ".scn");
    solid.assign(static_cast<std::size_t>(columns * rows), false);
    for (const auto& b : blocks) {
      if (b.layerID != (*meta)["collisionLayer"].get<int>()) continue;
      // The runs fill the grid row by row, so with 130 columns cell 131 is column 1 of row 1.
      // Empty runs, with a negative tile, have to advance the counter too, or all later tiles
      // would shift.
      int cell = 0;
      for (const auto& r : b.runs)
        for (int k = 0; k < r.length; ++k, ++cell)
          if (r.tile >= 0 && (*set)["tiles"][static_cast<std::size_t>(r.tile)]["solid"].get<bool>())
            solid[static_cast<std::size_t>(cell)] = true;
    }
  }
  // Defined outside the grid as well, so callers need no bounds test: the sides and everything
  // below are solid, and above the scene is open.
  bool at(int c, int r) const {
    if (c < 0 || c >= columns) return true;  // the scene's sides hold the player in
    if (r < 0) return false;
    if (r >= rows) return true;
    return solid[static_cast<std::size_t>(r * columns + c)];
  }
  // A cell the player can stand in: free, solid below, free above (20 px tall).
  bool standable(int c, int r) const { return !at(c, r) && !at(c, r - 1) && at(c, r + 1); }
  // The last pixel is y + h - 1, so a box does not touch the tile its edge merely meets. At y 281
  // with height 20 it covers rows 17 and 18.
  bool boxFree(const Box& b) const {
    for (int r = b.y / kTile; r <= (b.y + b.h - 1) / kTile; ++r)
      for (int c = b.x / kTile; c <= (b.x + b.w - 1) / kTile; ++c)
        if (at(c, r)) return false;
    return true;
  }
  int columns = 0, rows = 0;
  std::vector<bool> solid;
};

}  // namespace

// Adds up three phases: 75 ms slowed by gravity, the held time at full speed f, and the coasting
// after it. With f 10, t 0.2 and g 50 the rise is 0.61 + 2 + 1 = 3.61, or 36.1 px at 10 px per
// unit. The air time is 0.475 s up and 0.380 s down, which gives a reach of 85.5 px at 100 px per
// second.
LevelCheck::Envelope LevelCheck::envelope(double f, double t, double g) {
  const double before = 0.075;  // "Is Jumping?" turns true 75 ms after the start
  double v1 = f - g * before;
  double rise = (f + v1) / 2 * before;
  int holdSteps = static_cast<int>(std::floor(t * 1000 / 10));  // steps with Elapsed Jump Time ≤ t / step
  double hold = holdSteps * 0.010;
  rise += f * hold + f * f / (2 * g);
  double up = before + hold + f / g;
  // The fall starts from rest at the top and covers the whole rise, so its time follows from rise
  // = g t² / 2.
  double down = std::sqrt(2 * rise / g);
  return {rise * 10, (up + down) * 100, up + down};
}

void LevelCheck::check() {
  std::ifstream in(tree_.content() / "actors" / "Tourist.json");
  nlohmann::json tourist = nlohmann::json::parse(in);
  double force = 0, hold = 0;
  for (const auto& b : tourist["behaviours"])
    if (b["definition"] == 2) {
      force = b["values"]["Jump Force"];
      hold = b["values"]["Max Jump Time"];
    }
  auto scenes = SceneSource::loadAll(tree_);
  std::set<int> typesSeen;
  int likes = 0;
  for (int id : {5, 1, 0, 4}) {
    auto it = scenes.find(id);
    if (it == scenes.end()) {
      failures_.push_back("scene " + std::to_string(id) + ": no source");
      continue;
    }
    double g = it->second.source()["gravityY"];
    Envelope env = envelope(force, hold, g);
    report_.push_back("scene " + std::to_string(id) + " \"" + it->second.name() + "\": gravity " + oneDecimal(g) +
                      ", jump rise " + oneDecimal(env.risePixels) + " px, air " + oneDecimal(env.airSeconds * 1000) +
                      " ms, reach " + oneDecimal(env.reachPixels) + " px; steps up to " +
                      oneDecimal(0.6 * env.risePixels) + ", gaps up to " + oneDecimal(0.6 * env.reachPixels));
    // Scene 5 is the tutorial: it has no fixed entrances and needs no harmful creature.
    checkScene(it->second, env, id != 5);
    for (const auto& p : it->second.placements()) {
      typesSeen.insert(p.typeID);
      if (ConsistencyCheck::likesByType().count(p.typeID))
        likes += ConsistencyCheck::likesByType().at(p.typeID);
    }
  }
  // Runs after the loop because a creature type may appear in any one of the scenes.
  for (const auto& [type, value] : ConsistencyCheck::likesByType())
    if (!typesSeen.count(type)) failures_.push_back("levels: no creature of type " + std::to_string(type));
  report_.push_back("levels: likes total " + std::to_string(likes));
}

void LevelCheck::checkScene(const SceneSource& scene, const Envelope& env, bool level) {
  const std::string name = "scene " + std::to_string(scene.id()) + " \"" + scene.name() + "\"";
  auto fail = [&](const std::string& why) { failures_.push_back(name + ": " + why); };
  Ground ground(tree_, scene.id());
  if (ground.columns * kTile != scene.width() || ground.rows * kTile != scene.height())
    fail("tile grid does not cover the scene");

  std::vector<Box> spawns;
  if (level) {
    // The boxes end at y 301, in row 18, 3 px above the floor top at 304. They span columns 4 and
    // 5, and 120 and 121, which all need floor in row 19.
    spawns = {{77, 281, kPlayerW, kPlayerH}, {1933, 281, kPlayerW, kPlayerH}};
    for (const auto& s : spawns) {
      if (!ground.boxFree(s)) fail("spawn box at x " + std::to_string(s.x) + " is not free of tiles");
      for (int c = s.x / kTile; c <= (s.x + s.w - 1) / kTile; ++c)
        if (!ground.at(c, 19) || ground.at(c, 18))
          fail("no floor top at y 304 under the spawn box at x " + std::to_string(s.x));
    }
  }
  // Arrows: the left one at x 16, the right one at x 2080 (the tutorial's at its right end).
  std::vector<Box> exits;
  std::string arrows;
  for (const auto& p : scene.placements())
    if (p.type == "Arrow") {
      exits.push_back({p.x, p.y, p.width, p.height});
      arrows += " " + std::to_string(p.x);
      if (level && p.x != 16 && p.x != 2080)
        fail("arrow " + std::to_string(p.id) + " at x " + std::to_string(p.x));
      if (!level && p.x + p.width != scene.width() - kTile)
        fail("the tutorial arrow does not stand at its right end");
      if (!ground.at((p.x + p.width / 2) / kTile, (p.y + p.height) / kTile))
        fail("arrow " + std::to_string(p.id) + " does not rest on the floor");
    }
  if (exits.empty()) fail("no exit arrow");

  int harmful = 0;
  std::string creatures;
  for (const auto& p : scene.placements()) {
    Box box{p.x, p.y, p.width, p.height};
    int group = p.actor["groupID"];
    bool photographable = ConsistencyCheck::likesByType().count(p.typeID) > 0;
    if (photographable) creatures += " " + p.type;
    for (const auto& s : spawns)
      if (box.overlaps(s)) fail(p.type + " " + std::to_string(p.id) + " stands in a spawn box");
    if (!ground.boxFree(box)) fail(p.type + " " + std::to_string(p.id) + " overlaps solid tiles");
    int cx = p.x + p.width / 2;
    int feetRow = (p.y + p.height - 1) / kTile, belowRow = (p.y + p.height) / kTile;
    // Two conditions: the lower edge lies exactly on a tile boundary, and the tile under the
    // middle is solid. At y 288 with height 16 the edge is 304, so row 19 is tested.
    bool rests = (p.y + p.height) % kTile == 0 && ground.at(cx / kTile, belowRow);
    const nlohmann::json* distance = nullptr;
    for (int def : {15, 19})
      if (const auto* d = SceneSource::behaviourValue(p, def, "distance")) distance = d;
    if (group == 6) {
      ++harmful;
      // A creature without a patrol distance reaches only half its own width. With its middle at x
      // 400 and a distance of 3 tiles, the danger runs from 400 - 48 - 200 = 152 to 648, clear of
      // the left entrance, which ends at 91.
      int reach = distance ? distance->get<int>() * kTile : p.width / 2;
      int from = cx - reach - kSight, to = cx + reach + kSight;
      for (const auto& s : spawns)
        if (from < s.x + s.w && s.x < to)
          fail(p.type + " " + std::to_string(p.id) + " patrols or sees an entrance");
    }
    if (distance) {
      // One tile more than the patrol needs: a distance of 3 tests 4 columns on each side and the
      // middle one. The loop stops at the first bad column, so each creature is reported once.
      int d = distance->get<int>() + 1, col = cx / kTile;
      for (int c = col - d; c <= col + d; ++c)
        if (!ground.at(c, belowRow) || ground.at(c, feetRow)) {
          fail(p.type + " " + std::to_string(p.id) + ": no flat ground for " + std::to_string(d) +
               " tiles each side");
          break;
        }
    }
    if ((distance && group == 6) || p.typeID == 28)
      if (!rests) fail(p.type + " " + std::to_string(p.id) + " does not stand on the floor");
    if (p.typeID == 39) {
      const nlohmann::json* dist = SceneSource::behaviourValue(p, 30, "dist");
      // The space covers the drop and the body: a dist of 40 and a height of 12 need 52 free
      // pixels from the top of the sprite downwards.
      int need = (dist ? dist->get<int>() : 0) + p.height;
      if (p.y % kTile || !ground.at(cx / kTile, p.y / kTile - 1))
        fail("Tarantula " + std::to_string(p.id) + " does not hang under a ledge");
      for (int y = p.y; y < p.y + need; y += 1)
        if (ground.at(cx / kTile, y / kTile)) {
          fail("Tarantula " + std::to_string(p.id) + ": less than dist + height free below");
          break;
        }
    }
    // Tests the tile beside the creature's left edge, in the row of its feet.
    if (photographable && ground.at((p.x - 1) / kTile, feetRow))
      fail(p.type + " " + std::to_string(p.id) + " cannot be approached from the left");
  }
  if (level && harmful == 0) fail("no harmful creature");

  // Reachability over standable cells: walking, steps up to 60 % of the rise,
  // gaps up to 60 % of the reach, any drop.
  int stepRows = static_cast<int>(std::floor(0.6 * env.risePixels / kTile));
  int gapCols = static_cast<int>(std::floor(0.6 * env.reachPixels / kTile));
  auto neighbours = [&](int c, int r) {
    std::vector<std::pair<int, int>> out;
    // One column more than the gap, because the landing cell lies beyond it: 3 open columns are
    // crossed by moving 4. Rows run down to the bottom of the grid, since a drop has no limit.
    for (int dc = -(gapCols + 1); dc <= gapCols + 1; ++dc)
      for (int nr = r - stepRows; nr < ground.rows; ++nr) {
        int nc = c + dc;
        if (nc == c && nr == r) continue;
        if (!ground.standable(nc, nr)) continue;
        // Walking or dropping needs no jump across more than the gap limit;
        // both only reach cells whose columns in between are open at the jump height.
        bool clear = true;
        // The columns in between have to be free in the row of the higher cell and the row above
        // it, room for the player's two rows. Adjacent columns have nothing in between and pass.
        int top = std::min(r, nr) - 1;
        for (int k = std::min(c, nc) + 1; k < std::max(c, nc) && clear; ++k)
          for (int rr = top; rr <= std::min(r, nr) && clear; ++rr)
            if (ground.at(k, rr)) clear = false;
        if (clear) out.push_back({nc, nr});
      }
    return out;
  };
  auto key = [&](int c, int r) { return r * ground.columns + c; };
  auto reachFrom = [&](std::vector<std::pair<int, int>> starts) {
    std::set<int> seen;
    std::queue<std::pair<int, int>> q;
    for (auto s : starts)
      if (seen.insert(key(s.first, s.second)).second) q.push(s);
    while (!q.empty()) {
      auto [c, r] = q.front();
      q.pop();
      for (auto n : neighbours(c, r))
        if (seen.insert(key(n.first, n.second)).second) q.push(n);
    }
    return seen;
  };
  auto standCells = [&](const Box& b) {
    std::vector<std::pair<int, int>> cells;
    // A standing cell is found in the row of the feet, so the rows run to the box's lower edge.
    // The first entrance gives row 18, since row 17 has no solid tile below it.
    for (int c = b.x / kTile; c <= (b.x + b.w - 1) / kTile; ++c)
      for (int r = b.y / kTile; r <= (b.y + b.h) / kTile; ++r)
        if (ground.standable(c, r)) cells.push_back({c, r});
    return cells;
  };
  std::vector<std::pair<int, int>> starts;
  if (level)
    for (const auto& s : spawns)
      for (auto cell : standCells(s)) starts.push_back(cell);
  for (const auto& p : scene.placements())
    if (p.type == "Tourist")
      for (auto cell : standCells({p.x, p.y, p.width, p.height})) starts.push_back(cell);
  auto reachable = reachFrom(starts);
  int surfaces = static_cast<int>(reachable.size());
  for (const auto& e : exits) {
    auto targets = standCells(e);
    std::set<int> goal;
    for (auto t : targets) goal.insert(key(t.first, t.second));
    int trapped = 0;
    for (int cell : reachable) {
      // Searched afresh from each reachable cell, because a drop cannot always be climbed again:
      // being reachable from the start does not prove a way out of a pit. The remainder and the
      // quotient undo key().
      auto from = reachFrom({{cell % ground.columns, cell / ground.columns}});
      bool found = false;
      for (int g : goal) found |= from.count(g) > 0;
      if (!found) ++trapped;
    }
    // Without a goal cell each reachable surface also counts as trapped, so this failure explains
    // the one that may follow it.
    if (goal.empty()) fail("the arrow at x " + std::to_string(e.x) + " has no standable cell");
    if (trapped)
      fail(std::to_string(trapped) + " reachable surfaces cannot reach the arrow at x " +
           std::to_string(e.x));
  }
  report_.push_back(name + ": arrows at x" + arrows + ", " + std::to_string(harmful) +
                    " harmful, creatures:" + creatures + "; " + std::to_string(surfaces) +
                    " reachable surfaces, steps up to " + std::to_string(stepRows) + " tiles, gaps up to " +
                    std::to_string(gapCols) + " tiles");
}

}  // namespace tools::content
