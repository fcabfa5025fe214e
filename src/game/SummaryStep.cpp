/*
 * Adds a script step that turns a list of entries into labelled text lines. Each entry is resolved
 * through the step context, by field path, object count, stored value or literal text, and the
 * results reach the caller's list only when the whole step succeeds.
 */
#include "game/SummaryStep.h"

#include "engine/core/ContentFile.h"
#include "engine/script/FieldPath.h"
#include "engine/script/ScriptRunner.h"

namespace game {

namespace {

// Sets the reason and the status together, so an error can be returned in one expression.
engine::StepStatus Fail(engine::StepContext& ctx, std::string why) {
    ctx.failure = std::move(why);
    return engine::StepStatus::Failed;
}

// The text shown for a value read from a field: strings without their quotes.
std::string Shown(const engine::Json& value) {
    return value.is_string() ? value.get<std::string>() : engine::JsonText(value);
}

}  // namespace

void AddSummaryStep(engine::ScriptRunner& runner, std::vector<std::string>& lines) {
    // The lambda keeps a reference to `lines`, so the list has to live as long as the runner can
    // play this step.
    runner.AddStep("summary", [&lines](engine::StepContext& ctx) {
        const engine::Json& entries = ctx.step["summary"];
        if (!entries.is_array())
            return Fail(ctx, "\"summary\" takes a list of { \"label\", and \"value\", \"count\" or \"text\" }");
        // Lines gather here first: if the third entry fails, the first two do not end up in the
        // summary.
        std::vector<std::string> found;
        for (const engine::Json& entry : entries) {
            if (!entry.is_object() || !entry.contains("label") || !entry["label"].is_string())
                return Fail(ctx, "a summary entry needs a \"label\": " + engine::JsonText(entry));
            const std::string label = entry["label"].get<std::string>() + ": ";
            // The first matching key wins, in the order value, count, stored, text. A label "Level
            // reached" whose path reads 7 gives "Level reached: 7".
            if (entry.contains("value") && entry["value"].is_string()) {
                const engine::FieldAccess r = ctx.Read(entry["value"].get<std::string>());
                if (!r.ok()) return Fail(ctx, r.error);
                found.push_back(label + Shown(r.value));
            } else if (entry.contains("count") && entry["count"].is_string()) {
                const int count = engine::CountNamedOrTagged(ctx.world, entry["count"].get<std::string>());
                found.push_back(label + std::to_string(count));
            } else if (entry.contains("stored") && entry["stored"].is_string()) {
                const engine::Json* kept = ctx.runner.Stored(entry["stored"].get<std::string>());
                if (!kept) return Fail(ctx, "nothing stored as \"" + entry["stored"].get<std::string>() + "\"");
                found.push_back(label + Shown(*kept));
            } else if (entry.contains("text") && entry["text"].is_string()) {
                found.push_back(label + entry["text"].get<std::string>());
            } else {
                return Fail(ctx,
                            "a summary entry needs a \"value\" path, a \"count\", a \"stored\" name or a \"text\": " +
                                engine::JsonText(entry));
            }
        }
        lines.insert(lines.end(), found.begin(), found.end());
        return engine::StepStatus::Done;
    });
}

}  // namespace game
