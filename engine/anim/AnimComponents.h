// Registers the animation components (Animator, TweenAnimation) so content can name them.
#pragma once

namespace engine {

void RegisterAnimComponents();

}  // namespace engine
