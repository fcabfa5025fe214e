#pragma once
// DialogueC: the conversation box of a non-player character.
//
// A conversation is a list of pages of four lines. NextPage() opens it, finishes typing the page
// on screen, or turns to the next page; the call that goes past the last page closes the box,
// sets `talkFinish` and sends `sendMessageWhenDone` (if any) to this object, which is how quest
// givers hear that their offer or report was read. The talk button, the "Next" button and the
// key "e" all call NextPage().
//
// While the box is open the game is paused (time scale 0) or, with `freezeTime` cleared,
// the game-wide freezeAll is raised so other characters hold still. Typing and the smooth
// turning of player and character run on real time, so they go on while the game is paused.
//
// The character's trigger volume records the player who walks in, and it also makes talking
// available: entering sets `enter`, leaving clears it and closes the box without sending the
// done-message. A quest giver on the same object drives `enter` itself as well; a character whose
// conversation should open only through another component clears `activateSelf`.

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "common/GameState.h"
#include "engine/gui/GuiStyle.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "world/TextDialogue.h"

namespace game {

class DialogueC : public engine::Component {
public:
    static constexpr int kLines = 4;

    std::vector<TextDialogue> message = std::vector<TextDialogue>(1);
    /// The character's model: what the player turns to, and what turns to the player.
    engine::ObjectRef mainModel;
    engine::Asset<engine::Texture> button;
    engine::Asset<engine::Texture> textWindow;
    bool enter = false;
    bool showGui = false;
    /// Page shown, counting from 1; 0 while no conversation is open.
    int s = 0;
    engine::ObjectRef player;
    bool talkFinish = false;
    std::string sendMessageWhenDone;
    engine::GuiStyle textStyle;
    std::vector<std::string> str = std::vector<std::string>(kLines);
    int line = 0;
    float wait = 0;
    float delay = 0.05f;
    bool begin = false;
    /// Byte position of the next character in the line being typed (characters are typed whole).
    int i = 0;
    std::vector<std::string> wordComplete = std::vector<std::string>(kLines);
    bool freezeTime = true;
    bool lookAtNpc = false;
    bool npcLookPlayer = false;
    bool rot = false;
    bool activateSelf = true;
    engine::vec2 nativeSize{640, 480};

    void NextPage();
    /// Starts typing a page of four lines.
    void AnimateText(std::string strComplete, std::string strComplete2, std::string strComplete3,
                     std::string strComplete4);
    /// Closes the box and resumes the game.
    void CloseTalk();
    /// Turns the player's root to face the character at once.
    void LookAtMe();
    /// Turns the character's model to face the player at once.
    void LookPlayer();
    /// Smooth turning while the first page opens, then a final snap.
    engine::Routine ForceRotation();

    void Update() override;
    void OnGUI() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<DialogueC>& t);

private:
    void TypeNextCharacter(float realDeltaTime);
    void TurnTowardEachOther(float realDeltaTime);
    engine::Transform& model();
    void SetCursorFree(bool free);
};

}  // namespace game
