/* Declares an engine component with no members beyond what RR_COMPONENT adds. */
class LevelComplete : public engine::MonoBehaviour {
    RR_COMPONENT(LevelComplete, engine::MonoBehaviour)
};
