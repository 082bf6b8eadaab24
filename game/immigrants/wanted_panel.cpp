/*
 * Lights three of the eighteen scene pictures according to the day section held by the immigrant
 * manager. OpenWantedPanel, run on enabling, clears the board through CloseAllImage and then
 * activates one run of three; both reach the pictures through images(), whose order alone ties a
 * picture to its day.
 */
#include "game/immigrants/wanted_panel.h"

#include "engine/object.h"
#include "game/immigrants/immigrant_manager.h"

namespace game {

void WantedPanel::describe(engine::TypeBuilder<WantedPanel>& t) {
    t.field("image1", &WantedPanel::image1);
    t.field("image2", &WantedPanel::image2);
    t.field("image3", &WantedPanel::image3);
    t.field("image4", &WantedPanel::image4);
    t.field("image5", &WantedPanel::image5);
    t.field("image6", &WantedPanel::image6);
    t.field("image7", &WantedPanel::image7);
    t.field("image8", &WantedPanel::image8);
    t.field("image9", &WantedPanel::image9);
    t.field("image10", &WantedPanel::image10);
    t.field("image11", &WantedPanel::image11);
    t.field("image12", &WantedPanel::image12);
    t.field("image13", &WantedPanel::image13);
    t.field("image14", &WantedPanel::image14);
    t.field("image15", &WantedPanel::image15);
    t.field("image16", &WantedPanel::image16);
    t.field("image17", &WantedPanel::image17);
    t.field("image18", &WantedPanel::image18);
    t.field("immigrationManager", &WantedPanel::immigrationManager);
    t.method("OpenWantedPanel", &WantedPanel::OpenWantedPanel);
    t.method("CloseAllImage", &WantedPanel::CloseAllImage);
}
ENGINE_COMPONENT(WantedPanel);

// Builds a fresh array of pointers to this panel's own members, so the result must not outlive the
// panel. An entry's index is the picture's number less one.
std::array<engine::ObjectRef*, WantedPanel::kImages> WantedPanel::images() {
    return {&image1,  &image2,  &image3,  &image4,  &image5,  &image6,
            &image7,  &image8,  &image9,  &image10, &image11, &image12,
            &image13, &image14, &image15, &image16, &image17, &image18};
}

void WantedPanel::CloseAllImage() {
    for (engine::ObjectRef* image : images())
        if (engine::GameObject* o = image->get()) o->setActive(false);
}

void WantedPanel::OpenWantedPanel() {
    const ImmigrantManager* manager = immigrationManager.get();
    if (!manager) return;
    const int section = manager->section;
    // Day 1 has no wanted persons: the board keeps whatever the scene shows.
    if (section < 2 || section > 7) return;
    // Comes after both early returns, so a missing manager or an out-of-range section leaves the
    // board untouched.
    CloseAllImage();
    const auto pictures = images();
    // Section 2 gives 0 (image1-3), section 5 gives 9 (image10-12) and section 7 gives 15, whose
    // last index, 17, is the array's end.
    const int first = (section - 2) * 3;
    for (int i = first; i < first + 3; ++i)
        if (engine::GameObject* o = pictures[i]->get()) o->setActive(true);
}

}  // namespace game
