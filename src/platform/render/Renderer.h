#pragma once
// Draws the display list through GL 2.1: one batched path with premultiplied
// textures, one vertex format and a few shader variants, GL state tracking,
// no reordering of the painter's order and no allocation in a steady frame.
// Also draws subtrees into images, switches frame targets for post-processing
// and reads pixels back. Owns its GL objects (programs, buffers, pooled
// framebuffer and scratch textures); refers to images and targets it draws.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace platform::display {
class Stage;
class Graphics;
class CustomDisplayObject;
class Tilemap;
class Bitmap;
}  // namespace platform::display

namespace platform::render {

// Counters of the last frame (or of the last drawToImage outside frames).
struct RenderStats {
  int drawCalls = 0;
  int batches = 0;
  int textureUploads = 0;
  size_t uploadBytes = 0;
  int framebufferSwitches = 0;
  int destinationCopies = 0;
  size_t vertices = 0;
};

class Renderer {
 public:
  // Made by the window once its GL context is current. hasStencil tells
  // whether the back buffer has a stencil buffer (even-odd fills need one).
  Renderer(int backBufferWidth, int backBufferHeight, bool hasStencil);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  static Renderer* current();
  // Raised whenever a renderer goes away: textures of older generations are dead.
  static uint32_t generation();
  // The process's allocator settings while a renderer draws (each renderer
  // sets them as it is made): free memory at the heap top is kept, not handed
  // back to the kernel every frame.
  static void keepFrameMemoryMapped();

  void setBackBufferSize(int w, int h);
  int maxTextureSize() const { return maxTextureSize_; }

  // Clears the current frame target with the stage colour and draws the stage.
  void renderFrame(display::Stage& stage);

  void setRenderToTexture(RenderTexture& target);
  void setRenderToBackBuffer();
  RenderTexture* renderTarget() const { return target_.get(); }

  // BitmapData::draw: exactly one of sourceObject / sourceImage is set.
  void drawToImage(display::BitmapData& target, const display::DisplayObject* sourceObject,
                   const display::BitmapData* sourceImage, const geom::Matrix* matrix,
                   const geom::ColorTransform* colorTransform, int blendMode, const geom::Rectangle* clip,
                   bool smoothing);
  // A drawing into an image at one pixel per cell of a square grid laid over
  // the source's device space: pixel (i, j) of the image's top-left
  // cols × rows gets the colour drawToImage without a matrix would give
  // device pixel (x0 + i·step, y0 + j·step), at 1/step² of the fill.
  struct SampleGrid {
    int x0 = 0, y0 = 0, step = 1, cols = 0, rows = 0;
  };
  void drawSampled(display::BitmapData& target, const display::DisplayObject& source, const SampleGrid& grid);
  // From a render hook: draws the subtree as drawToImage draws it (without
  // its own transform, alpha, visibility and the like) into the current frame
  // target, under the hook object's transform and then m, clipped to clip (in
  // the hook object's units; null: not clipped). Outside a hook: nothing.
  void drawInFrame(const display::DisplayObject& source, const geom::Matrix& m, const geom::Rectangle* clip);
  // The back buffer region as a readable image (top row first).
  core::Ref<display::BitmapData> readPixels(const geom::Rectangle& rect);
  // A render texture turned upright.
  core::Ref<display::BitmapData> readTexture(RenderTexture& rt);
  void uploadNow(display::BitmapData& image);
  void clearImageTexture(display::BitmapData& image);
  void readBackImage(display::BitmapData& image);

  // Of the last renderFrame, which starts them anew.
  const RenderStats& stats() const { return stats_; }
  // Every texture upload since the renderer was made, those outside
  // renderFrame (drawing into an image, an explicit upload) included.
  uint64_t textureUploadsTotal() const { return uploadsTotal_; }
  // Forgets every GL state it believes is bound; the next draw sets it all.
  void invalidateState();

  // How render hooks are called: the application wraps them in its error
  // guard. Default: a direct call.
  void setHookRunner(std::function<void(display::CustomDisplayObject&, RenderContext&)> runner) {
    hookRunner_ = std::move(runner);
  }
  void setFrameDeltaMs(int ms) { frameDeltaMs_ = ms; }
  int frameDeltaMs() const { return frameDeltaMs_; }
  int stageWidth() const { return stageW_; }
  int stageHeight() const { return stageH_; }
  void clearTarget(float r, float g, float b, float a);
  // Benchmark reference: a draw call per quad (each sprite and tile) and no
  // state tracking.
  void setNaiveMode(bool naive) { naive_ = naive; }
  // Test builds: glGetError after every flush, failing loudly.
  void setErrorCheck(bool on) { errorCheck_ = on; }
  // Count of GL errors seen with the error check on.
  int glErrors() const { return glErrors_; }

  // The colour work a batch's vertices need: the full colour transform, a
  // multiply by values within 0..1, or none (the texel as it is).
  enum class ColorKind { Full, Multiply, Identity };

  struct Vertex {
    float x, y, u, v;
    int16_t mul[4];  // colour multipliers × 4096, non-premultiplied
    int16_t off[4];  // colour offsets in 0..255 units
  };

 private:
  struct FilterChain {
    int count = 0;
    std::array<std::array<float, 16>, 4> m{};
    std::array<std::array<float, 4>, 4> o{};
  };
  struct Scissor {
    bool on = false;
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Scissor&) const = default;
  };
  // Scissor in device pixels (stage space), before conversion to GL.
  struct DeviceClip {
    bool on = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  struct State {
    geom::Matrix m;
    geom::ColorTransform ct;
    int blend = 10;
    const FilterChain* chain = nullptr;
    DeviceClip clip;
  };
  struct Key {
    unsigned tex = 0;
    Texture* texture = nullptr;
    int filter = 0, wrap = 0;
    int blend = 10;
    ColorKind color = ColorKind::Full;
    bool opaque = false;  // normal blending of a fully opaque source: drawn without blending
    const FilterChain* chain = nullptr;
    Scissor scissor;
    bool operator==(const Key& k) const;
  };
  struct Program {
    unsigned id = 0;
    int uProj = -1, uTex = -1, uCm = -1, uCo = -1, uCmCount = -1, uDst = -1, uDstSize = -1, uMode = -1;
    uint32_t projSerial = 0;
  };

