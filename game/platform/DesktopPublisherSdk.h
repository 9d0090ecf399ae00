// DesktopPublisherSdk: the publisher SDK of the desktop build. It has no servers to reach, so it
// reports ready on the frame after it was asked to initialise and logs the level notifications.
#pragma once

#include <cstdint>
#include <functional>

namespace game {

class DesktopPublisherSdk {
public:
    /// Called once, on a later frame, after Initialize.
    void AddReadyListener(std::function<void()> listener);
    void Initialize();
    /// Delivers readiness when its frame has come; the bridge calls this every frame.
    void Tick();

    void NotifyLevelStarted(int64_t level);
    void NotifyLevelCompleted(int64_t level);
    void NotifyLevelFailed(int64_t level);

private:
    std::function<void()> m_ReadyListener;
    int m_InitFrame = -1;
    bool m_Ready = false;
};

}  // namespace game
