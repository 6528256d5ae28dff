/*
 * Builds GL programs from GLSL text and owns them. Shader::build compiles both stages through
 * compile(), which puts the version header and the variant's defines in front of the source, then
 * links them; a failed step logs the driver's message and returns false. setEs picks the header
 * for later compiles, so on an ES context it has to come before the first build.
 */
#include "engine/render/Shader.h"

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace eng {

namespace gl {
namespace {
bool gEs = false;
}
void setEs(bool es) { gEs = es; }
bool isEs() { return gEs; }
const char* shaderHeader() {
  return gEs ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
             : "#version 330 core\n";
}
}  // namespace gl

namespace {
unsigned compile(const char* name, GLenum type, const char* src, const char* defines) {
  unsigned s = glCreateShader(type);
  // GL joins these in order, and #version has to come first, so the defines go second.
  const char* parts[3] = {gl::shaderHeader(), defines, src};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  int ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::error(std::string("Shader ") + name + " does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

Shader::~Shader() {
  if (program_ && gl::contextAlive()) glDeleteProgram(program_);
}

bool Shader::build(const char* name, const char* vs, const char* fs, const char* defines) {
  unsigned v = compile(name, GL_VERTEX_SHADER, vs, defines);
  unsigned f = compile(name, GL_FRAGMENT_SHADER, fs, defines);
  if (!v || !f) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, v);
  glAttachShader(program_, f);
  glLinkProgram(program_);
  // While attached, the shaders are only marked here; they go away with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  int ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    Log::error(std::string("Shader ") + name + " does not link: " + log);
    return false;
  }
  return true;
}

int Shader::uniform(const char* name) const { return glGetUniformLocation(program_, name); }
void Shader::use() const { glUseProgram(program_); }

}  // namespace eng
