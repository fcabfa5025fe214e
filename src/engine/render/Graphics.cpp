/*
 * Collects the enabled cameras, lights and mesh renderers as bare pointers and drives one Renderer
 * with them. Draw submits the meshes once and then renders the cameras; FrameEnd adds the
 * overlays, saves a pending screenshot and presents. Uploads happen on first use and are
 * remembered twice, in a map per asset and in the mesh renderer itself, and the generation counter
 * tells when the second memory is stale. A null renderer_ means that nothing is drawn, be it for
 * lack of a window, during suspension or after a failed start.
 */
#include "engine/render/Graphics.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Graphics::Graphics(World& world, GraphicsOptions options) : world_(world), options_(std::move(options)) {}

Graphics::Graphics(World& world, std::unique_ptr<Window> window, GraphicsOptions options)
    : world_(world), options_(std::move(options)), window_(std::move(window)) {
    if (window_) StartRenderer();
}

Graphics::~Graphics() {
    // GL objects go before the context that owns them.
    StopRenderer();
    window_.reset();
}

bool Graphics::StartRenderer() {
    try {
        renderer_ = std::make_unique<Renderer>(*window_);
    } catch (const std::runtime_error& e) {
        world_.log().Error(std::string("graphics: drawing is off: ") + e.what());
        return false;
    }
    // Makes handles cached under the previous renderer count as stale. Overlays also get new pass
    // numbers here, while the ids handed to callers stay the same.
    ++generation_;
    for (OverlayEntry& e : overlays_) e.rendererPass = renderer_->AddOverlayPass(e.overlay.draw).id;
    return true;
}

void Graphics::StopRenderer() {
    // The callbacks run first, while the renderer still exists. There is no check for a running
    // renderer, so destroying a suspended Graphics calls them a second time, and `release` must
    // cope with having nothing left to free.
    for (OverlayEntry& e : overlays_)
        if (e.overlay.release) e.overlay.release();
    // Uploads belong to the renderer's context; they are made again for the next one.
    meshUploads_.clear();
    textureUploads_.clear();
    renderer_.reset();
}

int Graphics::AddOverlay(Overlay overlay) {
    OverlayEntry& e = overlays_.emplace_back(OverlayEntry{nextOverlayId_++, std::move(overlay)});
    // Without a renderer the entry just waits; StartRenderer gives it a pass later.
    if (renderer_) e.rendererPass = renderer_->AddOverlayPass(e.overlay.draw).id;
    return e.id;
}

void Graphics::RemoveOverlay(int id) {
    auto it = std::find_if(overlays_.begin(), overlays_.end(), [id](const OverlayEntry& e) { return e.id == id; });
    if (it == overlays_.end()) return;
    // Without a renderer there is no pass to remove, and StopRenderer has already called `release`
    // for what the overlay had built.
    if (renderer_) {
        renderer_->RemoveOverlayPass({it->rendererPass});
        if (it->overlay.release) it->overlay.release();
    }
    overlays_.erase(it);
}

void Graphics::Suspend() {
    if (!window_ || suspended_) return;
    suspended_ = true;
    StopRenderer();
    window_->ReleaseContext();
    world_.log().Info("graphics: suspended, GL context released");
}

bool Graphics::Resume() {
    if (!window_ || !suspended_) return drawing();
    // Cleared before the attempt, so after a failure another Resume merely returns drawing(),
    // which is false; a new try needs a Suspend first.
    suspended_ = false;
    std::string error;
    if (!window_->RestoreContext(error)) {
        world_.log().Error("graphics: drawing is off: " + error);
        return false;
    }
    const bool started = StartRenderer();
    if (started) world_.log().Info("graphics: resumed on a new GL context");
    return started;
}

glm::ivec2 Graphics::screenSize() const {
    return window_ ? window_->drawableSize() : kDefaultScreenSize;
}

void Graphics::SetSceneEnvironment(const Environment& environment) {
    environment_ = environment;
    sceneEnvironmentSet_ = true;
}

void Graphics::SceneLoaded() {
    // SetSceneEnvironment raises the flag, so it has to run before this call for its values to
    // survive. Lowering the flag afterwards lets the next scene start over.
    if (!sceneEnvironmentSet_) environment_ = Environment{};
    sceneEnvironmentSet_ = false;
}

Light* Graphics::sun() const {
    // Registration order decides, so a light switched off and on again moves behind the others.
    for (Light* light : lights_) {
        if (light->lightType == LightType::Directional) return light;
    }
    return nullptr;
}

// Sorts the member in place and returns a reference to it, so enabling or disabling a camera while
// looping over the result would invalidate the loop.
const std::vector<Camera*>& Graphics::cameras() {
    // A handful of cameras whose depth scripts may change at any time: just keep them sorted.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras_;
}

void Graphics::RequestScreenshot(std::filesystem::path file) {
    // One slot holds the request, so a later one in the same frame replaces the earlier.
    pendingScreenshot_ = file.is_relative() ? options_.screenshotDir / file : std::move(file);
}

// ---- registration ----

void Graphics::Register(MeshRenderer& renderer) {
    // Each renderer remembers its own slot, which spares Unregister a search.
    renderer.registryIndex_ = renderers_.size();
    renderers_.push_back(&renderer);
}

void Graphics::Unregister(MeshRenderer& renderer) {
    const std::size_t index = renderer.registryIndex_;
    // A renderer that is not in the list fails this test and is ignored.
    if (index >= renderers_.size() || renderers_[index] != &renderer) return;
    // The last entry fills the gap and learns its new slot: removing A from [A, B, C] leaves [C,
    // B] with C at 0. This changes the order, which matters for cameras and lights, so those are
    // erased in place instead.
    renderers_[index] = renderers_.back();
    renderers_[index]->registryIndex_ = index;
    renderers_.pop_back();
}

