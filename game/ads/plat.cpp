#include "game/ads/plat.h"

#include "engine/object.h"
#include "game/ads/ad_empty.h"

namespace game {

void plat::Start() {
    marked = &gameObject();
    engine::GameObject* object = marked.get();
    if (!object) {
        log("获取不到游戏对象");  // "the game object cannot be found"
        return;
    }
    if (AdEmpty::platform == platformName::OPPO) return;
    object->setActive(false);
    log("成功设置");  // "set successfully"
}

ENGINE_COMPONENT(plat);

}  // namespace game
