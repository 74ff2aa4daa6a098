/*
 * Compiles a list of stage sources and links them into one GL program, tracing the logs of a
 * failed step rather than throwing. Both constructors end in build; the one scripts use first has
 * sourcesOf turn its array into Source records. build sets linked_ as its last act, and the
 * attribute and uniform lookups depend on that flag.
 */
#include "graphics/shaders/Shader.h"

#include "core/ClassBuilder.h"
#include "core/Maps.h"
#include "core/Reflect.h"
#include "core/Trace.h"
#include "platform/render/GL.h"
#include "platform/render/Renderer.h"

namespace com::tessary::graphics::shaders {

namespace pr = platform::render;

DD_DEFINE_CLASS(Shader, "com.tessary.graphics.shaders.Shader")

namespace {
// The info log of a shader or program object, through the matching getters.
template <class GetIv, class GetLog>
std::string infoLog(unsigned object, GetIv getIv, GetLog getLog) {
  GLint length = 0;
  getIv(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) getLog(object, length, nullptr, log.data());
  // GL counts the terminating null in the length: a log of "ab" reports 3, fills three characters
  // and is cut back to two here.
  if (!log.empty() && log.back() == '\0') log.pop_back();
  return log;
}

std::vector<Shader::Source> sourcesOf(const core::Array* list) {
  std::vector<Shader::Source> out;
  if (!list) return out;
  for (const core::Dynamic& entry : list->items()) {
    Shader::Source s;
    // An entry may be a string map or another object; the latter has its two fields read by
    // reflection.
    if (const auto* map = entry.as<core::StringMap>()) {
      s.src = map->get("src").toString();
      s.fragment = map->get("fragment").toBool();
    } else {
      s.src = core::getField(entry, "src").toString();
      s.fragment = core::getField(entry, "fragment").toBool();
    }
    out.push_back(std::move(s));
  }
  return out;
}
}  // namespace

Shader::Shader(const std::vector<Source>& sources) {
  build(sources);
}

Shader::Shader(const core::Array* sources) {
  build(sourcesOf(sources));
}

Shader::~Shader() {
  // A program name means something only in the context that made it. After a change of generation
  // the same number could belong to another program, so it is left alone.
  if (program && pr::Renderer::current() && generation_ == pr::Renderer::generation())
    pr::gl().deleteProgram(program);
}

void Shader::build(const std::vector<Source>& sources) {
  pr::GL& gl = pr::gl();
  // Kept even when build returns early, so the destructor can still delete it.
  program = gl.createProgram();
  generation_ = pr::Renderer::generation();
  for (const Source& s : sources) {
    unsigned shader = compile(s.src, s.fragment ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
    // A stage that does not compile ends the construction: nothing later is
    // compiled and nothing is linked.
    if (!shader) return;
    gl.attachShader(program, shader);
    // Only marks the shader for deletion: GL keeps it while it is attached and frees it along with
    // the program.
    gl.deleteShader(shader);
  }
  gl.linkProgram(program);
  GLint status = 0;
  gl.getProgramiv(program, GL_LINK_STATUS, &status);
  if (status == 0) {
    DD_TRACE(infoLog(program, gl.getProgramiv, gl.getProgramInfoLog));
    GLint validate = 0;
    gl.getProgramiv(program, GL_VALIDATE_STATUS, &validate);
    DD_TRACE("VALIDATE_STATUS: " + std::to_string(validate));
    DD_TRACE("ERROR: " + std::to_string(gl.getError()));
    return;
  }
  linked_ = true;
}

// Returns 0 on failure, with the shader already deleted; otherwise the caller owns the returned
// shader.
unsigned Shader::compile(const std::string& src, int type) {
  pr::GL& gl = pr::gl();
  unsigned shader = gl.createShader(static_cast<GLenum>(type));
  const char* text = src.c_str();
  const GLint length = static_cast<GLint>(src.size());
  gl.shaderSource(shader, 1, &text, &length);
  gl.compileShader(shader);
  GLint status = 0;
  gl.getShaderiv(shader, GL_COMPILE_STATUS, &status);
  if (status == 0) {
    DD_TRACE(infoLog(shader, gl.getShaderiv, gl.getShaderInfoLog));
    DD_TRACE("From source:\n" + src);
    gl.deleteShader(shader);
    return 0;
  }
  return shader;
}

// An unlinked program has no active names; asking GL would only raise an
// error.
int Shader::attribute(const std::string& name) const {
  // GL also answers -1 for a name that is not active, so callers need just one test.
  return linked_ ? pr::gl().getAttribLocation(program, name.c_str()) : -1;
}

int Shader::uniform(const std::string& name) const {
  return linked_ ? pr::gl().getUniformLocation(program, name.c_str()) : -1;
}

// Does not look at linked_; PostProcess checks it first and binds its copy program instead.
void Shader::bind() const {
  pr::gl().useProgram(program);
}

void Shader::registerClass() {
  core::ClassBuilder<Shader>(staticClass())
      .constructor(
          [](core::Args a) { return core::Ref<core::Object>(new Shader(core::arg(a, 0).as<core::Array>())); })
      .field("program", &Shader::program, true)
      .method("compile", &Shader::compile)
      .method("attribute", &Shader::attribute)
      .method("uniform", &Shader::uniform)
      .method("bind", &Shader::bind);
}

}  // namespace com::tessary::graphics::shaders
