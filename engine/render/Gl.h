// OpenGL through libepoxy. Desktop: OpenGL 3.3 core; phones and the web:
// OpenGL ES 3.0. Shaders are written once; shaderHeader() gives the
// #version line (and ES precision) for the running context.
#pragma once

#include <epoxy/gl.h>

namespace eng::gl {

const char* shaderHeader();
// Set by the display when it creates an ES context.
void setEs(bool es);
bool isEs();

// Counts GL contexts, so meshes made in one context upload again in the next
// and never free buffers of a context that is gone.
unsigned contextGeneration();
bool contextAlive();
void contextCreated();
void contextDestroyed();

}  // namespace eng::gl
