/*
 * Places the images of a game list on the HUD once at start, then leaves the rest to listeners
 * that share two flags. The delayed call sets _draw, which opens the key listener and lets the
 * half-second tick flip _draw2. The drawing listener reads both flags in every frame, so before
 * the delay has passed it draws nothing.
 */
#include "scripts/SceneEvents_2.h"

#include "behavior/Script.h"
#include "engine/Engine.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/G.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

using com::tessary::Engine;
using com::tessary::graphics::BitmapWrapper;
using com::tessary::graphics::G;

DD_DEFINE_SCENE_SCRIPT(SceneEvents_2)

void SceneEvents_2::declare(Declaration<Self>& d) {
  d.attr("IM", &Self::_IM)
      .attr("counter", &Self::_counter, 0.0)
      .attr("Ycounter", &Self::_Ycounter, 0.0)
      .attr("Ycorr", &Self::_Ycorr, 0.0)
      .attr("draw", &Self::_draw, false)
      .attr("draw2", &Self::_draw2, false);
}

void SceneEvents_2::init() {
  stopAllSounds();
  for (int32_t channel : {2, 1, 0}) setVolumeForChannel(1, channel);
  _Ycorr = 1;
  _counter = 0;
  _Ycounter = 0;
  if (core::Array* list = gameList("IMlist")) {
    const int32_t n = list->get_length();
    for (int32_t i = 0; i < n; ++i) {
      _IM = list->get(i).asRef<BitmapWrapper>();
      // Something else in the list takes no slot of the grid.
      if (!_IM) continue;
      const int32_t x = core::truncToInt(getScreenWidth() / 7.0 * _counter + 3);
      // _Ycorr is one more than the row, so each row gets a gap of 3 above it: with images 60 high
      // after scaling, row 0 lies at 3 and row 1 at 66. The height is the current image's, so rows
      // line up only when the images are equally high.
      const int32_t y = core::truncToInt(_IM->height() / Engine::SCALE * _Ycounter + _Ycorr * 3);
      attachImageToHUD(_IM, x, y);
      _counter += 1;
      if (_counter == 7) {
        _counter = 0;
        _Ycounter += 1;
        _Ycorr += 1;
      }
    }
  }
  runLater(3000, bindListener(this, &Self::showWorth), nullptr);
  addAnyKeyPressedListener(bindListener(this, &Self::onAnyKey));
  addWhenDrawingListener(nullptr, bindListener(this, &Self::draw));
  runPeriodically(500, bindListener(this, &Self::blink), nullptr);
}

void SceneEvents_2::showWorth(core::Args) {
  _draw = true;
  playSound(getSound(69));
}

void SceneEvents_2::onAnyKey(core::Args) {
  if (!enabled(*this) || !_draw) return;
  switchScene(3, createFadeOut(0.3, 255), createFadeIn(0.3, 255));
}

void SceneEvents_2::blink(core::Args) {
  // Without the _draw test the prompt could blink before keys are taken.
  if (enabled(*this) && _draw) _draw2 = !_draw2;
}

void SceneEvents_2::draw(core::Args args) {
  if (!enabled(*this) || args.empty()) return;
  G* g = args[0].as<G>();
  if (!g) return;
  const double c = getSceneWidth() * 0.5;
  const double m = getSceneHeight() * 0.5;
  auto centred = [&](std::string_view text, double y) { g->drawString(text, c - textWidth(*g, text) / 2, y); };
  if (_draw) {
    static const std::string header = "YOUR LIFE WAS WORTH";
    // The font is set before measuring, because textWidth uses the current one.
    useFont(*g, 41);
    const double w = textWidth(*g, header);
    g->fillColor = 0xFFFFFF;
    g->fillRect(c - w / 2 - 4, m - 14, w + 8, 55);
    centred(header, m - 10);
    // The text changes only with the score, so it is rebuilt only then.
    const double score = gameNumber("score");
    // worthScore_ starts at 0, so a score of 0 would look unchanged; the empty text forces the
    // first build.
    if (worthText_.empty() || score != worthScore_) {
      worthScore_ = score;
      worthText_ = numberText(score) + " LIKES";
    }
    centred(worthText_, m + 10);
  }
  if (_draw2) {
    useFont(*g, 55);
    centred("press any key to continue", m + 30);
  }
}

}  // namespace scripts
