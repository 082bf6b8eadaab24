/*
 * Passes the coin animation's three moments on to AudioManager as sound requests.
 */
#include "game/immigrants/russian_biker.h"

#include "game/progress/audio_manager.h"

namespace game {

ENGINE_COMPONENT(RussianBiker);

namespace {
// Shared by all three sounds, so a change affects the whole toss.
constexpr float kCoinVolume = 0.6f;
}

void RussianBiker::CoinDropSFX() { AudioManager::request(&AudioManager::coindrop, kCoinVolume, 0); }
void RussianBiker::TakeCoin() { AudioManager::request(&AudioManager::takecoin, kCoinVolume, 0); }
void RussianBiker::ThrowCoin() { AudioManager::request(&AudioManager::throwCoin, kCoinVolume, 0); }

}  // namespace game
