/*
 * Attaches a Graphics subsystem to a world and gives scripts a step for taking pictures. The world
 * gets a Graphics in whichever mode is asked for, since a window that cannot be made leads to one
 * that draws nothing.
 */
#include "engine/render/GraphicsSetup.h"

#include "engine/scene/World.h"
#include "engine/script/ScriptRunner.h"

namespace engine {

Graphics& AddGraphics(World& world, GraphicsMode mode, GraphicsOptions options, WindowOptions window) {
    if (mode == GraphicsMode::None) return world.AddSubsystem<Graphics>(world, std::move(options));
    // The mode decides, whatever the caller put into the window options.
    window.offscreen = mode == GraphicsMode::Offscreen;
    Window::CreateResult created = Window::Create(window);
    if (!created.window) {
        world.log().Error("graphics: running without drawing: " + created.error);
        return world.AddSubsystem<Graphics>(world, std::move(options));
    }
    return world.AddSubsystem<Graphics>(world, std::move(created.window), std::move(options));
}

void AddGraphicsSteps(ScriptRunner& runner) {
    runner.AddStep("screenshot", [](StepContext& ctx) {
        // The first call files the request and returns Running; after a frame has passed the step
        // is Done, because the picture is written only in Graphics::FrameEnd. Done does not mean
        // that the file was saved: the log tells.
        if (ctx.framesElapsed > 0) return StepStatus::Done;
        const Json& file = ctx.step["screenshot"];
        if (!file.is_string() || file.get<std::string>().empty()) {
            ctx.failure = "expected a file name";
            return StepStatus::Failed;
        }
        Graphics* graphics = ctx.world.Get<Graphics>();
        if (!graphics) {
            ctx.world.log().Warning("Screenshot not saved: no graphics");
            return StepStatus::Done;
        }
        graphics->RequestScreenshot(file.get<std::string>());
        return StepStatus::Running;
    });
}

}  // namespace engine
