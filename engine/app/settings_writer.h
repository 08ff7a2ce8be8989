#pragma once
// Writes the stored settings soon after they change, so that a crash loses at most the last
// half second: at the end of a frame, once kDelaySeconds have passed since the first change
// not yet written (changes in between go in the same write). A failed write is retried every
// kRetrySeconds; Prefs reports it once.

namespace engine {

class SettingsWriter {
 public:
  static constexpr double kDelaySeconds = 0.5;
  static constexpr double kRetrySeconds = 5.0;

  // Called at the end of every frame with the app's unscaled time in seconds.
  void endOfFrame(double now);
  // Seconds from now until a write is due (0 when due), or a negative number when nothing
  // waits: the desktop loop wakes up for it.
  double secondsUntilDue(double now) const;

 private:
  double dueAt_ = -1.0;  // negative: nothing waits
};

}  // namespace engine
