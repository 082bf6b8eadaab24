// ShowcaseCounter: the moving parts of the front end's showcase scene (scenes/test/Showcase).
// A button's click counts up and a slider's value is shown, each in a label, so that a person
// trying the window, and a test, sees that clicks and drags reach the scene's components.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/ui.h"

namespace engine {

class ShowcaseCounter : public Behaviour {
public:
    Ref<Text> clickLabel;
    // The label's text; every "{}" stands for the number of clicks so far (one per language).
    std::string clickFormat = "{}";
    Ref<Text> valueLabel;
    // The label's text; every "{}" stands for the slider's value.
    std::string valueFormat = "{}";
    int clicks = 0;

    static void describe(TypeBuilder<ShowcaseCounter>& t) {
        t.field("clickLabel", &ShowcaseCounter::clickLabel);
        t.field("clickFormat", &ShowcaseCounter::clickFormat);
        t.field("valueLabel", &ShowcaseCounter::valueLabel);
        t.field("valueFormat", &ShowcaseCounter::valueFormat);
        t.field("clicks", &ShowcaseCounter::clicks);
        t.method("Count", &ShowcaseCounter::Count);
        t.method("ShowValue", &ShowcaseCounter::ShowValue);
    }

    // For a button's onClick.
    void Count() {
        ++clicks;
        show(clickLabel, clickFormat, std::to_string(clicks));
    }

    // For a slider's onValueChanged. Whole values are shown without decimals.
    void ShowValue(float value) {
        char number[32];
        if (value == std::round(value) && std::fabs(value) < 1e9f)
            std::snprintf(number, sizeof number, "%d", static_cast<int>(value));
        else
            std::snprintf(number, sizeof number, "%.2f", static_cast<double>(value));
        show(valueLabel, valueFormat, number);
    }

private:
    static void show(const Ref<Text>& label, const std::string& format, const std::string& value) {
        Text* text = label.get();
        if (!text) return;
        std::string line;
        size_t from = 0, at = 0;
        bool placed = false;
        while ((at = format.find("{}", from)) != std::string::npos) {
            line.append(format, from, at - from).append(value);
            from = at + 2;
            placed = true;
        }
        line.append(format, from, std::string::npos);
        if (!placed) line += value;
        text->text = line;
    }
};
ENGINE_COMPONENT(ShowcaseCounter);

}  // namespace engine
