#include "engine/render/GLDriverDefaults.h"

#include <cstdlib>

namespace engine {

void ApplyGLDriverDefaults() {
    // Drivers other than Mesa ignore the variable.
    setenv("mesa_glthread", "true", 0);
}

}  // namespace engine
