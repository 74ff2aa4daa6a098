// The scripting-call work's rows of the static-call table: each static call
// with its parameter kinds, as the calls' tables give them, and the defaults
// of its trailing parameters. Kinds, one letter each: B Boolean, I 32-bit
// integer, F number, S text, O object, D dynamic value (one whose null means
// something).
#include "StaticCallRows.h"

#include <initializer_list>

namespace behavior_test {

namespace {
using core::Dynamic;

// Turns a compact table of script calls into the StaticCallRow list that other tests walk. Each
// entry gives a name, a string of kind letters and the trailing defaults; expand reads the entries
// in order, and kindOf turns each letter into a field kind. scriptCallRows builds the list on its
// first use and hands out the same one after that. ScriptCallsByNameTest looks up each name among
// Script's static calls and runs it with no arguments and then with one null per parameter, so
// both the names and the number of letters matter.
struct Row {
  // Used as it stands to look the call up, so it must match the registered spelling letter for
  // letter, as in "bringImagetoFront" with its small t. A name that is not registered stops the
  // by-name test at that row. That test also skips "exitGame" by comparing this text.
  const char* name;
  // One letter per parameter, in call order: "OFFO" means an object, two numbers and an object,
  // four parameters in all. A call without parameters has "", not a null pointer, because expand
  // reads up to the closing zero.
  const char* kinds;
  // These belong to the last parameters, in order. For "II" with the single default -2, only the
  // second integer has one; for "OFFFO" with 1.0 and null, they go to the last number and the last
  // object. An empty list means no defaults, which differs from a list holding one null, as
  // visitURL has for its second parameter.
  std::vector<Dynamic> defaults;
};

// Looks at one letter and keeps no state. The letters are case-sensitive, so a small 'b' is not
// read as Boolean.
core::FieldKind kindOf(char letter) {
  switch (letter) {
    case 'B': return core::FieldKind::Bool;
    case 'I': return core::FieldKind::Int;
    case 'F': return core::FieldKind::Float;
    case 'S': return core::FieldKind::String;
    case 'O': return core::FieldKind::Object;
    // 'D' has no case of its own and arrives here, together with whatever other letter is not
    // listed. A mistyped letter therefore becomes a dynamic parameter without an error, and the
    // parameter count still comes out the same.
    default: return core::FieldKind::Dynamic;
  }
}

// Gives one output row per entry, in the same order. It does not look for repeated names, nor
// compare the number of defaults with the number of letters, so the table itself has to keep those
// right.
std::vector<StaticCallRow> expand(std::initializer_list<Row> rows) {
  std::vector<StaticCallRow> out;
  // Taken by reference to avoid copying each entry. The elements of an initializer list are const,
  // so the defaults are copied into the new row and cannot be moved out.
  for (const Row& r : rows) {
    // The parameter list starts empty and is filled from the letters next, while the defaults are
    // taken over whole. They are not lined up with parameters here; whoever reads the row counts
    // them from the end.
    StaticCallRow row{r.name, {}, r.defaults};
    // Stops at the string's closing zero, so "" adds nothing. For saveData, "SSDO" appends String,
    // String, Dynamic and Object, giving four parameters; for resizeImage, "OFFB" gives Object,
    // Float, Float and Bool, whose last three match its three defaults.
    for (const char* k = r.kinds; *k; ++k) row.parameters.push_back(kindOf(*k));
    // The row is complete at this point and not used again in this turn of the loop, so its
    // vectors can be moved instead of copied.
    out.push_back(std::move(row));
  }
  return out;
}
}  // namespace

// The reference stays valid until the program ends its static objects, so callers may loop over it
// or keep it. It is const because all callers share the one list.
const std::vector<StaticCallRow>& scriptCallRows() {
  // Being static inside the function, the list is built on the first call and not at program
  // start, so the dynamic values in it do not depend on the order in which static objects of other
  // source files are set up. The order of the entries is also the order in which the by-name test
  // runs the calls on one engine, so state left by an earlier call is there for the later ones.
  static const std::vector<StaticCallRow> rows = expand({
    // layers, camera and screen
    {"setBlendModeForLayer", "OD", {}},
    {"showTileLayer", "O", {}},
    {"hideTileLayer", "O", {}},
    {"fadeTileLayerTo", "OFFO", {}},
    {"getTileLayerOpacity", "O", {}},
    {"getTopLayer", "", {}},
    {"getMiddleLayer", "", {}},
    {"getBottomLayer", "", {}},
    {"getTileLayerAt", "O", {}},
    {"getScreenX", "", {}},
    {"getScreenY", "", {}},
    {"getScreenXCenter", "", {}},
    {"getScreenYCenter", "", {}},
    {"startShakingScreen", "FF", {Dynamic(0.05), Dynamic(0.5)}},
    {"stopShakingScreen", "", {}},
    {"setDrawingLayer", "O", {}},
    {"setDrawingLayerToActorLayer", "O", {}},
    {"setDrawingLayerToSceneLayer", "", {}},
    {"getCamera", "", {}},
    // backgrounds
    {"setColorBackground", "II", {Dynamic(-2)}},
    {"setScrollSpeedForBackground", "OFF", {}},
    {"setScrollFactorForLayer", "OFF", {}},
    {"changeBackground", "OS", {}},
    {"changeBackgroundImage", "OO", {}},
    {"addBackground", "SSI", {}},
    {"addBackgroundFromImage", "OBSI", {}},
    {"addTileLayer", "SI", {}},
    // tiles
    {"getTilesetIDByName", "S", {}},
    {"getTileAt", "IIO", {}},
    {"tileExistsAt", "IIO", {}},
    {"tileCollisionAt", "IIO", {}},
    {"getTilePosition", "DF", {}},
    {"getTileIDAt", "IIO", {}},
    {"getTileColIDAt", "IIO", {}},
    {"getTileDataAt", "IIO", {}},
    {"getTilesetIDAt", "IIO", {}},
    {"setTileAt", "IIOII", {}},
    {"removeTileAt", "IIO", {}},
    {"createDynamicTile", "OFFIFF", {}},
    {"getTileForCollision", "OO", {}},
    {"getTileDataForCollision", "OO", {}},
    {"getTilePositionForCollision", "DOO", {}},
    // input, actors and physics
    {"isMouseDown", "", {}},
    {"isMousePressed", "", {}},
    {"isMouseReleased", "", {}},
    {"getMouseX", "", {}},
    {"getMouseY", "", {}},
    {"getMouseWorldX", "", {}},
    {"getMouseWorldY", "", {}},
    {"getMousePressedX", "", {}},
    {"getMousePressedY", "", {}},
    {"getMouseReleasedX", "", {}},
    {"getMouseReleasedY", "", {}},
    {"showCursor", "", {}},
    {"hideCursor", "", {}},
    {"charFromCharCode", "I", {}},
    {"isCtrlDown", "", {}},
    {"isShiftDown", "", {}},
    {"simulateKeyPress", "S", {}},
    {"simulateKeyRelease", "S", {}},
    {"isKeyDown", "S", {}},
    {"isKeyPressed", "S", {}},
    {"isKeyReleased", "S", {}},
    {"getLastCreatedActor", "", {}},
    {"createActor", "OFFI", {}},
    {"createRecycledActor", "OFFI", {}},
    {"createRecycledActorOnLayer", "OFFO", {}},
    {"recycleActor", "O", {}},
    {"createActorInNextScene", "OFFI", {}},
    {"getActorTypeByName", "S", {}},
    {"getActorType", "I", {}},
    {"getAllActorTypes", "", {}},
    {"getActorsOfType", "O", {}},
    {"getActor", "I", {}},
    {"getActorGroup", "I", {}},
    {"setGravity", "FF", {}},
    {"getGravity", "", {}},
    {"enableContinuousCollisions", "", {}},
    {"toPhysicalUnits", "F", {}},
    {"toPixelUnits", "F", {}},
    {"makeActorNotPassThroughTerrain", "O", {}},
    {"makeActorPassThroughTerrain", "O", {}},
    // sound
    {"mute", "", {}},
    {"unmute", "", {}},
    {"getSound", "I", {}},
    {"getSoundByName", "S", {}},
    {"playSound", "O", {}},
    {"loopSound", "O", {}},
    {"playSoundOnChannel", "OI", {}},
    {"loopSoundOnChannel", "OI", {}},
    {"stopSoundOnChannel", "I", {}},
    {"pauseSoundOnChannel", "I", {}},
    {"resumeSoundOnChannel", "I", {}},
    {"setVolumeForChannel", "FI", {}},
    {"setPanningForChannel", "FI", {}},
    {"stopAllSounds", "", {}},
    {"setVolumeForAllSounds", "F", {}},
    {"fadeInSoundOnChannel", "IF", {}},
    {"fadeOutSoundOnChannel", "IF", {}},
    {"fadeSoundOnChannel", "IFF", {}},
    {"fadeInForAllSounds", "F", {}},
    {"fadeOutForAllSounds", "F", {}},
    {"fadeForAllSounds", "FF", {}},
    {"getPositionForChannel", "I", {}},
    {"setPositionForChannel", "II", {}},
    {"getSoundLengthForChannel", "I", {}},
    {"getSoundLength", "O", {}},
    // images
    {"newImage", "II", {}},
    {"captureScreenshot", "", {}},
    {"getExternalImage", "S", {}},
    {"loadImageFromURL", "SO", {}},
    {"getSubImage", "OIIII", {}},
    {"resizeImage", "OFFB", {Dynamic(1.0), Dynamic(1.0), Dynamic(true)}},
    {"imageGetPixel", "OII", {}},
    {"imageToText", "O", {}},
    {"imageFromText", "D", {}},
    {"toBase64", "O", {}},
    {"fromBase64", "S", {}},
    {"drawImageOnImage", "OOIID", {}},
    {"clearImage", "O", {}},
    {"clearImagePartially", "OIIII", {}},
    {"clearImageUsingMask", "OOII", {}},
    {"retainImageUsingMask", "OOII", {}},
    {"fillImage", "OI", {Dynamic(0)}},
    {"filterImage", "OO", {}},
    {"imageSetPixel", "OIII", {}},
    {"imageSwapColor", "OII", {Dynamic(0), Dynamic(0)}},
    {"flipImageHorizontal", "O", {}},
    {"flipImageVertical", "O", {}},
    {"drawTextOnImage", "OSIIO", {}},
    {"getImageForActor", "O", {}},
    {"attachImageToActor", "OOIII", {Dynamic(0)}},
    {"removeImage", "O", {}},
    {"attachImageToHUD", "OII", {}},
    {"attachImageToLayer", "OOIII", {Dynamic(0)}},
    {"setOrderForImage", "OI", {}},
    {"getOrderForImage", "O", {}},
    {"bringImageBack", "O", {}},
    {"bringImageForward", "O", {}},
    {"bringImageToBack", "O", {}},
    {"bringImagetoFront", "O", {}},
    {"setXForImage", "OF", {}},
    {"setYForImage", "OF", {}},
    {"setOriginForImage", "OFF", {}},
    {"setFilterForImage", "OO", {}},
    {"clearFiltersForImage", "O", {}},
    {"moveImageTo", "OFFFO", {Dynamic(1.0), Dynamic()}},
    {"moveImageBy", "OFFFO", {Dynamic(1.0), Dynamic()}},
    {"spinImageTo", "OFFO", {Dynamic(1.0), Dynamic()}},
    {"spinImageBy", "OFFO", {Dynamic(1.0), Dynamic()}},
    {"fadeImageTo", "OFFO", {Dynamic(1.0), Dynamic()}},
    {"growImageTo", "OFFFO", {Dynamic(1.0), Dynamic(1.0), Dynamic(1.0), Dynamic()}},
    // game state, fonts, random and system
    {"pause", "", {}},
    {"unpause", "", {}},
    {"pauseAll", "", {}},
    {"unpauseAll", "", {}},
    {"toggleFullScreen", "", {}},
    {"getScreenWidth", "", {}},
    {"getScreenHeight", "", {}},
    {"getStageWidth", "", {}},
    {"getStageHeight", "", {}},
    {"setOffscreenTolerance", "FFFF", {}},
    {"isTransitioning", "", {}},
    {"setTimeScale", "F", {}},
    {"getFont", "I", {}},
    {"randomFloat", "", {}},
    {"randomFloatBetween", "FF", {}},
    {"randomInt", "II", {}},
    {"enableDebugDrawing", "", {}},
    {"disableDebugDrawing", "", {}},
    {"gameURL", "", {}},
    {"exitGame", "", {}},
    // saving and loading
    {"saveGame", "SO", {}},
    {"loadGame", "SO", {}},
    {"saveData", "SSDO", {}},
    {"loadData", "SSO", {}},
    {"checkData", "SS", {}},
    // web
    {"openURLInBrowser", "S", {}},
    {"visitURL", "SO", {Dynamic()}},
    {"postToURL", "SSO", {Dynamic(""), Dynamic()}},
    {"defaultURLHandler", "O", {}},
    {"convertToPseudoUnicode", "S", {}},
    {"simpleTweet", "SS", {}},
    // outside services
    {"newgroundsShowAd", "", {}},
    {"newgroundsSetMedalPosition", "II", {}},
    {"newgroundsUnlockMedal", "S", {}},
    {"newgroundsSubmitScore", "SF", {}},
    {"newgroundsShowScore", "S", {}},
    {"newgroundsHelper", "D", {}},
    {"kongregateInitAPI", "", {}},
    {"kongregateSubmitStat", "SF", {}},
    {"kongregateIsGuest", "", {}},
    {"kongregateGetUsername", "", {}},
    {"kongregateGetUserID", "", {}},
    {"initGooglePlayGames", "", {}},
    {"stopGooglePlayGames", "", {}},
    {"getGPGConnectionInfo", "I", {}},
    {"showGPGAchievements", "", {}},
    {"showGPGLeaderboards", "", {}},
    {"showGPGLeaderboard", "S", {}},
    {"showGPGQuests", "", {}},
    {"unlockGPGAchievement", "S", {}},
    {"incrementGPGAchievement", "SI", {}},
    {"submitGPGScore", "SI", {}},
    {"updateGPGEvent", "SI", {}},
    {"getCompletedGPGQuests", "", {}},
    {"gameCenterInitialize", "", {}},
    {"gameCenterIsAuthenticated", "", {}},
    {"gameCenterGetPlayerName", "", {}},
    {"gameCenterGetPlayerID", "", {}},
    {"gameCenterShowLeaderboard", "S", {}},
    {"gameCenterShowAchievements", "", {}},
    {"gameCenterSubmitScore", "FS", {}},
    {"gameCenterSubmitAchievement", "SF", {}},
    {"gameCenterResetAchievements", "", {}},
    {"gameCenterShowBanner", "SS", {}},
    {"showAlert", "SS", {}},
    {"vibrate", "F", {}},
    {"showKeyboard", "", {}},
    {"hideKeyboard", "", {}},
    {"setKeyboardText", "S", {}},
    {"setIconBadgeNumber", "I", {}},
    // atlases
    {"loadAtlas", "I", {}},
    {"unloadAtlas", "I", {}},
    {"atlasIsLoaded", "I", {}},
    // colour filters
    {"createGrayscaleFilter", "", {}},
    {"createSepiaFilter", "", {}},
    {"createNegativeFilter", "", {}},
    {"createTintFilter", "IF", {Dynamic(0), Dynamic(1.0)}},
    {"createHueFilter", "F", {Dynamic(0.0)}},
    {"createSaturationFilter", "F", {Dynamic(0.0)}},
    {"createBrightnessFilter", "F", {Dynamic(0.0)}},
  });
  // From the second call on, the table above is not expanded again and control comes straight
  // here.
  return rows;
}

}  // namespace behavior_test
