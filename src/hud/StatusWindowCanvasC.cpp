/*
 * Copies the player's StatusC into the window's text elements by polling: Update reads the status
 * afresh each frame, so nothing has to announce a change. Input goes the other way, with
 * UpgradeStatus handing a stat number to SpendStatusPoint and a later Update showing the outcome.
 * Both directions reach the status through PlayerStatus, which looks the component up on each call
 * instead of keeping a pointer.
 */
#include "hud/StatusWindowCanvasC.h"

#include <string>

#include "common/WindowPause.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/StatusPoints.h"
#include "status/StatusC.h"

namespace game {
namespace {

void Show(engine::ui::Text* text, std::string value) {
    // A null element is skipped, so a window may leave out any text. The comparison keeps an
    // unchanged value from being assigned again every frame.
    if (text && text->text != value) text->text = std::move(value);
}

std::string InBrackets(int value) {
    return "(" + std::to_string(value) + ")";
}

}  // namespace

void StatusWindowCanvasC::Describe(engine::TypeBuilder<StatusWindowCanvasC>& t) {
    using C = StatusWindowCanvasC;
    t.Field("player", &C::player)
        .Field("charName", &C::charName)
        .Field("lv", &C::lv)
        .Field("atk", &C::atk)
        .Field("def", &C::def)
        .Field("matk", &C::matk)
        .Field("mdef", &C::mdef)
        .Field("exp", &C::exp)
        .Field("nextLv", &C::nextLv)
        .Field("stPoint", &C::stPoint)
        .Field("totalAtk", &C::totalAtk)
        .Field("totalDef", &C::totalDef)
        .Field("totalMatk", &C::totalMatk)
        .Field("totalMdef", &C::totalMdef)
        .Field("atkUpButton", &C::atkUpButton)
        .Field("defUpButton", &C::defUpButton)
        .Field("matkUpButton", &C::matkUpButton)
        .Field("mdefUpButton", &C::mdefUpButton)
        .Method("UpgradeStatus", &C::UpgradeStatus)
        .Method("CloseMenu", &C::CloseMenu);
}

StatusC* StatusWindowCanvasC::PlayerStatus() const {
    return player ? player->GetComponent<StatusC>() : nullptr;
}

void StatusWindowCanvasC::Start() {
    world().DontDestroyOnLoad(gameObject());
    // A player assigned beforehand is kept; the tag search only fills an empty reference.
    if (!player) player = world().FindWithTag("Player");
}

void StatusWindowCanvasC::Update() {
    if (!player) {
        world().Destroy(&gameObject());
        return;
    }
    const StatusC* s = PlayerStatus();
    if (!s) return;
    Show(charName.get(), s->characterName);
    Show(lv.get(), std::to_string(s->level));
    Show(atk.get(), std::to_string(s->atk));
    Show(def.get(), std::to_string(s->def));
    Show(matk.get(), std::to_string(s->matk));
    Show(mdef.get(), std::to_string(s->mdef));
    Show(exp.get(), std::to_string(s->exp));
    // Derived here: with maxExp 100 and exp 30 the text reads 70.
    Show(nextLv.get(), std::to_string(s->maxExp - s->exp));
    Show(stPoint.get(), std::to_string(s->statusPoint));
    Show(totalAtk.get(), InBrackets(s->addAtk));
    // The defence totals are summed here: def 10, addDef 5 and buffDef 3 show as (18).
    Show(totalDef.get(), InBrackets(s->def + s->addDef + s->buffDef));
    Show(totalMatk.get(), InBrackets(s->addMatk));
    Show(totalMdef.get(), InBrackets(s->mdef + s->addMdef + s->buffMdef));
    const bool pointsLeft = s->statusPoint >= 1;
    // SetActive is called only when the state differs, so a button is switched once as points
    // arrive or run out, not every frame.
    for (engine::ui::Button* button : {atkUpButton.get(), defUpButton.get(), matkUpButton.get(), mdefUpButton.get()})
        if (button && button->gameObject().activeSelf() != pointsLeft) button->gameObject().SetActive(pointsLeft);
}

void StatusWindowCanvasC::UpgradeStatus(int statusId) {
    if (StatusC* status = PlayerStatus()) SpendStatusPoint(*status, statusId);
}

void StatusWindowCanvasC::CloseMenu() {
    ResumeFromWindow(world());
    gameObject().SetActive(false);
}

}  // namespace game
