/*
 * Registers the five converter types, all instances of one class template defined in the header.
 */
#include "game/localization/one_text_converters.h"

namespace game {

ENGINE_COMPONENT(OneTextConverter);
ENGINE_COMPONENT(OneTextConverterItemInfo);
ENGINE_COMPONENT(OneTextConverterItemInfoAuto);
ENGINE_COMPONENT(OneTextConverterText);
ENGINE_COMPONENT(OneTextConverterButton);

}  // namespace game
