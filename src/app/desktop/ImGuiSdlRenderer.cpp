// ImGuiSdlRenderer: ImGui draw lists through SDL_RenderGeometryRaw.
#include "app/desktop/ImGuiSdlRenderer.h"

#include <imgui.h>

#include <cstddef>
#include <cstdint>

#include "platform/engine/Log.h"

namespace desktop {

// The atlas is uploaded once as a static texture, and the texture's pointer becomes ImGui's id for
// it, so text commands reach render() already naming the right texture. If creation fails the
// constructor returns early: ready() is then false and render() draws nothing.
ImGuiSdlRenderer::ImGuiSdlRenderer(SDL_Renderer* renderer) : r_(renderer) {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  fontTexture_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!fontTexture_) {
    eng::log::error("editor: cannot make the panel font texture (", SDL_GetError(), ")");
    return;
  }
  // The last argument is the length of a row in bytes: four per RGBA pixel.
  SDL_UpdateTexture(fontTexture_, nullptr, pixels, 4 * w);
  SDL_SetTextureBlendMode(fontTexture_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(fontTexture_, SDL_ScaleModeLinear);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(fontTexture_));
  io.BackendRendererName = "lumenshot-sdl-renderer";
  // Lets ImGui give commands a vertex offset, so one list can outgrow what 16-bit indices reach;
  // render() must then add VtxOffset.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

// The context may already be gone when this runs; if it isn't, its atlas must not keep the id of a
// destroyed texture.
ImGuiSdlRenderer::~ImGuiSdlRenderer() {
  if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
  if (fontTexture_) SDL_DestroyTexture(fontTexture_);
}

// ImGui works in window coordinates; a high-density output is scaled by the framebuffer scale.
void ImGuiSdlRenderer::render(const ImDrawData* data) {
  if (!data || !fontTexture_) return;
  const ImVec2 scale = data->FramebufferScale;
  const int fbW = static_cast<int>(data->DisplaySize.x * scale.x);
  const int fbH = static_cast<int>(data->DisplaySize.y * scale.y);
  if (fbW <= 0 || fbH <= 0) return;
  SDL_RenderSetViewport(r_, nullptr);
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    const ImDrawVert* verts = list->VtxBuffer.Data;
    const ImDrawIdx* indices = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value, not a function, and must not be
        // called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      // ClipRect holds left, top, right and bottom, not a size. At scale 2 with DisplayPos 0,
      // edges 10 and 50 become 20 and 100.
      const float x0 = (cmd.ClipRect.x - data->DisplayPos.x) * scale.x;
      const float y0 = (cmd.ClipRect.y - data->DisplayPos.y) * scale.y;
      const float x1 = (cmd.ClipRect.z - data->DisplayPos.x) * scale.x;
      const float y1 = (cmd.ClipRect.w - data->DisplayPos.y) * scale.y;
      SDL_Rect clip{static_cast<int>(x0 < 0 ? 0 : x0), static_cast<int>(y0 < 0 ? 0 : y0), 0, 0};
      // Measured from the clamped left edge: x0 = -5 and x1 = 40 give x 0, width 40.
      clip.w = static_cast<int>(x1 > fbW ? fbW : x1) - clip.x;
      clip.h = static_cast<int>(y1 > fbH ? fbH : y1) - clip.y;
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(r_, &clip);
      const ImDrawVert* v = verts + cmd.VtxOffset;
      const char* base = reinterpret_cast<const char*>(v);
      SDL_RenderGeometryRaw(r_, static_cast<SDL_Texture*>(cmd.GetTexID()),
                            reinterpret_cast<const float*>(base + offsetof(ImDrawVert, pos)), sizeof(ImDrawVert),
                            reinterpret_cast<const SDL_Color*>(base + offsetof(ImDrawVert, col)), sizeof(ImDrawVert),
                            reinterpret_cast<const float*>(base + offsetof(ImDrawVert, uv)), sizeof(ImDrawVert),
                            list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset), indices + cmd.IdxOffset,
                            static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  // The clip rectangle is renderer state and would cut whatever is drawn next.
  SDL_RenderSetClipRect(r_, nullptr);
}

}  // namespace desktop
