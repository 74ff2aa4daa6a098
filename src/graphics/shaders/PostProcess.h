#pragma once
// One full-screen post-processing pass: when rendered it draws its capture
// texture through its fragment program onto a quad covering the target, the
// next installed pass's texture or the screen. Named float uniforms are queued
// when set or tweened and uploaded at the next render; the four built-in ones
// (uImage0, uTime, uResolution, uResolutionUs) at every render.
//
// Owns its texture, program, vertex buffer, uniform records and tweens; the
// name map, the upload queue and the tween map are the lists scripts reach by
// name, and entries a script puts there that are not records or tweens are
// passed over. Its
// effect (BasicShader) owns it; it points back with a plain pointer, and while
// it sits in a container (installed on the engine's shader layer) it also
// holds the effect, so an installed effect lives until it is removed.

#include <string>
#include <vector>

#include "core/Array.h"
#include "core/Dynamic.h"
#include "core/Maps.h"
#include "platform/display/CustomDisplayObject.h"
#include "platform/events/EventDispatcher.h"
#include "utils/motion/OwnerLink.h"

namespace platform::render {
class RenderTexture;
}
namespace com::tessary::utils::motion {
class EasingFunction;
class TweenFloat;
}  // namespace com::tessary::utils::motion

namespace com::tessary::graphics::shaders {

class BasicShader;
class Shader;

class PostProcess : public platform::display::CustomDisplayObject {
  DD_OBJECT(PostProcess)
 public:
  // A named uniform: its location in the pass's program and the value to
  // upload, a number or an array of numbers. Shared by the name map and the
  // upload queue.
  struct Uniform : core::Object {
    DD_OBJECT(Uniform)
   public:
    int32_t id = -1;
    core::Dynamic value;
  };

  // literal: the source is the fragment program's text; otherwise it is the
  // asset path of a fragment program or of a ".glslx" document, whose
  // failures (no document, no fragment, more than text) throw
  // core::ThrownString.
  PostProcess(BasicShader* owner, const std::string& source, bool literal = false);
  ~PostProcess() override;
  PostProcess(const PostProcess&) = delete;
  PostProcess& operator=(const PostProcess&) = delete;

  static constexpr int32_t UNIFORM_NOT_FOUND = -1;
  // The standard vertex program.
  static const std::string vertexShader;
  // A new array of the quad's 24 numbers (x, y, u, v per vertex).
  static core::Ref<core::Array> vertices();
  static bool isSupported() { return true; }

  core::Ref<platform::render::RenderTexture> texture;
  core::Ref<Shader> fullScreenShader;
  unsigned buffer = 0;
  BasicShader* basicShader = nullptr;
  double time = 0;
  double timeScale = 1;
  int32_t vertexSlot = -1;
  int32_t texCoordSlot = -1;
  int32_t imageUniform = -1;
  int32_t resolutionUniform = -1;
  int32_t resolutionUsUniform = -1;
  int32_t timeUniform = -1;
  // Uniform name to its Uniform record. The three lists are made with the
  // pass and never replaced (read-only by name).
  core::Ref<core::StringMap> uniforms = core::make<core::StringMap>();
  // Uniform records waiting for the next render; a record may be queued more
  // than once.
  core::Ref<core::Array> changedUniforms = core::make<core::Array>();
  // Uniform name to the TweenFloat that tweens it.
  core::Ref<core::StringMap> uniformTweens = core::make<core::StringMap>();

  // Replaces the capture texture by one of the window's size.
  void rebuild();
  // A new capture texture of the size; the one it replaces is not disposed
  // (it goes when its last holder lets go).
  void createTexture(int32_t width, int32_t height);
  // Makes the capture texture the target of the frame's drawing, cleared.
  void capture();
  void setUniform(const std::string& name, const core::Dynamic& value);
  // -1 for a name never set; 0 for a value that is not a number.
  double getUniform(const std::string& name) const;
  void tweenUniform(const std::string& name, double value, double duration = 1,
                    core::Ref<utils::motion::EasingFunction> easing = nullptr);

  void render(platform::render::RenderContext& ctx) override;

 private:
  // Where this pass draws: the texture of its effect's target when that
  // target's pass is installed after this one, else null (the screen).
  platform::render::RenderTexture* outputTexture() const;
  void uploadQueued();
  // The record of the name, or null.
  Uniform* record(const std::string& name) const;

  // The program drawn with when fullScreenShader did not link: a plain copy.
  core::Ref<Shader> copy_;
  int32_t copyVertexSlot_ = -1, copyTexCoordSlot_ = -1, copyImageUniform_ = -1;
  uint32_t generation_ = 0;    // the renderer context generation that made buffer
  std::vector<float> floats_;  // array uploads, kept between renders
  // Every tween this pass made, whatever became of uniformTweens' entries:
  // they call back into the pass through link_, which the pass clears when
  // it goes, and it cancels them then too.
  std::vector<core::Ref<utils::motion::TweenFloat>> madeTweens_;
  core::Ref<utils::motion::OwnerLink<PostProcess>> link_;  // made with the first tween
  core::Ref<BasicShader> installedOwner_;
  platform::events::ListenerId added_ = 0, removed_ = 0;
};

}  // namespace com::tessary::graphics::shaders
