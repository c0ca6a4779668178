// ImGuiSdlRenderer: draws Dear ImGui's frame with SDL's 2D renderer (SDL_RenderGeometryRaw, one
// call per draw command, clipped). Debian's libimgui ships the SDL platform backend compiled
// but the SDL renderer backend only as an example source, so the editor carries this small one.
#pragma once
#include <SDL.h>

struct ImDrawData;

namespace desktop {

class ImGuiSdlRenderer {
 public:
  // Needs a current ImGui context; uploads the font atlas.
  explicit ImGuiSdlRenderer(SDL_Renderer* renderer);
  ~ImGuiSdlRenderer();
  ImGuiSdlRenderer(const ImGuiSdlRenderer&) = delete;
  ImGuiSdlRenderer& operator=(const ImGuiSdlRenderer&) = delete;

  bool ready() const { return fontTexture_ != nullptr; }
  void render(const ImDrawData* data);

 private:
  SDL_Renderer* r_;
  SDL_Texture* fontTexture_ = nullptr;
};

}  // namespace desktop
