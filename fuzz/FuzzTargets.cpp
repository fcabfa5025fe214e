/*
 * Feeds one raw byte buffer to one part of the engine: scenes, templates, scripts, animation data,
 * meshes, input bindings, text typing or the settings store. Targets whose loader takes a path
 * first save the bytes with WriteInput; the others read them as text or decode them into
 * operations. Refused input simply ends the target with 0, while FuzzCheck aborts when a result
 * breaks a rule tested here. The scratch folder and its fixed file names are shared within a
 * process, so targets must run one after another.
 */
#include "FuzzTargets.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLoadError.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ContentFile.h"
#include "engine/gui/TextEditing.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshData.h"
#include "engine/script/ScriptRunner.h"
#include "engine/store/SettingsStore.h"
#include "game/GameHost.h"

namespace fuzz {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A private scratch folder for the files the loaders read, made once per process.
const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "arpg-fuzz-XXXXXX").string();
        // mkdtemp rewrites the X characters in place, so it needs a mutable buffer, and pattern
        // then holds the real folder name returned below.
        FuzzCheck(mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Scratch(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

std::filesystem::path WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = Scratch() / name;
    // The temporary stream closes at the end of this statement, so the bytes are flushed before a
    // loader opens the file. Truncating keeps the tail of a longer earlier input out of a shorter
    // one.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    return file;
}

std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The headless game on the demo content, with its store in the scratch folder.
std::unique_ptr<game::GameHost> NewGame() {
    game::HostOptions options;
    options.contentDir = ARPG_CONTENT_DIR;
    options.dataDir = Scratch() / "data";
    options.echoLog = false;
    return std::make_unique<game::GameHost>(options);
}

void Run(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
}

// Cuts every timed step of a script to a few frames, so no input turns into a timeout; values
// the runner refuses (negative, past its limit, not numbers) are left for it to refuse.
void ShortenTimedSteps(engine::Json& script) {
    if (!script.is_object() || !script.contains("steps") || !script["steps"].is_array()) return;
    for (engine::Json& step : script["steps"]) {
        if (!step.is_object()) continue;
        // 0.05 s is three steps of kFrame. An allowed wait of 2 becomes 0.05, while 0.02 or -1
        // stays as written; a value exactly at kMaxStepSeconds is still cut.
        for (const char* key : {"wait", "for"})
            if (auto it = step.find(key); it != step.end() && it->is_number() && it->get<double>() > 0.05 &&
                                          it->get<double>() <= engine::ScriptRunner::kMaxStepSeconds)
                *it = 0.05;
    }
}

// True when `text` is well-formed UTF-8 without control characters.
bool CleanText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length n, or 0 when it cannot start a character: 0x80 to 0xBF
        // are continuation bytes, 0xC0 and 0xC1 could begin only overlong forms, and 0xF5 upward
        // would pass 0x10FFFF.
        std::size_t n = c < 0x80 ? 1 : c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        // The shifted mask keeps the lead byte's payload: 0x1F for n = 2, 0x0F for 3, 0x07 for 4.
        // For E2 82 AC the lead gives 2, and the loop then makes 0x82 and 0x20AC.
        std::uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // The smallest code point that needs n bytes. E0 80 80 decodes to 0, below 0x800, so it is
        // refused as overlong.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
        i += n;
    }
    return true;
}

}  // namespace

