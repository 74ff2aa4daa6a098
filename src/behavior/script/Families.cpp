// The families of Script's static calls, registered in turn. Each engineer
// edits only the block of their own families.
#include "behavior/Script.h"
#include "core/ClassBuilder.h"

namespace com::tessary::behavior::script {

void registerFamilies(core::ClassBuilder<Script>& b) {
  // Behaviour work.
  registerListeners(b);
  registerValues(b);
  registerGameAttributes(b);
  registerTasks(b);
  registerSceneBehaviors(b);
  registerRegions(b);
  registerScenes(b);
  registerTransitions(b);

  // Scripting-call work.
  registerLayers(b);
  registerBackgrounds(b);
  registerTiles(b);
  registerInputCalls(b);
  registerActors(b);
  registerPhysics(b);
  registerSound(b);
  registerSystem(b);
  registerSaving(b);
  registerWeb(b);
  registerServices(b);
  registerAtlases(b);
  registerFilters(b);
  registerImages(b);
  registerImageText(b);
}

}  // namespace com::tessary::behavior::script
