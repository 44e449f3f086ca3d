// The idle sources are the hosts' (hosts/posix/idle_source.h); the program
// names them as its own.
#pragma once

#include "hosts/posix/idle_source.h"

namespace zelvato::program {
using posix::IdleSource;
}  // namespace zelvato::program
