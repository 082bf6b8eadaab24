// One announcement of the desk computer in the eight languages, as written in the scene. While
// its object is shown it writes the chosen language's text into its label; with no language
// flag set the label keeps what it shows.
//
// Lives on the announcement object in the computer's announcement window; `text` is the
// announcement's label there.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class Text;
}

namespace game {

class AnnouncementText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;
    std::string english, simplifiedchinese, russian, spanish, german, portuguese, french, turkish;

    static void describe(engine::TypeBuilder<AnnouncementText>& t);

protected:
    void Update() override;
};

}  // namespace game
