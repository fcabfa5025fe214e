/*
 * Builds a GL program from two source strings and turns the driver's errors into exceptions. The
 * shader objects are temporary: the failure paths delete what exists before they throw, and on
 * success only the program is left, for the caller to delete.
 */
#include "engine/render/GlProgram.h"

#include <array>
#include <stdexcept>

namespace engine {
namespace {

GLuint CompileShader(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so the message is terminated even if the driver writes no log; a longer log
        // is cut at 2047 characters.
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log.data());
    }
    return shader;
}

}  // namespace

GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Shaders still attached are only marked for deletion; GL frees them together with the
    // program, so deleting the program is enough when linking fails.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shaders do not link: ") + log.data());
    }
    return program;
}

}  // namespace engine
