/*
 * Defines the function pointers and fills them by name, stopping at the first one that cannot be
 * found.
 */
#include "platform/backends/gl/GlFunctions.h"

namespace rs::gl {

#define RS_GL_DEFINE(type, name) type name = nullptr;
RS_GL_FUNCTIONS(RS_GL_DEFINE)
#undef RS_GL_DEFINE

bool Load(void* (*lookup)(const char* name), std::string& missing) {
// The name is put together at compile time, so Clear is looked up as "glClear". Pointers found
// before a failure stay set.
#define RS_GL_LOAD(type, name)                                   \
  name = reinterpret_cast<type>(lookup("gl" #name));             \
  if (!name) {                                                   \
    missing = "gl" #name;                                        \
    return false;                                                \
  }
  RS_GL_FUNCTIONS(RS_GL_LOAD)
#undef RS_GL_LOAD
  return true;
}

}  // namespace rs::gl
