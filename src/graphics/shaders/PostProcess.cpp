#include "graphics/shaders/PostProcess.h"

#include <pugixml.hpp>

#include "core/ClassBuilder.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "graphics/shaders/BasicShader.h"
#include "graphics/shaders/GlslSources.h"
#include "graphics/shaders/Shader.h"
#include "platform/assets/Assets.h"
#include "platform/events/EventNames.h"
#include "platform/render/GL.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "utils/motion/EasingFunction.h"
#include "utils/motion/TweenFloat.h"
#include "utils/motion/TweenManager.h"

namespace com::tessary::graphics::shaders {

namespace pr = platform::render;
using core::Dynamic;
using utils::motion::TweenFloat;

DD_DEFINE_CLASS(PostProcess, "com.tessary.graphics.shaders.PostProcess")
DD_DEFINE_CLASS(PostProcess::Uniform, "com.tessary.graphics.shaders.PostProcess.Uniform")

void PostProcess::Uniform::registerClass() {
  core::ClassBuilder<Uniform>(staticClass())
      .ctor<>()
      .field("id", &Uniform::id)
      .field("value", &Uniform::value);
}

const std::string PostProcess::vertexShader = glsl::passVert;

namespace {
// The quad: two triangles of (x, y, u, v), (0, 0) of the texture at the
// bottom-left corner of the target.
constexpr float kQuad[24] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1};
constexpr GLsizei kStride = 16;

// The text of a stage element of a ".glslx" document: character data alone or
// CDATA sections, nothing else.
std::string stageText(const pugi::xml_node& element, const std::string& path) {
  std::string out;
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_pcdata && c.type() != pugi::node_cdata)
      throw core::ThrownString("The " + std::string(element.name()) + " element of the shader document \"" +
                               path + "\" holds more than text");
    out += c.value();
  }
  return out;
}

std::vector<Shader::Source> sourcesFor(const std::string& source, bool literal) {
  std::string vertex = PostProcess::vertexShader;
  std::string fragment;
  if (literal) {
    fragment = source;
  } else {
    // A missing asset is no text: the compiler or the XML reader says what
    // is wrong with that.
    const std::string text = platform::assets::getText(source).value_or("");
    if (source.size() > 6 && source.compare(source.size() - 6, 6, ".glslx") == 0) {
      pugi::xml_document doc;
      pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
      if (!parsed) throw core::ThrownString(parsed.description());
      pugi::xml_node root = doc.document_element();
      pugi::xml_node frag = root.child("fragment");
      if (!frag) throw core::ThrownString("The shader document \"" + source + "\" has no fragment element");
      fragment = stageText(frag, source);
      if (pugi::xml_node vert = root.child("vertex")) vertex = stageText(vert, source);
    } else {
      fragment = text;
    }
  }
  return {{vertex, false}, {fragment, true}};
}
}  // namespace

