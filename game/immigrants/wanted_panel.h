// The wanted board at the desk: three pictures for each day section from 2 to 7 (image1-3 for
// day 2, image4-6 for day 3, ... image16-18 for day 7). Every time the board is shown it shows
// the current day's three and hides the others; on day 1 it leaves the pictures as they are.
#pragma once

#include <array>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class ImmigrantManager;

class WantedPanel : public engine::Behaviour {
public:
    // The pictures, owned by the scene: image1-3 for day 2, ... image16-18 for day 7.
    engine::ObjectRef image1, image2, image3, image4, image5, image6, image7, image8, image9;
    engine::ObjectRef image10, image11, image12, image13, image14, image15, image16, image17,
        image18;
    engine::Ref<ImmigrantManager> immigrationManager;  // for the current day section

    // Shows the current day section's pictures (see above). Runs whenever the board is shown.
    void OpenWantedPanel();
    void CloseAllImage();

    static void describe(engine::TypeBuilder<WantedPanel>& t);

protected:
    void OnEnable() override { OpenWantedPanel(); }

private:
    static constexpr int kImages = 18;
    // The pictures in order, image1 first.
    std::array<engine::ObjectRef*, kImages> images();
};

}  // namespace game
