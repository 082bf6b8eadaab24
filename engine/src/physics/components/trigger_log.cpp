// TriggerLog: writes a log line whenever something enters or leaves its object's trigger. For
// test levels and for finding out which volume fires when.
#include "engine/engine.h"
#include "engine/physics_components.h"

namespace engine {

class TriggerLog : public Behaviour {
public:
    std::string label;  // names the volume in the line; the object's name when empty

    static void describe(TypeBuilder<TriggerLog>& t) { t.field("label", &TriggerLog::label); }

    void OnTriggerEnter(Collider& other) override { note("entered by", other); }
    void OnTriggerExit(Collider& other) override { note("left by", other); }

private:
    void note(const char* what, const Collider& other) const {
        const std::string& name = label.empty() ? gameObject().name() : label;
        log("trigger " + name + " " + what + " " + other.gameObject().path());
    }
};
ENGINE_COMPONENT(TriggerLog);

}  // namespace engine
