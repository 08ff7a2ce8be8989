#pragma once
// The effects demo (`vellory --effects`): every visual effect on one test picture, one at a
// time. The arrows of the bar at the bottom (or a tap on the picture) switch to the next or
// previous effect; the title names it. Scripts press "effects/Demo/bar/next" and
// "effects/Demo/bar/previous"; the state dump names the effect shown ("effect").

namespace scenes {

void registerEffectsDemo();

}  // namespace scenes
