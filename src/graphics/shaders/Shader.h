#pragma once
// One GL program linked from a list of GLSL stages, with the lookups and the
// binding a full-screen pass needs. Owns the program object (deleted with the
// Shader while its GL context lives); the stage objects are flagged for
// deletion once attached, so the program keeps them alive. Compile and link
// failures are traced, never thrown: the program then stays unlinked and
// every lookup answers -1.

#include <string>
#include <vector>

#include "core/Array.h"
#include "core/Object.h"

namespace com::tessary::graphics::shaders {

class Shader : public core::Object {
  DD_OBJECT(Shader)
 public:
  // One stage: its GLSL text; fragment true for a fragment stage, false for
  // a vertex stage.
  struct Source {
    std::string src;
    bool fragment = false;
  };

  explicit Shader(const std::vector<Source>& sources);
  // By name: an array of entries (string maps or objects) with the fields
  // "src" and "fragment"; an absent "fragment" means a vertex stage.
  explicit Shader(const core::Array* sources);
  ~Shader() override;
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // The program object; the same for the Shader's life, linked or not.
  unsigned program = 0;

  // A compiled shader object of the stage type (GL_VERTEX_SHADER or
  // GL_FRAGMENT_SHADER), or 0 after tracing why it did not compile.
  unsigned compile(const std::string& src, int type);
  int attribute(const std::string& name) const;
  int uniform(const std::string& name) const;
  void bind() const;
  // Whether the program linked.
  bool linked() const { return linked_; }

 private:
  void build(const std::vector<Source>& sources);

  bool linked_ = false;
  uint32_t generation_ = 0;  // the renderer context generation that made program
};

}  // namespace com::tessary::graphics::shaders
