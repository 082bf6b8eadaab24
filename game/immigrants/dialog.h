// What an immigrant says at the window: up to eight lines, each shown on the immigrant's own
// line object (kept as a written record until the immigrant leaves) and as a subtitle in one
// of three on-screen slots that are reused in turn, with one mumbling clip per line.
//
// Timing of the routine started by DialogStart (scaled seconds):
//   0.5 s, then line 1; 1.5 s later line 2; lines 3 to 8 follow 2 s apart; line 8 is followed
//   by 1 s. The first empty line ends the talk: 1.5 s of silence, every slot slides out
//   ("back"), and 0.5 s later the slots are hidden.
// Line k goes to slot UIText1 for k = 1, 4, 7, UIText2 for 2, 5, 8 and UIText3 for 3, 6. From
// line 3 on, each new line sends the oldest subtitle away, so at most three are on screen.
//
// Each displayed line is the stored string followed by "</color>": the stored lines open a
// rich-text colour tag and the display closes it.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class ImmigrantManager;

class Dialog : public engine::Behaviour {
public:
    // The immigrant's line objects; each has a Text label among its children.
    engine::ObjectRef text1, text2, text3, text4, text5, text6, text7, text8;
    // The lines; empty means no such line. Filled from the scene, then replaced by
    // DialogAndReasonTranslator with the chosen language's lines.
    std::string _text1, _text2, _text3, _text4, _text5, _text6, _text7, _text8;
    // The on-screen subtitle slots; each has a Text label among its children and an Animator
    // whose trigger "back" slides the slot away.
    engine::ObjectRef UIText1, UIText2, UIText3;
    engine::Ref<ImmigrantManager> immigrantManager;  // plays the mumbling clip

    static constexpr int kLineCount = 8;
    static constexpr int kSlotCount = 3;

    // Starts the dialogue routine; called by the immigrant when it arrives at the window.
    void DialogStart();
    // Hides the line objects and empties every line; a running routine finds its next line
    // empty and closes the slots. Called by the immigrant when it walks off.
    void CleanDialog();

    // Line k (1 to 8) and its object.
    std::string& line(int k);
    engine::ObjectRef& lineObject(int k);
    // Subtitle slot 1 to 3, and the slot that line k (1 to 9) uses.
    engine::ObjectRef& slot(int index);
    static int slotOfLine(int k) { return (k - 1) % kSlotCount + 1; }

    static void describe(engine::TypeBuilder<Dialog>& t);

private:
    engine::Routine dialog();
    void showLine(int k);
    void sendBack(int slotIndex);
    void dropFatMansMoney();
};

}  // namespace game
