// SkinStatusView: what the progress store asks of the skin screens whenever the coins, the owned
// skins or the one in use are loaded or change. The skin panel derives from it; the scene sets it
// as UserData::skinView.
#pragma once

class SkinStatusView {
 public:
  virtual ~SkinStatusView() = default;
  // Shows which skins are owned, which one is in use and which the coins reach.
  virtual void ShowSkins() = 0;
};
