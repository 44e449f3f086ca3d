#include "hosts/win32/display_power.h"

#include <cstring>

namespace zelvato::win32 {

namespace {

// GUID_CONSOLE_DISPLAY_STATE; its data is a DWORD: 0 off, 1 on, 2 dimmed.
constexpr GUID kConsoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr DWORD kDisplayOff = 0;

}  // namespace

DisplayPowerWatch::DisplayPowerWatch(HWND window)
    : registration_(RegisterPowerSettingNotification(window, &kConsoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE)) {}

DisplayPowerWatch::~DisplayPowerWatch() {
    if (registration_ != nullptr) UnregisterPowerSettingNotification(registration_);
}

std::optional<bool> DisplayPowerWatch::DisplayOn(WPARAM wparam, LPARAM lparam) {
    if (wparam != PBT_POWERSETTINGCHANGE || lparam == 0) return std::nullopt;
    const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lparam);
    if (!IsEqualGUID(setting->PowerSetting, kConsoleDisplayState) || setting->DataLength < sizeof(DWORD)) {
        return std::nullopt;
    }
    DWORD state = 0;
    std::memcpy(&state, setting->Data, sizeof state);
    return state != kDisplayOff;
}

}  // namespace zelvato::win32
