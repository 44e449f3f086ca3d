#include "hosts/wayland/libdecor_library.h"

#include <dlfcn.h>

#include <cstdio>

#include "hosts/wayland/libdecor_api.h"

namespace zelvato::wayland {

namespace {

// The library's name with its ABI version: the one libdecor-0-0 installs
// (the unversioned name comes only with the -dev package).
constexpr const char* kLibraryName = "libdecor-0.so.0";

template <typename Function>
bool Find(void* library, const char* name, Function& slot, std::string& failure) {
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) {
        failure = std::string(kLibraryName) + " has no " + name;
        return false;
    }
    slot = reinterpret_cast<Function>(symbol);
    return true;
}

bool FindAll(void* library, LibdecorApi& api, std::string& failure) {
    return Find(library, "libdecor_new", api.new_context, failure) &&
           Find(library, "libdecor_unref", api.unref, failure) &&
           Find(library, "libdecor_decorate", api.decorate, failure) &&
           Find(library, "libdecor_frame_unref", api.frame_unref, failure) &&
           Find(library, "libdecor_frame_set_title", api.set_title, failure) &&
           Find(library, "libdecor_frame_set_app_id", api.set_app_id, failure) &&
           Find(library, "libdecor_frame_map", api.map, failure) &&
           Find(library, "libdecor_frame_commit", api.commit, failure) &&
           Find(library, "libdecor_state_new", api.state_new, failure) &&
           Find(library, "libdecor_state_free", api.state_free, failure) &&
           Find(library, "libdecor_configuration_get_content_size", api.content_size, failure);
}

// libdecor 0.1 gives its error handler no data of the caller's, so the
// handler can only tell: the errors it reports (a compositor without
// xdg-shell, a frame given no size) are ones this client checks before,
// and the window goes on without a frame, as libdecor leaves it.
const libdecor_interface kInterface = {
    .error = [](libdecor*, libdecor_error, const char* message) {
        std::fprintf(stderr, "libdecor: %s\n", message);
    },
    .reserved0 = nullptr, .reserved1 = nullptr, .reserved2 = nullptr, .reserved3 = nullptr, .reserved4 = nullptr,
    .reserved5 = nullptr, .reserved6 = nullptr, .reserved7 = nullptr, .reserved8 = nullptr, .reserved9 = nullptr,
};

}  // namespace

std::unique_ptr<Libdecor> Libdecor::Open(wl_display* display, std::string& failure) {
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = dlerror();
        failure = error != nullptr ? error : kLibraryName;
        return nullptr;
    }
    auto api = std::make_unique<LibdecorApi>();
    if (!FindAll(library, *api, failure)) {
        dlclose(library);
        return nullptr;
    }
    return std::unique_ptr<Libdecor>(new Libdecor(library, std::move(api), display));
}

// libdecor 0.1's header takes the table as non-const; the library only
// reads it.
Libdecor::Libdecor(void* library, std::unique_ptr<LibdecorApi> api, wl_display* display)
    : library_(library),
      api_(std::move(api)),
      context_(api_->new_context(display, const_cast<libdecor_interface*>(&kInterface))) {}

Libdecor::~Libdecor() {
    if (context_ != nullptr) api_->unref(context_);
    dlclose(library_);
}

}  // namespace zelvato::wayland
