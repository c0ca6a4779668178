// SettingStatusView: what the progress store asks of the settings panel once the switches are
// loaded. The settings panel derives from it; the scene sets it as UserData::settingPannel.
#pragma once

class SettingStatusView {
 public:
  virtual ~SettingStatusView() = default;
  // Shows both switches in their stored state, without animation.
  virtual void SetSettingStatus() = 0;
};
