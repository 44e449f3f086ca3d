#include "hosts/wayland/decor_frame.h"

#include "hosts/wayland/libdecor_api.h"

namespace zelvato::wayland {

namespace {

DecorFrame& Of(void* data) { return *static_cast<DecorFrame*>(data); }

}  // namespace

struct DecorFrameEvents {
    static const libdecor_frame_interface frame;
};

const libdecor_frame_interface DecorFrameEvents::frame = {
    .configure = [](libdecor_frame*, libdecor_configuration* configuration,
                    void* data) { Of(data).Configure(configuration); },
    .close = [](libdecor_frame*, void* data) { Of(data).events_.FrameClosed(); },
    .commit = [](libdecor_frame*, void* data) { Of(data).events_.FrameCommitWanted(); },
    // The program opens no popups.
    .dismiss_popup = [](libdecor_frame*, const char*, void*) {},
    .reserved0 = nullptr, .reserved1 = nullptr, .reserved2 = nullptr, .reserved3 = nullptr, .reserved4 = nullptr,
    .reserved5 = nullptr, .reserved6 = nullptr, .reserved7 = nullptr, .reserved8 = nullptr, .reserved9 = nullptr,
};

DecorFrame::DecorFrame(Libdecor& libdecor, wl_surface* content, const char* title, const char* app_id, int width,
                       int height, FrameEvents& events)
    : libdecor_(libdecor), events_(events), width_(width), height_(height) {
    const LibdecorApi& api = libdecor_.Api();
    // libdecor 0.1's header takes the table as non-const; the library only
    // reads it.
    frame_ = api.decorate(libdecor_.Context(), content, const_cast<libdecor_frame_interface*>(&DecorFrameEvents::frame),
                          this);
    api.set_title(frame_, title);
    api.set_app_id(frame_, app_id);
    api.map(frame_);
}

DecorFrame::~DecorFrame() { libdecor_.Api().frame_unref(frame_); }

void DecorFrame::Configure(libdecor_configuration* configuration) {
    const LibdecorApi& api = libdecor_.Api();
    // No size (the first configure of a floating window, or a change of
    // state alone) leaves the choice to the client: the size it has.
    int width = 0;
    int height = 0;
    if (api.content_size(configuration, frame_, &width, &height) && width > 0 && height > 0) {
        width_ = width;
        height_ = height;
    }
    // The state acknowledges the configure and tells libdecor the content
    // size, around which it lays out and draws the frame.
    libdecor_state* state = api.state_new(width_, height_);
    api.commit(frame_, state, configuration);
    api.state_free(state);
    events_.FrameConfigured(width_, height_);
}

}  // namespace zelvato::wayland
