#pragma once
// Script commands and the state-dump section of the portrait:
//   wear KIND PICTURE [#rrggbb]   puts a picture on through FaceManager::faceSet (KIND is an
//                                 itemType name such as "glasses"; PICTURE a picture name,
//                                 built in or from its download folder), tinted
//   remove KEY                    takes the item with this key off
// The app registers the commands in every mode (scenes/script_commands.cpp); where no portrait
// is loaded they stop the run with "there is no portrait". The dump section "portrait" lists
// the worn keys with the path of their picture and the last undo record; the stage adds it.

#include "src/core/item_type.h"
#include "src/core/undo_info.h"

#include <functional>
#include <string>

namespace PortraitCommands {

void registerAll();
void addDumpSection();
// Puts a picture on by kind and picture name; returns an error message or "". A picture
// that is not built in is fetched from its download folder, stepping frames until it comes.
std::string wear(const std::string& kind, const std::string& picture);
std::string wear(itemType kind, const std::string& picture);
// The item the portrait puts on once the stage has started (`vellory --try KIND PICTURE`).
void wearAtStart(const std::string& kind, const std::string& picture);
// What runs after the `wear` command put an item on (and tinted it): the dress-up menu opens
// its colour panel for the change while it is open. One hook; a new one replaces it.
using AfterWear = std::function<void(const UndoInfo& ui, itemType it)>;
void setAfterWear(AfterWear hook);
// Called by the stage when it has started: puts on the item of wearAtStart, if any, without
// waiting (a downloaded picture goes on when it arrives).
void onStageStarted();

}  // namespace PortraitCommands
