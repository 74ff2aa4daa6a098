/*
 * Resets the shared game attributes on entry, so that each new game starts from the same values,
 * then hands over to four listeners. The half-second tick flips _draw, and the drawing listener
 * reads it to show or leave out the last line. The two key listeners act only while the script is
 * enabled, one changing the scene and the other the sound.
 */
#include "scripts/SceneEvents_3.h"

#include "behavior/Script.h"
#include "engine/Engine.h"
#include "models/scene/layers/RegularLayer.h"
#include "graphics/BitmapWrapper.h"
#include "graphics/G.h"
#include "scripts/ScriptSupport.h"

namespace scripts {

using com::tessary::Engine;
using com::tessary::graphics::G;

DD_DEFINE_SCENE_SCRIPT(SceneEvents_3)

void SceneEvents_3::declare(Declaration<Self>& d) {
  d.attr("IM", &Self::_IM)
      .attr("counter", &Self::_counter, 0.0)
      .attr("Ycounter", &Self::_Ycounter, 0.0)
      .attr("Ycorr", &Self::_Ycorr, 0.0)
      .attr("draw", &Self::_draw, false);
}

namespace {
// Empties the list in place; the same list object stays in the attribute.
void emptyList(const std::string& name) {
  if (core::Array* list = gameList(name)) list->clear();
}
void emptyMap(const std::string& name) {
  core::StringMap* map = gameMap(name);
  if (!map) return;
  // The keys are gathered before the first removal, so the loop walks this array and not the map
  // it is shrinking.
  core::Ref<core::Array> keys = map->keysArray();
  for (size_t i = 0; i < keys->size(); ++i) map->remove((*keys)[i].asString());
}
}  // namespace

void SceneEvents_3::init() {
  stopAllSounds();
  setVolumeForAllSounds(1);
  for (int32_t channel : {0, 1, 2, 7}) setVolumeForChannel(1, channel);
  // The loop must start after stopAllSounds, which would otherwise end it at once.
  loopSoundOnChannel(getSound(57), 2);
  storeGameAttribute("life", Dynamic(5));
  storeGameAttribute("score", Dynamic(0));
  storeGameAttribute("provenienza", Dynamic("menu"));
  emptyList("IMlist");
  emptyMap("enemyMAP");
  emptyMap("colorMAP");
  storeGameAttribute("TIMER", Dynamic(180));
  runPeriodically(500, bindListener(this, &Self::blink), nullptr);
  addWhenDrawingListener(nullptr, bindListener(this, &Self::draw));
  addKeyStateListener("start", bindListener(this, &Self::onStart));
  addKeyStateListener("mute", bindListener(this, &Self::onMute));
}

void SceneEvents_3::blink(core::Args) {
  if (enabled(*this)) _draw = !_draw;
}

void SceneEvents_3::draw(core::Args args) {
  if (!enabled(*this) || args.empty()) return;
  G* g = args[0].as<G>();
  if (!g) return;
  setDrawingLayer(SceneLayer(Engine::engine->getLayerById(1, true)));
  const double c = getSceneWidth() * 0.5;
  const double h = getSceneHeight();
  static const std::string logoWord = "didevuvo";
  auto centred = [&](std::string_view text, double y) { g->drawString(text, c - textWidth(*g, text) / 2, y); };

  useFont(*g, 53);
  centred("WELCOME TO", 3);
  useFont(*g, 54);
  // logoWord is only measured, never drawn: its width sets where the two logo parts start. It is
  // measured again after the change to font 66, since the same word has another width there.
  g->drawString(" akebook", c - textWidth(*g, logoWord) / 2 + 6, 23);
  useFont(*g, 66);
  const double logoWidth = textWidth(*g, logoWord);
  g->drawString("f", c - logoWidth / 2 - 9 + 6, 23);
  g->fillColor = 0xFFFFFF;
  // The panel reaches 10 pixels past the measured word on both sides and ends 10 above the scene's
  // bottom: with a height of 480 it runs from 63 to 470. It is filled before the lines below are
  // drawn, or it would cover them.
  g->fillRect(c - logoWidth / 2 - 10, 63, logoWidth + 20, h - 73);
  useFont(*g, 41);
  centred("we exchange your", 68);
  centred("DUSK", 88);
  centred("and", 108);
  centred("DUNES!", 128);
  useFont(*g, 55);
  centred("subscribe to continue", h - 45);
  if (_draw) {
    useFont(*g, 55);
    centred("press space to start", h - 22);
  }
}

void SceneEvents_3::onStart(core::Args args) {
  // The listener's first argument must read as true, so a call that passes false does not switch
  // the scene.
  if (!enabled(*this) || args.empty() || !args[0].toBool()) return;
  switchScene(5, nullptr, createCrossfadeTransition(0.3));
}

void SceneEvents_3::onMute(core::Args args) {
  if (!enabled(*this) || args.empty() || !args[0].toBool()) return;
  toggleSound();
}

}  // namespace scripts
