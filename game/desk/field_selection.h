// The steps the six document field selectors share. Each selector (Selected on the passport,
// SelectedPermitButton on the entry permit, and the four others) is a component of its own
// with its own SelectedType, and no selector derives from another; these templates are the
// one copy of what a field touch, a put-down and a reset of the result bar do, so that the
// six documents behave alike.
//
// A selector type S offers:
//   engine::Ref<Comparison> comparasion;   the scene's comparison
//   engine::ObjectRef selectedTransform;   the selection marker, a UI object on the document
//   S::SelectedType selectType;            the selected kind, S::SelectedType::empty for none
//   std::string selectedString;            the selected field's text, "" for none
//   void ComparisionInit();
//
// The marker covers the selected field: it is laid over the field label's rectangle, so it
// sits in the same canvas as the labels (usually the document's world canvas).
#pragma once

#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace game {

class Comparison;

namespace field_selection {

// Stops the result bar's routines, shuts it (trigger "reset", flag "open" cleared) and hides
// and clears its label.
void resetResultBar(Comparison* comparison);

// Whether `marker` is shown and laid over `field`'s rectangle.
bool marks(const engine::GameObject& marker, const engine::GameObject& field);
// Shows `marker` laid over `field`'s rectangle.
void markField(engine::GameObject& marker, const engine::GameObject& field);

// The click of a field button.
void playTouchSound();

// A touch on the field shown by `label`: selects it, or, when it is the selected field,
// removes the selection. A field without its label, or a selector without a marker, only
// sounds and resets the result bar.
template <class S>
void touch(S& selector, const engine::Ref<engine::Text>& label, typename S::SelectedType kind) {
    playTouchSound();
    selector.ComparisionInit();
    engine::GameObject* marker = selector.selectedTransform.get();
    const engine::Text* text = label.get();
    if (!marker || !text) return;
    if (marks(*marker, text->gameObject())) {
        marker->setActive(false);
        selector.selectType = S::SelectedType::empty;
        selector.selectedString.clear();
        return;
    }
    markField(*marker, text->gameObject());
    selector.selectType = kind;
    selector.selectedString = text->text;
}

// The name of the selected kind, as the comparison compares kinds ("empty" for none).
template <class S>
std::string_view kindName(const S& selector) {
    return engine::EnumNames<typename S::SelectedType>::names()[static_cast<size_t>(
        selector.selectType)];
}

// The document is put down: its selection and the result bar are cleared.
template <class S>
void drop(S& selector) {
    selector.ComparisionInit();
    if (engine::GameObject* marker = selector.selectedTransform.get()) marker->setActive(false);
    selector.selectType = S::SelectedType::empty;
    selector.selectedString.clear();
}

}  // namespace field_selection
}  // namespace game