PostProcess::PostProcess(BasicShader* owner, const std::string& source, bool literal) : basicShader(owner) {
  // The sources are read before any GL work: a document that fails throws
  // out of this constructor, whose destructor then never runs, so the vertex
  // buffer (and, while the texture's holder unwinds, its texture) made first
  // would be created for nothing, the buffer left behind in GL for good.
  std::vector<Shader::Source> sources = sourcesFor(source, literal);
  pr::GL& gl = pr::gl();
  rebuild();
  GLenum status = gl.checkFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_UNSUPPORTED)
    DD_TRACE("GL_FRAMEBUFFER_UNSUPPORTED");
  else if (status == GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT)
    DD_TRACE("FRAMEBUFFER_INCOMPLETE_ATTACHMENT");
  else if (status != GL_FRAMEBUFFER_COMPLETE)
    DD_TRACE("Check frame buffer: " + std::to_string(status));

  generation_ = pr::Renderer::generation();
  gl.genBuffers(1, &buffer);
  gl.bindBuffer(GL_ARRAY_BUFFER, buffer);
  gl.bufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
  gl.bindBuffer(GL_ARRAY_BUFFER, 0);

  fullScreenShader = core::make<Shader>(sources);
  imageUniform = fullScreenShader->uniform("uImage0");
  timeUniform = fullScreenShader->uniform("uTime");
  resolutionUniform = fullScreenShader->uniform("uResolution");
  resolutionUsUniform = fullScreenShader->uniform("uResolutionUs");
  vertexSlot = fullScreenShader->attribute("aVertex");
  texCoordSlot = fullScreenShader->attribute("aTexCoord");
  // A program that did not link would leave GL drawing with whatever program
  // is bound; the pass shows its picture unchanged instead.
  if (!fullScreenShader->linked()) {
    copy_ = core::make<Shader>(std::vector<Shader::Source>{{vertexShader, false}, {glsl::copyFrag, true}});
    copyVertexSlot_ = copy_->attribute("aVertex");
    copyTexCoordSlot_ = copy_->attribute("aTexCoord");
    copyImageUniform_ = copy_->uniform("uImage0");
  }
  if (pr::Renderer* r = pr::Renderer::current()) r->invalidateState();

  // Installed, the pass keeps its effect alive.
  namespace names = platform::events::names;
  added_ = addEventListener(names::ADDED, [this](platform::events::Event&) {
    installedOwner_ = core::Ref<BasicShader>(basicShader);
  });
  removed_ = addEventListener(names::REMOVED, [this](platform::events::Event&) {
    // Dropped after the listener returns its hold, so the effect's end
    // cannot pull this pass away while it runs.
    core::Ref<BasicShader> held = std::move(installedOwner_);
  });
}

PostProcess::~PostProcess() {
  if (link_) link_->detach();
  for (auto& tween : madeTweens_) utils::motion::TweenManager::cancel(tween);
  if (buffer && pr::Renderer::current() && generation_ == pr::Renderer::generation())
    pr::gl().deleteBuffers(1, &buffer);
}

core::Ref<core::Array> PostProcess::vertices() {
  auto out = core::make<core::Array>();
  for (float v : kQuad) out->push(Dynamic(static_cast<double>(v)));
  return out;
}

void PostProcess::rebuild() {
  if (texture) texture->dispose();
  createTexture(core::truncToInt(Universal::windowWidth), core::truncToInt(Universal::windowHeight));
}

void PostProcess::createTexture(int32_t width, int32_t height) {
  texture = pr::RenderTexture::create(width, height, {pr::RenderTexture::Format::RGB, false});
}

void PostProcess::capture() {
  pr::Renderer* r = pr::Renderer::current();
  if (!r || !texture) return;
  r->setRenderToTexture(*texture);
  r->clearTarget(0, 0, 0, 1);
}

PostProcess::Uniform* PostProcess::record(const std::string& name) const {
  const Dynamic* entry = uniforms->table().find(name);
  return entry ? entry->as<Uniform>() : nullptr;
}

void PostProcess::setUniform(const std::string& name, const Dynamic& value) {
  if (Uniform* known = record(name)) {
    known->value = value;
    changedUniforms->push(Dynamic(known));
    return;
  }
  // A name the program lacks is not remembered: a later call asks again.
  const int32_t location = fullScreenShader ? fullScreenShader->uniform(name) : UNIFORM_NOT_FOUND;
  if (location == UNIFORM_NOT_FOUND) return;
  auto record = core::make<Uniform>();
  record->id = location;
  record->value = value;
  uniforms->set(name, Dynamic(record));
  changedUniforms->push(Dynamic(std::move(record)));
}

double PostProcess::getUniform(const std::string& name) const {
  const Uniform* known = record(name);
  if (!known) return -1;
  return known->value.isNumber() ? known->value.toFloat() : 0;
}

