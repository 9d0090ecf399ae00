#include "engine/render/RenderTexture.h"

#include <unordered_map>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Texture ids outlive Renderer::Shutdown and Engine::Reset, so the names may too.
std::unordered_map<std::string, uint32_t>& Targets() {
    static std::unordered_map<std::string, uint32_t> targets;
    return targets;
}

}  // namespace

uint32_t RenderTexture::GetTextureId(const std::string& name) {
    if (name.empty())
        return 0;
    auto& targets = Targets();
    if (auto it = targets.find(name); it != targets.end())
        return it->second;
    uint32_t id = Renderer::CreateTexture(kSize, kSize, TextureFormat::RGBA8, nullptr);
    if (id != 0)
        targets.emplace(name, id);
    return id;
}

}  // namespace engine
