// SkinThumbnails: a picture of the monster in each skin for the skin cards. The first time they
// are asked for, a copy of the skin preview model per skin is staged far below the world, each
// with its own camera drawing into its own render texture; after a couple of frames the stage is
// taken down and the textures keep the pictures for the rest of the run.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class SkinThumbnails : public engine::Behaviour {
    POLYPOD_COMPONENT(SkinThumbnails)
public:
    /// Frames the stage stays up: the skinned tentacles build their meshes on their first frame.
    static constexpr int kFramesShown = 2;
    /// The layer only the staged models are on, and the only one their cameras see.
    static constexpr int kLayer = 20;

    /// The render texture that holds skin's picture.
    static std::string GetTextureName(int skin);
    /// Stages the pictures unless they are made or being made.
    static void Ensure();
    /// True once the pictures have been drawn and the stage is gone.
    static bool IsMade();
    /// True while the stage is up.
    static bool IsStaging();
    /// How many times the stage has been put up in this run.
    static int GetBuildCount();
    /// The textures lost their pictures (a new drawing context): the next Ensure draws them again.
    static void Invalidate();

    void Update() override;
    void OnDestroy() override;

private:
    /// One posed copy of the preview model in skin, with its camera aimed at it.
    void StageSkin(int skin, const std::string& material);

    int m_LastFrame = 0;
};

}  // namespace game
