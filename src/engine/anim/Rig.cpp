/*
 * Keeps bones in a flat list with parents before children, builds each path on insertion, and
 * answers lookups by path, name or ancestry.
 */
#include "engine/anim/Rig.h"

#include <stdexcept>

namespace engine {

int Rig::AddBone(std::string name, int parent, const BonePose& rest) {
    if (parent >= size()) throw std::out_of_range("Rig::AddBone: parent added after child");
    std::string path = parent < 0 ? name : bones_[parent].path + "/" + name;
    bones_.push_back({std::move(name), std::move(path), parent, rest});
    return size() - 1;
}

int Rig::Find(std::string_view pathOrName) const {
    for (int i = 0; i < size(); ++i)
        if (bones_[i].path == pathOrName) return i;
    if (pathOrName.find('/') != std::string_view::npos) return -1;
    for (int i = 0; i < size(); ++i)
        if (bones_[i].name == pathOrName) return i;
    return -1;
}

bool Rig::IsSelfOrBelow(int bone, int ancestor) const {
    // AddBone only accepts a parent index below the new bone's own, so this walk strictly descends
    // and ends at a negative index.
    for (int b = bone; b >= 0; b = bones_[b].parent)
        if (b == ancestor) return true;
    return false;
}

}  // namespace engine
