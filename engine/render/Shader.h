// A GL program built from one vertex and one fragment source written for
// both GLSL 3.30 core and GLSL ES 3.00: the sources have no #version line;
// gl::shaderHeader() adds the right one.
#pragma once

#include <string>

namespace eng {

class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // False (and the compiler's log in the developer log) on failure.
  // `defines` (lines such as "#define GLYPH\n") pick a variant of the sources.
  bool build(const char* name, const char* vertexSource, const char* fragmentSource, const char* defines = "");
  unsigned id() const { return program_; }
  int uniform(const char* name) const;
  void use() const;

 private:
  unsigned program_ = 0;
};

}  // namespace eng
