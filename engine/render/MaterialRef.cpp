#include "engine/render/MaterialRef.h"

#include "engine/render/Material.h"

namespace engine {

const Material& MaterialRef::Get() const {
    const int version = MaterialLibrary::GetVersion();
    if (m_Version != version || m_Material == nullptr) {
        m_Material = &MaterialLibrary::Get(m_Name);
        // Get may load the library on first use, which bumps the version.
        m_Version = MaterialLibrary::GetVersion();
    }
    return *m_Material;
}

}  // namespace engine
