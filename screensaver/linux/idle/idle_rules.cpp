#include "screensaver/linux/idle/idle_rules.h"

namespace zelvato::program {

void IdleRules::Idle(bool idle, std::int64_t now) {
    if (idle) {
        // A scene that shows is this stretch's; its input will end it.
        if (!showing_) ask_at_ = now;
        return;
    }
    ask_at_.reset();
    if (showing_) must_end_ = true;
}

void IdleRules::LockOrSleep() {
    // The locker or the sleep takes over; the scene comes back only after
    // the user has come back and left again.
    ask_at_.reset();
    if (showing_) must_end_ = true;
}

void IdleRules::SceneStarted() {
    showing_ = true;
    must_end_ = false;
    ask_at_.reset();
}

void IdleRules::SceneEnded() {
    showing_ = false;
    must_end_ = false;
}

}  // namespace zelvato::program
