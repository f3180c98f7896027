#pragma once
// The physics world's broadphase: Bullet's two-tree broadphase, with the search for the new
// pairs of a moved box done by a walk of one tree against that one box.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

namespace engine::detail {

class MovedBoxBroadphase : public btDbvtBroadphase {
public:
    // As Bullet's own: the tree updates, stages and pair bookkeeping are its; only the search
    // for a moved box's pairs differs, finding the same pairs in the same order.
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

private:
    // Every leaf of `tree` whose box meets `leaf`'s, deepest-last-child first, as Bullet's
    // tree-against-tree walk visits them with a single leaf on one side.
    void pairsWith(const btDbvt& tree, const btDbvtNode* leaf);
    std::vector<const btDbvtNode*> stack_;
};

}  // namespace engine::detail
