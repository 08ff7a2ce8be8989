#pragma once
// Scene 0, the portrait stage: the hierarchy of docs/stage-layout.md with the default
// portrait's pictures, FaceManager and ResourcesManager on the stage object.

namespace scenes {

void registerStageScene();

}  // namespace scenes
