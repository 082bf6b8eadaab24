// The newspaper page: a headline, a short article and two pictures with the day's news.
//
// The world ray shows the page object (and holds the player) when the player reads the paper
// in the town. Being shown fills the page for the current day section, once; 1.5 s later a hint
// tells how to close it. The quit button closes it: the hint and the page are hidden and the
// player may walk again. Day sections without news (7) leave the page as it was last filled.
//
// Lives on the page object; the references belong to the scene.
#pragma once

#include <array>
#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ImmigrantManager;
class FirstPersonController;

class Newspaper : public engine::Behaviour {
public:
    static constexpr float kTipsSeconds = 1.5f;

    engine::Ref<ImmigrantManager> immigrationManager;  // its section picks the news
    engine::Ref<engine::Text> header;                  // the headline
    engine::Ref<engine::Text> header2;                 // the article
    engine::Ref<engine::Image> image1, image2;
    // The two pictures of each day section (image assets), for image1 and image2.
    std::string _1headerSectionSprite, _1header2section1Sprite;
    std::string _2headerSectionSprite, _2header2section1Sprite;
    std::string _3headerSectionSprite, _3header2section1Sprite;
    std::string _4headerSectionSprite, _4header2section1Sprite;
    std::string _5headerSectionSprite, _5header2section1Sprite;
    std::string _6headerSectionSprite, _6header2section1Sprite;
    engine::ObjectRef newspaperTips;                 // how to close the page
    engine::Ref<FirstPersonController> playerMotor;  // released on closing

    // Fills the page for the current day section.
    void NewspaperOpen();
    // Timed step: shows the closing hint.
    void newspapertipsopen();

    static void describe(engine::TypeBuilder<Newspaper>& t);

protected:
    void OnEnable() override;
    void Update() override;

private:
    // The two pictures of day section `section` (1 to 6).
    std::array<const std::string*, 2> picturesOf(int section) const;
};

}  // namespace game