void PostProcess::tweenUniform(const std::string& name, double value, double duration,
                               core::Ref<utils::motion::EasingFunction> easing) {
  core::Ref<Uniform> known(record(name));
  if (!known) return;
  core::Ref<TweenFloat> tween = uniformTweens->get(name).asRef<TweenFloat>();
  if (!tween) {
    tween = core::make<TweenFloat>();
    // The callback finds the pass through its link and the tween among the
    // pass's own: kept by a script beyond either, it does nothing.
    if (!link_) link_ = core::make<utils::motion::OwnerLink<PostProcess>>(this);
    tween->doOnUpdate(core::Function::make([link = link_, known, at = madeTweens_.size()](core::Args) {
      if (PostProcess* pass = link->get()) {
        known->value = Dynamic(pass->madeTweens_[at]->value);
        pass->changedUniforms->push(Dynamic(known));
      }
      return Dynamic();
    }));
    uniformTweens->set(name, Dynamic(tween));
    madeTweens_.push_back(tween);
  }
  tween->tween(known->value.toFloat(), value, std::move(easing), core::truncToInt(duration * 1000));
}

pr::RenderTexture* PostProcess::outputTexture() const {
  BasicShader* target = basicShader ? basicShader->multipassTarget.get() : nullptr;
  if (!target || !target->model || !target->model->texture) return nullptr;
  Engine* engine = Engine::engine.get();
  if (!engine || !engine->shaders) return nullptr;
  // Only a target installed after this pass is drawn on later in the frame;
  // any other would keep the picture from the screen.
  bool after = false;
  for (const Dynamic& entry : engine->shaders->items()) {
    const auto* pass = entry.as<PostProcess>();
    if (pass == this)
      after = true;
    else if (after && pass == target->model.get())
      return target->model->texture.get();
  }
  return nullptr;
}

void PostProcess::render(pr::RenderContext& ctx) {
  if (!stage() || !visible() || !texture || !fullScreenShader) return;
  pr::GL& gl = ctx.gl();
  if (pr::RenderTexture* out = outputTexture())
    ctx.setRenderToTexture(*out);
  else
    ctx.setRenderToBackBuffer();
  ctx.clear(0, 0, 0, 1);
  // The display list's blending (one, one minus source alpha) over the opaque
  // black just cleared gives the program's colour and alpha 1: the same as
  // writing the colour alone and keeping the cleared alpha, which spares a
  // software rasteriser the blend arithmetic on every pixel of the target.
  // The renderer sets its own blending and colour mask again after the pass.
  gl.disable(GL_BLEND);
  gl.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  time += Engine::elapsedTime * timeScale;

  const bool own = fullScreenShader->linked();
  const Shader& program = own ? *fullScreenShader : *copy_;
  const int32_t vertex = own ? vertexSlot : copyVertexSlot_;
  const int32_t texCoord = own ? texCoordSlot : copyTexCoordSlot_;
  program.bind();
  if (vertex >= 0) gl.enableVertexAttribArray(static_cast<GLuint>(vertex));
  if (texCoord >= 0) gl.enableVertexAttribArray(static_cast<GLuint>(texCoord));
  gl.activeTexture(GL_TEXTURE0);
  gl.bindTexture(GL_TEXTURE_2D, texture->glTexture());
  if (ctx.isDesktopGL()) gl.enable(GL_TEXTURE_2D);
  gl.bindBuffer(GL_ARRAY_BUFFER, buffer);
  if (vertex >= 0)
    gl.vertexAttribPointer(static_cast<GLuint>(vertex), 2, GL_FLOAT, GL_FALSE, kStride, nullptr);
  if (texCoord >= 0)
    gl.vertexAttribPointer(static_cast<GLuint>(texCoord), 2, GL_FLOAT, GL_FALSE, kStride,
                           reinterpret_cast<void*>(8));
  gl.uniform1i(own ? imageUniform : copyImageUniform_, 0);
  if (own) {
    const double w = ctx.stageWidth();
    const double h = ctx.stageHeight();
    gl.uniform1f(timeUniform, static_cast<float>(time));
    gl.uniform2f(resolutionUniform, static_cast<float>(w), static_cast<float>(h));
    gl.uniform2f(resolutionUsUniform,
                 static_cast<float>(core::truncToInt(w / (Engine::SCALE * Engine::screenScaleX))),
                 static_cast<float>(core::truncToInt(h / (Engine::SCALE * Engine::screenScaleY))));
  }
  uploadQueued();
  gl.drawArrays(GL_TRIANGLES, 0, 6);

  gl.bindBuffer(GL_ARRAY_BUFFER, 0);
  if (ctx.isDesktopGL()) gl.disable(GL_TEXTURE_2D);
  gl.bindTexture(GL_TEXTURE_2D, 0);
  if (vertex >= 0) gl.disableVertexAttribArray(static_cast<GLuint>(vertex));
  if (texCoord >= 0) gl.disableVertexAttribArray(static_cast<GLuint>(texCoord));
  // The display list binds its own program and buffers again.
  ctx.invalidateState();
}

