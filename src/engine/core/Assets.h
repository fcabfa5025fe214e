#pragma once
// Content assets (clips, animators, textures, sounds, meshes, styles) loaded by name and shared.
//
// An asset class T declares where its files live and how to read one:
//     static constexpr const char* kAssetFolder = "clips";      // under the content folder
//     static constexpr const char* kAssetExtension = ".json";
//     static std::shared_ptr<T> LoadAsset(const std::filesystem::path& file, World& world,
//                                         std::string& error);
// Fields hold assets as engine::Asset<T>, written in content as { "asset": "<name>" }.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <typeindex>

#include "engine/core/Reflect.h"

namespace engine {

class World;

template <class T>
concept AssetType = requires(const std::filesystem::path& file, World& world, std::string& error) {
    { T::kAssetFolder } -> std::convertible_to<const char*>;
    { T::kAssetExtension } -> std::convertible_to<const char*>;
    { T::LoadAsset(file, world, error) } -> std::convertible_to<std::shared_ptr<T>>;
};

class Assets {
public:
    Assets(World& world, std::filesystem::path contentDir) : world_(world), contentDir_(std::move(contentDir)) {}

    const std::filesystem::path& contentDir() const { return contentDir_; }
    /// content/<folder>/<name><extension>
    std::filesystem::path PathOf(std::string_view folder, std::string_view name, std::string_view extension) const;

    /// The asset of that name, loaded on first use; null with `error` set when it cannot be read.
    template <AssetType T>
    std::shared_ptr<const T> Load(std::string_view name, std::string& error) {
        const Key key{std::type_index(typeid(T)), std::string(name)};
        if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<const T>(it->second);
        const std::filesystem::path file = PathOf(T::kAssetFolder, name, T::kAssetExtension);
        // Only a missing file is "no asset"; every other trouble with the path is the loader's to name.
        if (std::error_code ec; std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found) {
            error =
                "no " + std::string(T::kAssetFolder) + " asset \"" + std::string(name) + "\" (" + file.string() + ")";
            return nullptr;
        }
        std::shared_ptr<const T> asset = T::LoadAsset(file, world_, error);
        if (asset) cache_.emplace(key, asset);
        return asset;
    }
    /// Makes an asset known under a name without a file (tests, generated content).
    template <class T>
    void Add(std::string name, std::shared_ptr<const T> asset) {
        cache_[Key{std::type_index(typeid(T)), std::move(name)}] = std::move(asset);
    }

private:
    using Key = std::pair<std::type_index, std::string>;
    World& world_;
    std::filesystem::path contentDir_;
    std::map<Key, std::shared_ptr<const void>> cache_;
};

/// A loaded content asset, shared by every field that names it. The asset and its name sit in
/// one shared record, so that the many copies a template's field makes when spawning cost a
/// pointer each, not a copy of the name.
template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::shared_ptr<const T> asset, std::string name)
        : named_(std::make_shared<const Named>(Named{std::move(asset), std::move(name)})) {}

    const T* get() const { return shared().get(); }
    const T* operator->() const { return get(); }
    const T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    const std::string& name() const { return named_ ? named_->name : kNoName; }
    const std::shared_ptr<const T>& shared() const { return named_ ? named_->asset : kNone; }

    static const TypeDesc& ReflectType();

private:
    struct Named {
        std::shared_ptr<const T> asset;
        std::string name;
    };
    static inline const std::shared_ptr<const T> kNone;
    static inline const std::string kNoName;
    std::shared_ptr<const Named> named_;
};

namespace detail {
/// Reads `{ "asset": name }`, handing the name to `load`.
bool AssetFromJson(void* field, const Json& json, LoadContext& ctx,
                   bool (*load)(void* field, const std::string& name, World& world, std::string& error));
Assets& AssetsOf(World& world);
}  // namespace detail

template <class T>
const TypeDesc& Asset<T>::ReflectType() {
    static const TypeDesc desc = [] {
        TypeDesc d(TypeKind::Asset);
        d.name = T::kAssetFolder;
        d.fromJson = [](void* field, const Json& json, LoadContext& ctx) {
            return detail::AssetFromJson(field, json, ctx,
                                         [](void* f, const std::string& name, World& world, std::string& error) {
                                             auto asset = detail::AssetsOf(world).Load<T>(name, error);
                                             if (!asset) return false;
                                             *static_cast<Asset<T>*>(f) = Asset<T>(std::move(asset), name);
                                             return true;
                                         });
        };
        d.toJson = [](const void* field) {
            const auto& a = *static_cast<const Asset<T>*>(field);
            return a ? Json{{"asset", a.name()}} : Json(nullptr);
        };
        return d;
    }();
    return desc;
}

}  // namespace engine
