/*
 * Runs a paged conversation that types itself out, with `s`, `begin` and `showGui` as its state.
 * NextPage() hands a page to AnimateText(), which stores it in `wordComplete`; Update() then
 * copies it character by character into `str`, which OnGUI() draws. ForceRotation() raises `rot`,
 * and while it is up Update() turns the two figures toward each other. CloseTalk() returns to page
 * 0 and lifts the pause and the freeze, so a conversation has to end through it.
 */
#include "world/DialogueC.h"

#include <algorithm>

#include "common/CharacterMove.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "common/GameState.h"

namespace game {

namespace {
constexpr float kTurnRate = 8.0f;          // slerp factor per real second
constexpr float kSnapDelayPaused = 0.1f;   // game seconds before the final turn, time frozen
constexpr float kSnapDelayRunning = 1.0f;  // game seconds before the final turn, time running

/// Bytes of the UTF-8 character that starts with `lead`, so typing never splits a character.
int Utf8Length(unsigned char lead) {
    // Tested from the highest lead byte down, so each test needs only a lower bound: 0xE2 gives 3
    // and 0xC3 gives 2. ASCII and a stray continuation byte such as 0x80 give 1, so typing still
    // advances.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

/// Turns `who` a step toward looking at `target`, level (height difference removed).
void TurnToward(engine::Transform& who, engine::vec3 target, float factor) {
    engine::vec3 dir = target - who.position();
    dir.y = 0;
    // Normalizing a near-zero vector would divide by almost nothing, so within 1e-4 units of level
    // distance the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-8f) return;
    // A frame of 0.016 seconds gives a factor of 8 * 0.016 = 0.128. A 0.2 second hitch would give
    // 1.6, and the clamp to 1 stops the turn at the target.
    who.SetRotation(glm::slerp(who.rotation(), engine::LookRotation(glm::normalize(dir)), glm::min(factor, 1.0f)));
}
}  // namespace

void DialogueC::Describe(engine::TypeBuilder<DialogueC>& t) {
    t.Field("message", &DialogueC::message)
        .Field("mainModel", &DialogueC::mainModel)
        .Field("button", &DialogueC::button)
        .Field("textWindow", &DialogueC::textWindow)
        .Field("enter", &DialogueC::enter)
        .Field("showGui", &DialogueC::showGui)
        .Field("s", &DialogueC::s)
        .Field("player", &DialogueC::player)
        .Field("talkFinish", &DialogueC::talkFinish)
        .Field("sendMessageWhenDone", &DialogueC::sendMessageWhenDone)
        .Field("textStyle", &DialogueC::textStyle)
        .Field("str", &DialogueC::str)
        .Field("line", &DialogueC::line)
        .Field("wait", &DialogueC::wait)
        .Field("delay", &DialogueC::delay)
        .Field("begin", &DialogueC::begin)
        .Field("i", &DialogueC::i)
        .Field("wordComplete", &DialogueC::wordComplete)
        .Field("freezeTime", &DialogueC::freezeTime)
        .Field("lookAtNpc", &DialogueC::lookAtNpc)
        .Field("npcLookPlayer", &DialogueC::npcLookPlayer)
        .Field("rot", &DialogueC::rot)
        .Field("activateSelf", &DialogueC::activateSelf)
        .Field("nativeSize", &DialogueC::nativeSize)
        .Method("NextPage", &DialogueC::NextPage)
        .Method("AnimateText", &DialogueC::AnimateText)
        .Method("CloseTalk", &DialogueC::CloseTalk)
        .Method("LookAtMe", &DialogueC::LookAtMe)
        .Method("LookPlayer", &DialogueC::LookPlayer)
        .Method("ForceRotation", &DialogueC::ForceRotation);
}

engine::Transform& DialogueC::model() {
    return mainModel ? mainModel->transform() : transform();
}

void DialogueC::SetCursorFree(bool free) {
    if (engine::Input* input = world().Get<engine::Input>()) {
        input->SetCursorLockState(free ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
        input->SetCursorVisible(free);
    }
}

// With two pages and an impatient reader, the calls open page 1, complete its text, open page 2,
// complete its text and close. If typing has already ended by itself, the completing call falls
// away. An empty `message` closes on the first call and still sends the done-message.
void DialogueC::NextPage() {
    if (!enter) return;
    if (s == 0 && player) StartRoutine(ForceRotation(), "ForceRotation");
    if (begin) {
        str = wordComplete;
        begin = false;
        return;
    }
    ++s;
    if (s > static_cast<int>(message.size())) {
        talkFinish = true;
        showGui = false;
        CloseTalk();
        // Sent after CloseTalk(), so the receiver finds the game running and `s` at 0, and can put
        // the next conversation into `message`.
        if (!sendMessageWhenDone.empty()) gameObject().SendMessage(sendMessageWhenDone);
        return;
    }
    if (freezeTime)
        world().time().timeScale = 0;
    else
        GameState::Of(world()).freezeAll = true;
    talkFinish = false;
    SetCursorFree(true);
    showGui = true;
    const TextDialogue& page = message[s - 1];
    AnimateText(page.textLine1, page.textLine2, page.textLine3, page.textLine4);
}

void DialogueC::AnimateText(std::string strComplete, std::string strComplete2, std::string strComplete3,
                            std::string strComplete4) {
    i = 0;
    begin = false;
    // Empties the visible text and restores exactly four entries, whatever size the field had;
    // TypeNextCharacter() gives up on fewer.
    str.assign(kLines, std::string());
    line = 0;
    wordComplete = {std::move(strComplete), std::move(strComplete2), std::move(strComplete3), std::move(strComplete4)};
    begin = true;
}

void DialogueC::CloseTalk() {
    showGui = false;
    // Both the pause and freezeAll are undone whichever was used, so changing `freezeTime` during
    // a talk leaves neither behind.
    world().time().timeScale = 1;
    SetCursorFree(false);
    GameState::Of(world()).freezeAll = false;
    s = 0;
}

void DialogueC::LookAtMe() {
    if (player) FaceLevel(player->transform().root(), model().position());
}

void DialogueC::LookPlayer() {
    if (player) FaceLevel(model(), player->transform().position());
}

engine::Routine DialogueC::ForceRotation() {
    rot = true;
    // Game time stands still at time scale 0, so with `freezeTime` set this wait ends only after
    // the box has closed. `rot` stays up until then, and the smooth turning goes on through the
    // talk.
    co_await engine::WaitSeconds(freezeTime ? kSnapDelayPaused : kSnapDelayRunning);
    if (lookAtNpc) LookAtMe();
    if (npcLookPlayer) LookPlayer();
    rot = false;
}

void DialogueC::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    talkFinish = false;
    s = 0;
    player = &other.gameObject();
    enter = true;
}

void DialogueC::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    s = 0;
    enter = false;
    CloseTalk();
}

void DialogueC::TypeNextCharacter(float realDeltaTime) {
    // With the default delay of 0.05 and frames of 0.02 seconds, `wait` grows to 0.02, 0.04 and
    // 0.06, and the fourth call types a character.
    if (wait < delay) {
        wait += realDeltaTime;
        return;
    }
    // Out-of-range typing state (set by scene data or a script) ends the page instead of reading
    // past the text.
    if (line < 0 || line >= kLines || wordComplete.size() < kLines || str.size() < kLines) {
        begin = false;
        return;
    }
    const std::string& full = wordComplete[line];
    if (!full.empty() && i >= 0 && i < static_cast<int>(full.size())) {
        // The minimum keeps a multi-byte character that is cut off at the end of the text from
        // counting past it.
        const int length = std::min(Utf8Length(static_cast<unsigned char>(full[i])), static_cast<int>(full.size()) - i);
        str[line].append(full, static_cast<std::size_t>(i), static_cast<std::size_t>(length));
        i += length;
    }
    wait = 0;
    // An empty line gets here with `i` at 0, so it costs one delay and typing moves on. After the
    // fourth line the page is complete.
    if (i >= static_cast<int>(full.size())) {
        if (line >= kLines - 1) {
            begin = false;
        } else {
            i = 0;
            ++line;
        }
    }
}

void DialogueC::TurnTowardEachOther(float realDeltaTime) {
    if (!rot || !player) return;
    if (lookAtNpc) TurnToward(player->transform().root(), model().position(), kTurnRate * realDeltaTime);
    if (npcLookPlayer) TurnToward(model(), player->transform().position(), kTurnRate * realDeltaTime);
}

void DialogueC::OnGUI() {
    engine::Gui* gui = world().Get<engine::Gui>();
    if (!gui || !player) return;
    gui->ScaleToScreen(nativeSize);
    const float centre = nativeSize.x / 2, bottom = nativeSize.y;
    if (enter && !showGui && !GameState::Of(world()).interacting && activateSelf) {
        if (gui->Button({centre - 130, bottom - 180, 260, 80}, engine::GuiContent(button))) NextPage();
    }
    if (showGui && s <= static_cast<int>(message.size())) {
        gui->DrawTexture({centre - 308, bottom - 255, 615, 220}, textWindow);
        for (int k = 0; k < kLines && k < static_cast<int>(str.size()); ++k)
            gui->Label({centre - 263, bottom - 220 + 30.0f * k, 500, 200}, engine::GuiContent(str[k]), &textStyle);
        if (gui->Button({centre + 160, bottom - 100, 100, 30}, "Next")) NextPage();
    }
}

void DialogueC::Update() {
    const float realDt = world().time().unscaledDeltaTime;
    if (begin) TypeNextCharacter(realDt);
    TurnTowardEachOther(realDt);
    const engine::Input* input = world().Get<engine::Input>();
    if (input && enter && activateSelf && input->GetKeyDown("e")) {
        // `interacting` blocks only the opening of a talk; once a page is up, `s` is above 0 and
        // the key keeps working.
        if (!(s == 0 && GameState::Of(world()).interacting)) NextPage();
    }
}

}  // namespace game
