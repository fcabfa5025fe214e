#pragma once
// Inspector: a live view into a running world, for content authors. F1 shows and hides it.
//
// One window at the right of the screen, drawn through the world's Gui (so scripts and tests
// find its controls in the GUI record like any other):
//   - the frame time and counts: objects, and whatever the host registers (carriers, physics
//     bodies: components counted by type name);
//   - "Pause" / "Resume" and "Step" (one frame of game time, then paused again): the inspector
//     holds the time scale at 0 while paused and gives the game back the scale it had;
//   - the scene tree: the root objects, or the children of the selected object with a way back
//     up, in pages; a search box lists every object whose name holds its text;
//   - the selected object's components; the selected component's fields with their values, and
//     its operations without parameters as buttons;
//   - an edit box for the selected field, starting with its value: JSON in the content format
//     ("75", "[0, 1, 0]", "{ \"object\": \"Goblin\" }") replaces the value on "Apply".
//
// While hidden it only reads one key per frame.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/scene/Handles.h"

namespace engine {

class Component;
class Gui;
class World;

class Inspector : public Subsystem {
public:
    /// Needs the world's Gui and Input; add it after both.
    explicit Inspector(World& world);

    /// Adds a count shown in the header: the live components of any of `typeNames`.
    void AddCount(std::string label, std::vector<std::string> typeNames);

    bool visible() const { return visible_; }
    void SetVisible(bool visible);
    bool paused() const { return paused_; }

    void FrameBegin() override;
    void GuiBegin() override;

private:
    struct Count {
        std::string label;
        std::vector<std::string> typeNames;
        int value = 0;
    };

    void DrawWindow(Gui& gui);
    void DrawHeader(Gui& gui, float& y);
    void DrawTree(Gui& gui, float x, float y, float width, int rows);
    void DrawComponents(Gui& gui, float x, float y, float width, int rows);
    void DrawOperations(Gui& gui, float x, float y, float width);
    void DrawEditor(Gui& gui, float x, float y, float width);
    void Recount();
    void SetPaused(bool paused);
    Component* SelectedComponent() const;

    World& world_;
    bool visible_ = false;
    bool paused_ = false;
    bool stepping_ = false;    // one frame of game time runs, then the pause holds again
    float gameTimeScale_ = 1;  // the scale the game had when the inspector paused it
    std::vector<Count> counts_;
    int objectCount_ = 0;
    double lastCount_ = -1;
    ObjectRef selected_;
    std::string component_;  // type name of the selected component
    std::string field_;      // name of the selected field
    std::string edit_;       // the edit box's text
    std::string find_;       // the search box's text
    std::string editError_;
    int treePage_ = 0;
    int fieldPage_ = 0;
};

}  // namespace engine