// Last queued first; the queue keeps its capacity.
void PostProcess::uploadQueued() {
  pr::GL& gl = pr::gl();
  std::vector<Dynamic>& queue = changedUniforms->items();
  for (size_t n = queue.size(); n > 0; --n) {
    const Dynamic entry = std::move(queue.back());
    queue.pop_back();
    const Uniform* record = entry.as<Uniform>();
    if (!record) continue;
    if (const auto* list = record->value.as<core::Array>()) {
      if (list->empty()) continue;
      floats_.clear();
      for (const Dynamic& v : list->items()) floats_.push_back(static_cast<float>(v.toFloat()));
      gl.uniform1fv(record->id, static_cast<GLsizei>(floats_.size()), floats_.data());
    } else {
      gl.uniform1f(record->id, static_cast<float>(record->value.toFloat()));
    }
  }
}

void PostProcess::registerClass() {
  core::ClassBuilder<PostProcess>(staticClass())
      .parent<platform::display::CustomDisplayObject>()
      // The GL context the pass draws with: the table of the current one.
      .computed("gl",
                [](const PostProcess&) {
                  return pr::Renderer::current() ? core::make<core::ValueRef<pr::GL>>(&pr::gl(), nullptr)
                                                 : core::Ref<core::ValueRef<pr::GL>>();
                })
      .field("texture", &PostProcess::texture)
      .field("fullScreenShader", &PostProcess::fullScreenShader)
      .field("buffer", &PostProcess::buffer, true)
      .computed("basicShader", [](const PostProcess& p) { return core::Ref<BasicShader>(p.basicShader); })
      .field("time", &PostProcess::time)
      .field("timeScale", &PostProcess::timeScale)
      .field("vertexSlot", &PostProcess::vertexSlot)
      .field("texCoordSlot", &PostProcess::texCoordSlot)
      .field("imageUniform", &PostProcess::imageUniform)
      .field("resolutionUniform", &PostProcess::resolutionUniform)
      .field("resolutionUsUniform", &PostProcess::resolutionUsUniform)
      .field("timeUniform", &PostProcess::timeUniform)
      .field("uniforms", &PostProcess::uniforms, true)
      .field("changedUniforms", &PostProcess::changedUniforms, true)
      .field("uniformTweens", &PostProcess::uniformTweens, true)
      .method("rebuild", &PostProcess::rebuild)
      .method("createTexture", &PostProcess::createTexture)
      .method("capture", &PostProcess::capture)
      .method("setUniform", &PostProcess::setUniform)
      .method("getUniform", &PostProcess::getUniform)
      .dynamicMethod("tweenUniform",
                     [](PostProcess& p, core::Args a) {
                       const Dynamic d = core::arg(a, 2);
                       p.tweenUniform(core::arg(a, 0).toString(), core::arg(a, 1).toFloat(),
                                      d.isNull() ? 1.0 : d.toFloat(),
                                      core::Ref<utils::motion::EasingFunction>(
                                          core::arg(a, 3).as<utils::motion::EasingFunction>()));
                       return Dynamic();
                     })
      .staticValue("UNIFORM_NOT_FOUND", [] { return Dynamic(UNIFORM_NOT_FOUND); })
      .staticValue("vertexShader", [] { return Dynamic(vertexShader); })
      .staticValue("vertices", [] { return Dynamic(vertices()); })
      .staticValue("isSupported", [] { return Dynamic(isSupported()); });
}

}  // namespace com::tessary::graphics::shaders
