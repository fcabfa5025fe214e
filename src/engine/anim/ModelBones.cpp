/*
 * Flattens the objects below a model into a Rig and carries blended poses back to their
 * transforms. Read walks the hierarchy parent first and stores one reference in bones_ per rig
 * bone, so an index names the same bone in both. Apply depends on this: its pose must be built for
 * the rig of the last Read. The remaining functions report clip bones that found no match, one log
 * line per distinct text.
 */
#include "engine/anim/ModelBones.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

Rig ModelBones::Read(GameObject& model, const Rig* rest) {
    Rig rig;
    bones_.clear();
    ReadChildren(rig, model, -1, rest);
    return rig;
}

void ModelBones::ReadChildren(Rig& rig, GameObject& parent, int parentBone, const Rig* rest) {
    for (Transform* child : parent.transform().children()) {
        const std::string& name = child->gameObject().name();
        BonePose pose{child->localPosition(), child->localRotation(), child->localScale()};
        if (rest) {
            const std::string path = parentBone < 0 ? name : rig.bones()[parentBone].path + "/" + name;
            int same = rest->Find(path);
            // Find also matches bare names, so a direct child "Hand" could resolve to "Body/Hand"
            // in the old rig. Comparing the full path rejects that, and the bone keeps its current
            // local transform as rest.
            if (same >= 0 && rest->bones()[same].path == path) pose = rest->bones()[same].rest;
        }
        int bone = rig.AddBone(name, parentBone, pose);
        // Must stay between AddBone and the recursion, or the positions in bones_ no longer equal
        // the rig's indices.
        bones_.push_back(&child->gameObject());
        ReadChildren(rig, child->gameObject(), bone, rest);
    }
}

void ModelBones::Apply(const PoseBlender& pose) const {
    for (int bone : pose.drivenBones()) {
        GameObject* object = bones_[bone].get();
        if (!object) continue;
        Transform& t = object->transform();
        const BonePose& p = pose.pose(bone);
        // Only driven channels are written, so a bone with just rotation tracks keeps the position
        // and scale that other code gave it.
        uint8_t channels = pose.channels(bone);
        if ((channels & PoseBlender::kPosition) && (channels & PoseBlender::kRotation))
            t.SetLocalPose(p.position, p.rotation);
        else if (channels & PoseBlender::kPosition)
            t.SetLocalPosition(p.position);
        else if (channels & PoseBlender::kRotation)
            t.SetLocalRotation(p.rotation);
        if (channels & PoseBlender::kScale) t.SetLocalScale(p.scale);
    }
}

int ModelBones::IndexOf(const GameObject& object) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].get() == &object) return static_cast<int>(i);
    return -1;
}

void WarnOnce::operator()(Log& log, const std::string& line) {
    if (std::find(said_.begin(), said_.end(), line) != said_.end()) return;
    said_.push_back(line);
    log.Warning(line);
}

void WarnMissingBones(WarnOnce& warn, Log& log, const GameObject& model, const ClipBinding& binding) {
    const std::vector<std::string>& missing = binding.missingBones();
    if (missing.empty()) return;
    std::string bones;
    for (const std::string& bone : missing) bones += (bones.empty() ? "\"" : ", \"") + bone + "\"";
    warn(log, "\"" + model.name() + "\": clip \"" + binding.clip().name +
                  "\" moves bones the model does not have: " + bones);
}

}  // namespace engine
