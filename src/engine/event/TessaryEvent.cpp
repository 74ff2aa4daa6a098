/*
 * Builds events and publishes their class for access by name. The constructor turns any payload
 * into text once, so readers of data1 deal with a string whatever the poster passed. registerClass
 * exposes the constructor, the two fields and the type constants.
 */
#include "engine/event/TessaryEvent.h"

#include "core/ClassBuilder.h"

namespace com::tessary::event {

DD_DEFINE_CLASS(TessaryEvent, "com.tessary.event.TessaryEvent")

TessaryEvent::TessaryEvent(int32_t type, const core::Dynamic& data1)
    : type(type), data1(data1.isNull() ? std::string() : data1.toString()) {}

void TessaryEvent::registerClass() {
  core::ClassBuilder<TessaryEvent> b(staticClass());
  b.ctor<int32_t, core::Dynamic>().field("type", &TessaryEvent::type).field("data1", &TessaryEvent::data1);
  // A constant added to the header needs a row here as well, or it cannot be looked up by name
  // through this class.
  const std::pair<const char*, int32_t> constants[] = {
      {"AD_USER_OPEN", AD_USER_OPEN},
      {"AD_USER_CLOSE", AD_USER_CLOSE},
      {"AD_LOADED", AD_LOADED},
      {"AD_FAILED", AD_FAILED},
      {"AD_CLICKED", AD_CLICKED},
      {"FULL_AD_USER_OPEN", FULL_AD_USER_OPEN},
      {"FULL_AD_USER_CLOSE", FULL_AD_USER_CLOSE},
      {"FULL_AD_LOADED", FULL_AD_LOADED},
      {"FULL_AD_FAILED", FULL_AD_FAILED},
      {"FULL_AD_CLICKED", FULL_AD_CLICKED},
      {"GAME_CENTER_READY", GAME_CENTER_READY},
      {"GAME_CENTER_SCORE", GAME_CENTER_SCORE},
      {"GAME_CENTER_ACHIEVEMENT", GAME_CENTER_ACHIEVEMENT},
      {"GAME_CENTER_ACHIEVEMENT_RESET", GAME_CENTER_ACHIEVEMENT_RESET},
      {"GAME_CENTER_READY_FAIL", GAME_CENTER_READY_FAIL},
      {"GAME_CENTER_SCORE_FAIL", GAME_CENTER_SCORE_FAIL},
      {"GAME_CENTER_ACHIEVEMENT_FAIL", GAME_CENTER_ACHIEVEMENT_FAIL},
      {"GAME_CENTER_ACHIEVEMENT_RESET_FAIL", GAME_CENTER_ACHIEVEMENT_RESET_FAIL},
      {"KEYBOARD_EVENT", KEYBOARD_EVENT},
      {"KEYBOARD_DONE", KEYBOARD_DONE},
      {"KEYBOARD_SHOW", KEYBOARD_SHOW},
      {"KEYBOARD_HIDE", KEYBOARD_HIDE},
  };
  // Each callable keeps its own copy of the number, because the table is a local array that is
  // gone once this method returns.
  for (const auto& [name, value] : constants) b.staticValue(name, [v = value] { return core::Dynamic(v); });
}

}  // namespace com::tessary::event
