// The newspaper's news of each working day: a headline and a short article in the eight
// languages. The news tells what changes at the border that day (the crossing opens, a
// neighbour falls under suspicion, permits are required, an epidemic spreads, prisoners flee).
#pragma once

#include "game/localization/localized_text.h"

namespace game {

struct DayNews {
    LocalizedText headline;
    LocalizedText article;
};

inline constexpr int kNewsDays = 6;

// The news of day section 1 to 6; nullptr for any other section.
const DayNews* newsOfDay(int section);

}  // namespace game
