// The D-Bus side of `zelvato --idle`: GNOME's IdleMonitor as an idle
// source, and logind's and the desktop's inhibitors, locks and sleep as
// what makes the scene give way.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "screensaver/linux/idle/give_way.h"
#include "hosts/posix/idle_source.h"

namespace zelvato::program {

// GNOME's org.gnome.Mutter.IdleMonitor on the session bus, armed with
// `delay_ms`, on one connection kept for the source's life (its watches
// end with the connection). Null, with the reason in `why_not`, when there
// is no session bus or no IdleMonitor on it.
std::unique_ptr<posix::IdleSource> OpenMutterIdle(long long delay_ms, std::string& why_not);

// Never null. A bus that is not there is told once through `tell` (one
// line, no "zelvato:" prefix), and what it would have told is taken as
// "nothing keeps the scene away".
std::unique_ptr<GiveWay> OpenBusGiveWay(const std::function<void(const std::string&)>& tell);

}  // namespace zelvato::program
