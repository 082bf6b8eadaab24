// Links to components that live in other folders of the game and are reached by their
// declared names rather than their C++ types: a component found on an object by its registered
// type name, its fields read and written as scene values, its bindable methods called by name.
//
// The world ray hands over to the night, the bus, the car, the wagering tables and the context
// tips this way, so that each side builds and is tested on its own and the scene file is the
// only place that ties them together. When the named type is not registered, or the object
// does not carry it, every operation here does nothing and says so by its result; the caller
// then skips the action, as it skips any missing object.
//
// Pointers returned here are valid for the current step only.
#pragma once

#include <optional>
#include <string_view>

#include "engine/object.h"
#include "engine/type_registry.h"

namespace game::bound {

// The first component of the registered type `typeName` on `object`; nullptr when the object is
// gone or carries none.
engine::Behaviour* find(const engine::GameObject* object, std::string_view typeName);

// The first component of that type on any object of the loaded scene, hidden ones included:
// the stand-in for a class-wide Instance that this folder cannot name.
engine::Behaviour* findInScene(const engine::Engine& engine, std::string_view typeName);

// Calls the bindable method `method` of `component`, with `argument` when it takes one.
// False (and a logged error) when the type declares no such method or refuses the argument;
// false without a log when `component` is nullptr.
bool call(engine::Behaviour* component, std::string_view method,
          const engine::Json& argument = nullptr);

// The field's value as a scene file writes it (a number, a text, an object path...); nothing
// when `component` is nullptr or declares no such field.
std::optional<engine::Json> get(const engine::Behaviour* component, std::string_view field);
// A number field read as float; nothing when absent or not a number.
std::optional<float> getNumber(const engine::Behaviour* component, std::string_view field);

// Writes a plain value (number, bool, text) into the field. False (and a logged error) when the
// field is unknown or refuses the value; false without a log when `component` is nullptr.
bool set(engine::Behaviour* component, std::string_view field, const engine::Json& value);

}  // namespace game::bound
