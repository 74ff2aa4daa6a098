/*
 * Holds the table of static behaviour calls that can be checked by name, one row for each call. A
 * row gives the name, the kinds of its parameters in order, and a further list of values that is
 * empty except for runLater and runPeriodically, which carry one null there. The rows are plain
 * data and call nothing themselves; whoever reads the table does the work. A change to a call's
 * name or parameters has to be repeated in its row.
 */
#include "StaticCallRows.h"

namespace behavior_test {

namespace {
using K = core::FieldKind;
// Short names let a row read like a signature: {S, S, D} for setValueForScene is two strings and
// then a value of any kind.
constexpr K D = K::Dynamic, B = K::Bool, I = K::Int, F = K::Float, S = K::String, O = K::Object;
}  // namespace

const std::vector<StaticCallRow>& behaviorCallRows() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and callers in other files do not depend on the order in which statics are set up.
  static const std::vector<StaticCallRow> rows = {
      // Values
      {"sameAs", {D, D}, {}},
      {"sameAsAny", {D, D, D}, {}},
      {"asBoolean", {D}, {}},
      {"strCompare", {D, D, I}, {}},
      {"strCompareBefore", {D, D}, {}},
      {"strCompareAfter", {D, D}, {}},
      {"asNumber", {D}, {}},
      {"hasValue", {D}, {}},
      {"isPrimitive", {D}, {}},
      {"getDefaultValue", {D}, {}},
      {"getGroupByName", {S}, {}},
      // GameAttributes
      {"setGameAttribute", {S, D}, {}},
      {"getGameAttribute", {S}, {}},
      {"setSavable", {S, B}, {}},
      // Tasks
      {"runLater", {F, O, O}, {core::Dynamic()}},
      {"runPeriodically", {F, O, O}, {core::Dynamic()}},
      {"getStepSize", {}, {}},
      // SceneBehaviors
      {"sceneHasBehavior", {S}, {}},
      {"enableBehaviorForScene", {S}, {}},
      {"disableBehaviorForScene", {S}, {}},
      {"isBehaviorEnabledForScene", {S}, {}},
      {"getValueForScene", {S, S}, {}},
      {"setValueForScene", {S, S, D}, {}},
      {"shoutToScene", {S, O}, {}},
      {"sayToScene", {S, S, O}, {}},
      // Regions
      {"getLastCreatedRegion", {}, {}},
      {"getAllRegions", {}, {}},
      {"getRegion", {I}, {}},
      {"removeRegion", {I}, {}},
      {"createBoxRegion", {F, F, F, F}, {}},
      {"createCircularRegion", {F, F, F}, {}},
      {"isInRegion", {O, O}, {}},
      {"getActorsInRegion", {O}, {}},
      // Scenes
      {"getScene", {}, {}},
      {"getCurrentScene", {}, {}},
      {"getIDForScene", {S}, {}},
      {"getCurrentSceneName", {}, {}},
      {"getSceneWidth", {}, {}},
      {"getSceneHeight", {}, {}},
      {"getTileWidth", {}, {}},
      {"getTileHeight", {}, {}},
      {"switchScene", {I, O, O}, {}},
      {"reloadCurrentScene", {O, O}, {}},
      // Transitions
      {"createPixelizeOut", {F, I}, {}},
      {"createPixelizeIn", {F, I}, {}},
      {"createBubblesOut", {F, D}, {}},
      {"createBubblesIn", {F, D}, {}},
      {"createBlindsOut", {F, D}, {}},
      {"createBlindsIn", {F, D}, {}},
      {"createRectangleOut", {F, D}, {}},
      {"createRectangleIn", {F, D}, {}},
      {"createSlideTransition", {F, D}, {}},
      {"createSlideUpTransition", {F}, {}},
      {"createSlideDownTransition", {F}, {}},
      {"createSlideLeftTransition", {F}, {}},
      {"createSlideRightTransition", {F}, {}},
      {"createCrossfadeTransition", {F}, {}},
      {"createFadeOut", {F, D}, {}},
      {"createFadeIn", {F, D}, {}},
      {"createCircleOut", {F, D}, {}},
      {"createCircleIn", {F, D}, {}},
  };
  return rows;
}

}  // namespace behavior_test
