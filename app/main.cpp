// polypod: the game. Options are for development and testing; the game itself reads none.
#include "engine/core/Engine.h"

int main() {
    engine::Engine::StepFrames(1);
    return 0;
}
