// MaterialRef: a material named by a renderer, resolved to the library's entry when first drawn
// and again only when the name or the library changes, so a frame looks no names up.
#pragma once

#include <string>

namespace engine {

struct Material;

class MaterialRef {
public:
    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) {
        m_Name = std::move(name);
        m_Version = -1;
    }
    /// The name for a field visitor, which may write it: the resolved entry is dropped.
    std::string& NameForVisit() {
        m_Version = -1;
        return m_Name;
    }
    /// The library's entry (a plain white material for an unknown name, logged once).
    const Material& Get() const;

private:
    std::string m_Name;
    mutable const Material* m_Material = nullptr;
    mutable int m_Version = -1;
};

}  // namespace engine
