// What a window of a given size shows: the live scene, laid out for the
// window, or the preview still when the window is too low for the scene to
// be read (XScreenSaver's settings preview is about 300 x 225), as the
// Windows preview area shows the still.
#pragma once

namespace zelvato::x11 {

enum class View { Preview, Live };

// Windows lower than this show the still.
inline constexpr int kLiveSceneMinHeight = 480;

constexpr View ViewFor(int height) { return height < kLiveSceneMinHeight ? View::Preview : View::Live; }

}  // namespace zelvato::x11
