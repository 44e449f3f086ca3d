// wlr-layer-shell's client interface, for C++: its header names a parameter
// `namespace`, a C++ keyword, which is renamed while it is read.
#pragma once

#define namespace layer_namespace
#include "hosts/wayland/protocols/wlr-layer-shell-client.h"
#undef namespace
