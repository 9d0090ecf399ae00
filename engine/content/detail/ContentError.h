// Internal: a content load failure naming the key where it happened.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string key, const std::string& message)
        : std::runtime_error(message), m_Key(std::move(key)) {}
    const std::string& GetKey() const { return m_Key; }

private:
    std::string m_Key;
};

}  // namespace engine