void Graphics::Register(Camera& camera) {
    cameras_.push_back(&camera);
}

void Graphics::Unregister(Camera& camera) {
    std::erase(cameras_, &camera);
}

void Graphics::Register(Light& light) {
    lights_.push_back(&light);
}

void Graphics::Unregister(Light& light) {
    std::erase(lights_, &light);
}

// ---- uploads ----

MeshHandle Graphics::UploadedMesh(MeshRenderer& r) {
    // UploadedTexture relies on this reset and makes no generation check of its own, so
    // UploadedMesh has to be called first for the same renderer.
    if (r.uploadedGeneration_ != generation_) {
        // Handles of an earlier renderer (before a suspension) mean nothing to this one.
        r.uploadedMeshSource_ = nullptr;
        r.uploadedTextureSource_ = nullptr;
        r.uploadedGeneration_ = generation_;
    }
    const MeshRef& mesh = r.mesh;
    if (mesh.primitive()) {
        // Built-in shapes need no upload; the renderer has them with their detail levels.
        r.uploadedMeshSource_ = nullptr;
        return renderer_->primitive(*mesh.primitive());
    }
    const void* source = mesh.asset().get();
    if (!source) return {};
    if (source != r.uploadedMeshSource_) {
        // Mesh renderers with the same asset share one upload. The entry keeps the asset alive, so
        // its address cannot pass to another asset while it serves as the key.
        auto [it, inserted] = meshUploads_.try_emplace(source);
        if (inserted) {
            it->second = {mesh.asset().shared(), renderer_->CreateMesh(mesh.asset()->data())};
        }
        r.uploadedMeshSource_ = source;
        r.uploadedMesh_ = it->second.handle;
    }
    return r.uploadedMesh_;
}

TextureHandle Graphics::UploadTexture(const std::shared_ptr<const Texture>& texture) {
    // The pointer must not be null here; both callers test it beforehand.
    auto [it, inserted] = textureUploads_.try_emplace(texture.get());
    if (inserted) {
        it->second = {texture, renderer_->CreateTexture(texture->image(), texture->options())};
    }
    return it->second.handle;
}

TextureHandle Graphics::UploadedTexture(MeshRenderer& r) {
    const Asset<Texture>& texture = r.material.texture;
    if (!texture) return {};
    if (texture.get() != r.uploadedTextureSource_) {
        r.uploadedTexture_ = UploadTexture(texture.shared());
        r.uploadedTextureSource_ = texture.get();
    }
    return r.uploadedTexture_;
}

std::uintptr_t Graphics::NativeTextureId(const std::shared_ptr<const Texture>& texture) {
    if (!renderer_ || !texture) return 0;
    return renderer_->NativeTextureId(UploadTexture(texture));
}

// ---- frame ----

void Graphics::SubmitRenderers() {
    for (MeshRenderer* r : renderers_) {
        const MeshHandle mesh = UploadedMesh(*r);
        if (!mesh) continue;
        renderer_->Submit(mesh, r->material.ToDraw(UploadedTexture(*r)), r->transform().localToWorldMatrix(),
                          r->gameObject().layer());
    }
}

void Graphics::Draw() {
    if (!renderer_) return;
    renderer_->BeginFrame();
    SubmitRenderers();

    SceneLighting lighting;
    lighting.environment = environment_;
    if (const Light* light = sun()) {
        lighting.sun.enabled = true;
        lighting.sun.direction = light->transform().forward();
        lighting.sun.color = {light->color.r, light->color.g, light->color.b, light->color.a};
        lighting.sun.intensity = light->intensity;
    }
    for (const Camera* camera : cameras()) renderer_->RenderCamera(camera->view(), lighting);
}

void Graphics::FrameEnd() {
    if (!renderer_) {
        if (!pendingScreenshot_.empty()) {
            world_.log().Warning("Screenshot not saved: no graphics (" + pendingScreenshot_.string() + ")");
            // Dropped, so that it is not taken from some later frame after Resume.
            pendingScreenshot_.clear();
        }
        return;
    }
    renderer_->RenderOverlays();
    // Comes after the overlays, so that the GUI is in the picture, and before the pending test, so
    // that a key press captures this very frame.
    CheckScreenshotKey();
    if (!pendingScreenshot_.empty()) SaveScreenshot();
    window_->Present();
}

void Graphics::CheckScreenshotKey() {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const bool down = keys && keys[SDL_SCANCODE_F12];
    // Only the change from up to down counts, so holding the key saves one picture. A press while
    // another request is pending is used up without a picture of its own.
    if (down && !screenshotKeyDown_ && pendingScreenshot_.empty()) {
        pendingScreenshot_ = options_.screenshotDir / ("screenshot-" + std::to_string(++screenshotCount_) + ".png");
    }
    screenshotKeyDown_ = down;
}

void Graphics::SaveScreenshot() {
    // Emptied up front, so a failed save is logged once and not tried again in the next frame.
    const std::filesystem::path file = std::exchange(pendingScreenshot_, {});
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    const std::string error = SavePng(renderer_->ReadFrame(), file.string());
    if (error.empty()) {
        world_.log().Info("Screenshot saved: " + file.string());
    } else {
        world_.log().Error("Screenshot not saved: " + error);
    }
}

}  // namespace engine
