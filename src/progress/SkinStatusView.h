// SkinStatusView: what the progress store asks of the skin screens once the owned skins and
// the one in use are loaded or changed. The skin panel derives from it; the scene sets it as
// UserData::skinView.
#pragma once

class SkinStatusView {
 public:
  virtual ~SkinStatusView() = default;
  // Shows which skins are owned and which one is in use.
  virtual void ShowSkins() = 0;
};
