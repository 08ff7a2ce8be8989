/*
 * One deadline, dueAt_, drives the writing: endOfFrame() sets, meets or clears it, and
 * secondsUntilDue() reports the time left.
 */
#include "engine/app/settings_writer.h"

#include "engine/io/prefs.h"

namespace engine {

void SettingsWriter::endOfFrame(double now) {
  if (!Prefs::isOpen() || !Prefs::hasUnsavedChanges()) {
    dueAt_ = -1.0;
    return;
  }
  if (dueAt_ < 0.0) dueAt_ = now + kDelaySeconds;
  if (now < dueAt_) return;
  dueAt_ = Prefs::save().ok() ? -1.0 : now + kRetrySeconds;  // a failure is logged and reported by Prefs
}

double SettingsWriter::secondsUntilDue(double now) const {
  // A change made since the last endOfFrame() has no deadline yet, so the full delay is reported.
  if (dueAt_ < 0.0) return Prefs::isOpen() && Prefs::hasUnsavedChanges() ? kDelaySeconds : -1.0;
  return dueAt_ > now ? dueAt_ - now : 0.0;
}

}  // namespace engine
