#include "engine/physics/broadphase.h"

namespace engine::detail {

void MovedBoxBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                 btDispatcher* dispatcher) {
    if (m_deferedcollide) {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // Bullet's update with its pair search held back; whether it would have searched shows
    // in the clean-up flag it raises exactly then.
    const bool cleanup = m_needcleanup;
    m_needcleanup = false;
    m_deferedcollide = true;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    m_deferedcollide = false;
    const bool search = m_needcleanup;
    m_needcleanup = cleanup || search;
    if (!search) return;
    const btDbvtNode* leaf = static_cast<btDbvtProxy*>(proxy)->leaf;
    pairsWith(m_sets[FIXED_SET], leaf);
    pairsWith(m_sets[DYNAMIC_SET], leaf);
}

void MovedBoxBroadphase::pairsWith(const btDbvt& tree, const btDbvtNode* leaf) {
    if (!tree.m_root || !leaf) return;
    stack_.clear();
    stack_.push_back(tree.m_root);
    while (!stack_.empty()) {
        const btDbvtNode* n = stack_.back();
        stack_.pop_back();
        if (n == leaf || !Intersect(n->volume, leaf->volume)) continue;
        if (n->isinternal()) {
            stack_.push_back(n->childs[0]);
            stack_.push_back(n->childs[1]);
            continue;
        }
        m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(n->data), static_cast<btDbvtProxy*>(leaf->data));
        ++m_newpairs;
    }
}

}  // namespace engine::detail
