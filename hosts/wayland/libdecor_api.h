// The functions of libdecor this client calls, as found in the library
// opened at run time (libdecor_library.h); each has the type libdecor's own
// header gives it, so a call cannot disagree with the library. Read only by
// the files that call them.
#pragma once

#include <libdecor.h>

namespace zelvato::wayland {

struct LibdecorApi {
    decltype(&libdecor_new) new_context;
    decltype(&libdecor_unref) unref;
    decltype(&libdecor_decorate) decorate;
    decltype(&libdecor_frame_unref) frame_unref;
    decltype(&libdecor_frame_set_title) set_title;
    decltype(&libdecor_frame_set_app_id) set_app_id;
    decltype(&libdecor_frame_map) map;
    decltype(&libdecor_frame_commit) commit;
    decltype(&libdecor_state_new) state_new;
    decltype(&libdecor_state_free) state_free;
    decltype(&libdecor_configuration_get_content_size) content_size;
};

}  // namespace zelvato::wayland
