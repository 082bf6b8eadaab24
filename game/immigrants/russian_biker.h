// The figure by the road who tosses a coin over and over. His animation calls these hooks at
// the moments of the toss, so the coin is heard as well as seen.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class RussianBiker : public engine::Behaviour {
public:
    void CoinDropSFX();  // the coin lands: coindrop
    void TakeCoin();     // he picks it up: takecoin
    void ThrowCoin();    // he flips it: throwCoin

    static void describe(engine::TypeBuilder<RussianBiker>& t) {
        t.method("CoinDropSFX", &RussianBiker::CoinDropSFX);
        t.method("TakeCoin", &RussianBiker::TakeCoin);
        t.method("ThrowCoin", &RussianBiker::ThrowCoin);
    }
};

}  // namespace game