// A run-time test rather than an assert, so NDEBUG builds keep it.
void FuzzCheck(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

int Scene(const std::uint8_t* data, std::size_t size) {
    const auto file = WriteInput("Scene.json", data, size);
    auto game = NewGame();
    if (game->world().LoadSceneNow(file.string()).ok()) Run(game->world(), 3);
    return 0;
}

int Template(const std::uint8_t* data, std::size_t size) {
    const auto file = WriteInput("Template.json", data, size);
    auto game = NewGame();
    engine::Prefab prefab;
    if (game->world().LoadTemplate(file.string(), prefab).ok()) {
        game->world().Instantiate(prefab, {0, 1, 0}, engine::quat(1, 0, 0, 0));
        Run(game->world(), 3);
    }
    return 0;
}

int Script(const std::uint8_t* data, std::size_t size) {
    std::string text(Text(data, size));
    engine::Json json;
    // ParseJson returns true on an error, so this branch handles text that parsed. Text that is
    // not JSON reaches the runner unchanged, which exercises the runner's own refusal.
    if (!engine::ParseJson(text, json)) {
        ShortenTimedSteps(json);
        text = engine::JsonText(json);
    }
    const auto file = WriteInput("Script.json", reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    auto game = NewGame();
    game->scripts().Run(game->world(), file);
    return 0;
}

int Clip(const std::uint8_t* data, std::size_t size) {
    engine::Json json;
    if (engine::ParseJson(Text(data, size), json)) return 0;
    // Only AnimationLoadError counts as a refusal; an exception of another type leaves the target
    // and ends the run as a fault.
    try {
        const engine::AnimationClip clip = engine::AnimationClip::FromJson(json, "Fuzz", "Fuzz.json");
        (void)clip;
    } catch (const engine::AnimationLoadError&) {
    }
    return 0;
}

int Animator(const std::uint8_t* data, std::size_t size) {
    engine::Json json;
    if (engine::ParseJson(Text(data, size), json)) return 0;
    try {
        const engine::AnimatorController controller = engine::AnimatorController::FromJson(json, "Fuzz", "Fuzz.json");
        (void)controller;
    } catch (const engine::AnimationLoadError&) {
    }
    return 0;
}

int Mesh(const std::uint8_t* data, std::size_t size) {
    const auto file = WriteInput("Mesh.json", data, size);
    const engine::MeshLoadResult mesh = engine::LoadMeshFile(file.string());
    if (mesh.ok()) {
        FuzzCheck(!mesh.mesh.positions.empty(), "a loaded mesh has positions");
        // With three positions, indices 0 to 2 pass and 3 aborts.
        for (std::uint32_t index : mesh.mesh.indices)
            FuzzCheck(index < mesh.mesh.positions.size(), "a loaded mesh indexes its own positions");
        mesh.mesh.ComputeBounds();
    }
    engine::World world;
    std::string error;
    // The collision loader gets the same file even when the mesh loader refused it. Its result is
    // not examined: the target only needs it to return.
    engine::CollisionMesh::LoadAsset(file, world, error);
    return 0;
}

int InputBindings(const std::uint8_t* data, std::size_t size) {
    const engine::InputBindingsResult result = engine::ParseInputBindings(Text(data, size), "fuzz.json");
    if (!result.ok()) return 0;
    engine::Input input(result.bindings);
    for (const auto& axis : result.bindings.axes) {
        input.HoldAxis(axis.name, 1.0f, 0.5f);
        input.GetAxis(axis.name);
    }
    return 0;
}

int Typing(const std::uint8_t* data, std::size_t size) {
    // [backspaces][limit][split][bytes...]: the bytes before `split` are the field, the rest typed.
    if (size < 3) return 0;
    // The header gives 0 to 7 backspaces and a limit of 0 to 39. The split is cut to the bytes
    // present, so both substr calls stay in range.
    const int backspaces = data[0] % 8;
    const std::size_t limit = data[1] % 40;
    const std::string_view bytes = Text(data + 3, size - 3);
    const std::size_t split = std::min<std::size_t>(data[2], bytes.size());
    std::string field;
    engine::ApplyTyping(field, bytes.substr(0, split), 0, 1000);  // the field as typing left it
    const std::size_t before = field.size();
    engine::ApplyTyping(field, bytes.substr(split), backspaces, limit);
    FuzzCheck(CleanText(field), "a typed field holds only well-formed, printable UTF-8");
    // A UTF-8 character takes at most four bytes, so the limit is counted in characters and the
    // bound in bytes: with 10 bytes before and a limit of 3, the field may reach 22.
    FuzzCheck(field.size() <= before + 4 * limit, "typing adds no more than the limit allows");
    return 0;
}

int StoreValues(const std::uint8_t* data, std::size_t size) {
    // Operations on a store, checked against a plain map, then the same values after reopening.
    const std::filesystem::path file = Scratch() / "store" / "settings.db";
    std::error_code ec;
    // Open must report Created below, so the store left by the previous input has to go first.
    std::filesystem::remove_all(file.parent_path(), ec);
    std::map<std::string, std::string> model;  // key -> kind letter + value bytes
    {
        // The inner scope destroys this store before the same file is opened again for the
        // comparison.
        engine::SettingsStore store;
        FuzzCheck(store.Open(file).outcome == engine::StoreOpenOutcome::Created, "a new store opens");
        for (std::size_t i = 0; i + 2 <= size;) {
            // Bytes 1, 2, 'a', 'b', 3, 'x', 'y', 'z' mean op 1, key "ab" and value "xyz", and
            // leave i at 8. Both lengths are cut to the bytes left, so a truncated input still
            // forms an operation.
            const std::uint8_t op = data[i] % 5, keyLength = data[i + 1] % 8;
            i += 2;
            const std::string key(Text(data + i, std::min<std::size_t>(keyLength, size - i)));
            i += key.size();
            const std::size_t valueLength = i < size ? std::min<std::size_t>(data[i] % 16, size - i - 1) : 0;
            const std::string value = i < size ? std::string(Text(data + i + 1, valueLength)) : std::string();
            i += i < size ? 1 + valueLength : 0;
            std::int32_t number = 0;
            // Copies at most four bytes over a zeroed number, so a short or empty value leaves the
            // remaining bytes zero.
            std::memcpy(&number, value.data(), std::min(value.size(), sizeof number));
            switch (op) {
                case 0:
                    store.SetInt(key, number);
                    model[key] = "i" + std::to_string(number);
                    break;
                case 1:
                    store.SetString(key, value);
                    model[key] = "s" + value;
                    break;
                case 2:
                    store.DeleteKey(key);
                    model.erase(key);
                    break;
                case 3:
                    FuzzCheck(store.Commit().ok, "a commit to a healthy store succeeds");
                    break;
                default:
                    // Dividing by 8 leaves at most three decimals, so the six that to_string
                    // prints lose nothing: 12 gives "f1.500000".
                    store.SetFloat(key, static_cast<float>(number) / 8.0f);
                    model[key] = "f" + std::to_string(static_cast<float>(number) / 8.0f);
                    break;
            }
        }
        FuzzCheck(store.Commit().ok, "a commit to a healthy store succeeds");
    }
    engine::SettingsStore reopened;
    FuzzCheck(reopened.Open(file).outcome == engine::StoreOpenOutcome::Opened, "a saved store opens again");
    for (const auto& [key, value] : model) {
        // The kind letter picks the getter matching the last write to the key, since a later Set
        // replaces the whole model entry.
        const std::string found = value[0] == 'i'   ? "i" + std::to_string(reopened.GetInt(key))
                                  : value[0] == 's' ? "s" + reopened.GetString(key)
                                                    : "f" + std::to_string(reopened.GetFloat(key));
        FuzzCheck(found == value, "every saved value reads back as it was written");
    }
    return 0;
}

std::span<const NamedTarget> Targets() {
    // The array is static so that the returned span stays valid. Replay looks targets up by these
    // names, so a new target must be listed here to be replayed.
    static const NamedTarget targets[] = {
        {"scene", Scene}, {"template", Template},   {"script", Script}, {"clip", Clip},         {"animator", Animator},
        {"mesh", Mesh},   {"input", InputBindings}, {"typing", Typing}, {"store", StoreValues},
    };
    return targets;
}

}  // namespace fuzz
