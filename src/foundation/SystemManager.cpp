/*
 * Applies the stored battery-saver choice on creation, then runs the optional shader hook. Each
 * call with a display sets frame rate, shadows and resolution together; without one it does
 * nothing.
 */
#include "foundation/SystemManager.h"

#include "foundation/GameConfig.h"
#include "foundation/GameDataIds.h"

namespace tuko {

void SystemManager::OnCreate()
{
    SceneSingleton::OnCreate();
    SetBatterySaver(GameConfig::GetBool(GameDataIds::BatterySaver, false), false);
    if (prepareShaders) {
        prepareShaders();
    }
}

void SystemManager::SetBatterySaver(bool value, bool /*log*/)
{
    if (!_display) {
        return;
    }
    const int frameRate = value ? 30 : 60;
    _display->SetTargetFrameRate(frameRate);
    _display->SetShadows(!value);
    const ScreenSize screen = _display->GetScreenSize();
    int width = screen.width;
    int height = screen.height;
    // Tall phone screens render at 1920 lines at most; the aspect stays.
    if (height > 1920) {
        // Must run before height is overwritten. A 1440 x 2560 screen gives 0.5625 * 1920 = 1080;
        // integer division would give 0.
        width = static_cast<int>(static_cast<float>(width) / static_cast<float>(height) * 1920.0f);
        height = 1920;
    }
    _display->SetResolution(width, height, true, frameRate);
}

}  // namespace tuko
