#pragma once
// The system's script commands, beyond the engine's own: the one list the app registers in
// every mode (stage, --gallery, --effects) before the script is read, so a script means the
// same whatever scene it starts on, and the list the command table of docs/scripts.md is
// checked against. A subsystem that adds commands gives its folder a registerAll() (see
// src/portrait/portrait_commands.h) and calls it here.

namespace scenes {

void registerScriptCommands();

}  // namespace scenes
