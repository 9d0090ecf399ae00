// Driver settings the game wants before its first GL context exists.
#pragma once

namespace engine {

/// Call before the video subsystem opens its first GL context. Asks Mesa for its threaded GL
/// dispatch: on software GL the submitting thread would otherwise also do the vertex and
/// triangle work a GPU does elsewhere, and on hardware Mesa drivers it takes driver overhead
/// off the game's thread. A value already in the environment wins, so
/// `mesa_glthread=false polypod` turns it off.
void ApplyGLDriverDefaults();

}  // namespace engine
