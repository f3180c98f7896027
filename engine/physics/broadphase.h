#pragma once
// The physics world's broadphase: Bullet's two-tree broadphase, with the search for the new
// pairs of a moved box done by a walk of one tree against that one box, and, against the tree
// of boxes that stand still, from a list of those near the box kept while that tree is unchanged.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <unordered_map>
#include <vector>

namespace engine::detail {

class MovedBoxBroadphase : public btDbvtBroadphase {
public:
    // As Bullet's own: the tree updates, stages and pair bookkeeping are its; only the search
    // for a moved box's pairs differs, finding the same pairs in the same order.
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

    // How far around a moved box the still boxes near it are listed.
    static constexpr float kReach = 6.0f;

private:
    // The leaves of the still tree whose boxes meet `region`, in the order a walk of the tree
    // against a box inside the region meets its own.
    struct Near {
        btDbvtVolume region;
        std::vector<const btDbvtNode*> leaves;
        unsigned generation = 0;
    };
    // Every leaf of `tree` whose box meets `box` (but `skip`), in the order Bullet's
    // tree-against-tree walk meets them with a single leaf on one side.
    template <class Found>
    void walk(const btDbvt& tree, const btDbvtVolume& box, const btDbvtNode* skip, Found&& found);
    void pairsWith(const btDbvt& tree, const btDbvtNode* leaf);
    void pairsWithStill(const btBroadphaseProxy* proxy, const btDbvtNode* leaf);
    std::vector<const btDbvtNode*> stack_;
    std::unordered_map<const btBroadphaseProxy*, Near> near_;
    unsigned stillGeneration_ = 1;  // moves on whenever the still tree changes
};

}  // namespace engine::detail
