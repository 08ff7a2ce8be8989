/*
 * Turns a vertex and a fragment source into a linked GL program with a table of its uniforms.
 * buildGlProgram() first asks ProgramStore for a kept program; failing that, it compiles both
 * stages, links them and hands the result to the store. On desktop, compileStage() gives a
 * rejected source a second try as rewritten by toDesktopGlsl(). Failures return the driver's log
 * as an error after the GL objects made so far are deleted. Apart from the text helpers, the code
 * needs a current GL context.
 */
#include "engine/gfx/detail/gl_program.h"

#include "engine/gfx/program_store.h"

#include <epoxy/gl.h>

#include <sstream>
#include <vector>

namespace engine::detail {
namespace {

std::string trimmedStart(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  return first == std::string::npos ? std::string() : line.substr(first);
}

// Compares word by word, so extra spaces do not matter, but anything after "es", even a comment,
// makes the line fail.
bool isEsVersionLine(const std::string& line) {
  std::istringstream words(trimmedStart(line));
  std::string directive, number, profile, extra;
  words >> directive >> number >> profile;
  return directive == "#version" && number == "300" && profile == "es" && !(words >> extra);
}

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the closing zero and is 0 when there is no log. The buffer therefore has at
  // least one character, and the text is cut at the first zero so that the terminator does not end
  // up inside error messages.
  std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  return text;
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, text.data());
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  return text;
}

// Returns the shader name, or 0 with the driver's message in `error`.
GLuint compileOnce(GLenum stage, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = shaderLog(shader);
  glDeleteShader(shader);
  return 0;
}

Result<GLuint> compileStage(GLenum stage, const std::string& source, bool desktop) {
  std::string error;
  GLuint shader = compileOnce(stage, source, error);
  if (shader == 0 && desktop) {
    // The source as written was tried first, so a driver that accepts ES shaders never sees the
    // rewritten one. If the retry fails too, its message is dropped and the first is reported,
    // since that one speaks of the caller's own text.
    const std::string rewritten = toDesktopGlsl(source);
    std::string retryError;
    if (rewritten != source) shader = compileOnce(stage, rewritten, retryError);
  }
  if (shader == 0) {
    const char* name = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    return makeError(std::string(name) + " stage does not compile: " + error);
  }
  return shader;
}

void collectUniforms(GlProgram& program) {
  GLint count = 0, maxLength = 0;
  glGetProgramiv(program.name, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(program.name, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
  std::vector<char> buffer(static_cast<std::size_t>(std::max(maxLength, 1)) + 1);
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program.name, static_cast<GLuint>(i), static_cast<GLsizei>(buffer.size()),
                       &length, &size, &type, buffer.data());
    std::string name(buffer.data(), static_cast<std::size_t>(length));
    // The location is asked for under the name as GL reports it, before the "[0]" is cut off: an
    // array listed as "weights[0]" is stored as "weights".
    const GLint location = glGetUniformLocation(program.name, name.c_str());
    if (location < 0) continue;  // a member of a uniform block
    // Arrays are reported as "name[0]"; materials address them by their plain name.
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0) name.resize(name.size() - 3);
    program.uniforms[name] = {location, type};
  }
}

}  // namespace

// Rewrites ES 3.00 source as GLSL 3.30 core. The first line that is not blank decides: unless it
// is the ES version line, the source comes back unchanged, even if only a comment stands before
// the directive. Each line read gives one line out, so line numbers in driver messages still fit
// the original.
std::string toDesktopGlsl(const std::string& source) {
  std::istringstream lines(source);
  std::string line, out;
  bool versionSeen = false, changed = false;
  while (std::getline(lines, line)) {
    const std::string body = trimmedStart(line);
    if (!versionSeen && !body.empty()) {
      versionSeen = true;
      if (!isEsVersionLine(line)) return source;
      out += "#version 330 core\n";
      changed = true;
      continue;
    }
    // The whole line is blanked, so a precision statement must not share its line with other code.
    if (body.rfind("precision ", 0) == 0 || body.rfind("precision\t", 0) == 0) {
      out += "\n";
      continue;
    }
    out += line;
    out += "\n";
  }
  return changed ? out : source;
}

Result<GlProgram> buildGlProgram(const std::string& vertexSource,
                                 const std::string& fragmentSource, bool desktop) {
  const std::string key = ProgramStore::keyOf(vertexSource, fragmentSource, desktop);
  // An empty key leaves the store out altogether: no load here, and no retrieval hint or store()
  // below. A kept program is already linked and only needs its uniforms read.
  if (const GLuint kept = key.empty() ? 0 : ProgramStore::load(key)) {
    GlProgram program;
    program.name = kept;
    collectUniforms(program);
    return program;
  }
  Result<GLuint> vertex = compileStage(GL_VERTEX_SHADER, vertexSource, desktop);
  if (!vertex) return makeError(vertex.error());
  Result<GLuint> fragment = compileStage(GL_FRAGMENT_SHADER, fragmentSource, desktop);
  if (!fragment) {
    // The vertex stage did compile, so it has to be released here.
    glDeleteShader(*vertex);
    return makeError(fragment.error());
  }
  GlProgram program;
  program.name = glCreateProgram();
  glAttachShader(program.name, *vertex);
  glAttachShader(program.name, *fragment);
  // Attribute locations take effect at the next link, so they must be bound before
  // glLinkProgram(); the same holds for the retrievable hint.
  glBindAttribLocation(program.name, kPositionAttribute, "a_position");
  glBindAttribLocation(program.name, kUvAttribute, "a_uv");
  glBindAttribLocation(program.name, kColorAttribute, "a_color");
  if (!key.empty()) glProgramParameteri(program.name, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glLinkProgram(program.name);
  // The linked program no longer needs its shaders. A deleted shader lives on while attached,
  // hence the detaching first; doing this before the status check frees them on failure too.
  glDetachShader(program.name, *vertex);
  glDetachShader(program.name, *fragment);
  glDeleteShader(*vertex);
  glDeleteShader(*fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program.name, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log belongs to the program object and must be read before that is deleted.
    const std::string error = programLog(program.name);
    glDeleteProgram(program.name);
    return makeError("program does not link: " + error);
  }
  // Uniform locations exist only after a successful link.
  collectUniforms(program);
  if (!key.empty()) ProgramStore::store(program.name, key);
  return program;
}

}  // namespace engine::detail