  void drawIntoImage(display::BitmapData& target, const display::DisplayObject* sourceObject,
                     const display::BitmapData* sourceImage, const geom::Matrix* matrix,
                     const geom::ColorTransform* colorTransform, int blendMode, const geom::Rectangle* clip,
                     bool smoothing, const SampleGrid* grid);
  void initGL();
  void restoreState();
  void setProjection();
  void setViewport(int w, int h);
  // Gives the bound vertex buffer storage for at least bytes (doubling).
  void growVertexBuffer(size_t bytes);
  Program& program(int index);
  Program buildProgram(bool filter, int output, ColorKind color);
  void bindTarget();
  void ensureTexture(display::BitmapData& image);
  void upload(display::BitmapData& image);
  void createTexture(Texture& t, int w, int h, const void* pixels);
  void bindFramebuffer(unsigned fbo);
  void prepareImageFramebuffer(Texture& t);

  void drawNode(const display::DisplayObject& o, const State& parent, bool skipOwn);
  void drawGraphics(const display::Graphics& g, const State& s);
  void drawBitmap(const display::Bitmap& b, const State& s);
  void drawImageQuad(display::BitmapData& img, const State& s, bool smooth, bool snap);
  void drawTilemap(const display::Tilemap& t, const State& s);
  void drawCustom(display::CustomDisplayObject& c);
  const FilterChain* pushFilters(const display::DisplayObject& o, const FilterChain* parent);
  Scissor toScissor(const DeviceClip& c) const;

  static bool opaqueSource(const Texture& t, int blend, const FilterChain* chain, const int16_t mul[4],
                           ColorKind color);
  void encodeColor(const geom::ColorTransform& ct, uint32_t rgb, double alpha, int16_t mul[4], int16_t off[4]) const;
  void beginBatch(const Key& k);
  void pushQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
  void flush();
  void applyBlend(int mode);
  void applyScissor(const Scissor& s);
  void checkErrors(const char* where);

  // GL objects.
  // [filter * 4 + output], then the cheap programs for normal output
  // without filters: a plain colour multiply, and no colour at all.
  static constexpr int kMultiplyProgram = 8;
  static constexpr int kIdentityProgram = 9;
  std::array<Program, 10> programs_{};
  unsigned vbo_ = 0, ibo_ = 0;
  Texture white_;
  unsigned imageFbo_ = 0;
  unsigned depthStencil_ = 0;
  int depthStencilW_ = 0, depthStencilH_ = 0;
  Texture scratch_;

  int backW_, backH_;
  bool backHasStencil_;
  int maxTextureSize_ = 4096;
  // Current frame target and its geometry.
  core::Ref<RenderTexture> target_;
  int targetW_ = 0, targetH_ = 0;
  int stageW_ = 0, stageH_ = 0;
  bool imageOrientation_ = false;  // drawing into an image: y = 0 is row 0
  bool targetOpaque_ = false;      // an opaque image target keeps alpha 1
  bool targetStencil_ = false;
  bool inImageDraw_ = false;
  bool skipCovered_ = false;  // the frame's own walk: objects covered in the frame are left out
  bool imageStencilPending_ = false;  // drawing into an image whose stencil is not cleared yet
  bool forceSmooth_ = false;
  const SampleGrid* grid_ = nullptr;  // drawing at one pixel per grid cell
  const State* hookState_ = nullptr;  // the render hook being called, in a frame
  unsigned targetFbo_ = 0;
  int viewW_ = 0, viewH_ = 0;  // the space device coordinates are in
  float proj_[4] = {1, 1, 0, 0};
  uint32_t projSerial_ = 1;
  int viewportW_ = -1, viewportH_ = -1;
  int stencilMode_ = 0;  // 0 off, 1 write even-odd, 2 cover
  FilterChain batchChain_;

  // Batch.
  // One draw call's worth, allocated once and left uninitialised: a page is
  // only touched (and faulted in) once a batch reaches it.
  std::unique_ptr<Vertex[]> verts_;
  size_t vertCapacity_ = 0;
  size_t vertCount_ = 0;  // vertices of the open batch
  size_t vboBytes_ = 0;   // storage of the GL vertex buffer
  Key key_;
  bool batchOpen_ = false;
  double bx0_ = 0, by0_ = 0, bx1_ = 0, by1_ = 0;  // batch bounds (dest-read modes)

  // Tracked GL state.
  bool stateValid_ = false;
  unsigned boundProgram_ = 0, boundTex_ = 0, boundFbo_ = ~0u;
  int boundBlend_ = -1;
  Scissor boundScissor_;
  bool scissorKnown_ = false;

  // Filter chains of the current traversal, one per depth that has filters.
  std::vector<FilterChain> chains_;
  size_t chainDepth_ = 0;

  RenderStats stats_;
  uint64_t uploadsTotal_ = 0;
  std::function<void(display::CustomDisplayObject&, RenderContext&)> hookRunner_;
  int frameDeltaMs_ = 0;
  bool naive_ = false;
  bool errorCheck_ = false;
  int glErrors_ = 0;
  std::vector<uint32_t> staging_;
  bool warnedFilter_ = false, warnedSize_ = false, warnedStencil_ = false;
};

}  // namespace platform::render
