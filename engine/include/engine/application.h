// The running program as the game sees it: a request to end it.
//
// The game asks to quit here (the main menu's Exit); whoever drives the engine (the window
// loop, the headless runner) looks at the request after each frame and ends its loop there,
// committing the preferences store on the way out as it always does. Headless, a run given a
// length or a scenario ends early on the request as well.
//
// Reach it as engine.service<Application>(); it lives as long as the engine.
#pragma once

namespace engine {

class Engine;

class Application {
public:
    explicit Application(Engine&) {}

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    bool quitRequested_ = false;
};

}  // namespace engine
