// The compositor's outputs (monitors): each one's name, logical size and
// integer scale, from wl_output and xdg-output, and notices when one is
// ready (its first wl_output.done) or gone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct wl_output;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace zelvato::wayland {

struct Output {
    std::uint32_t global = 0;  // the registry's name of the wl_output
    wl_output* output = nullptr;
    zxdg_output_v1* xdg_output = nullptr;
    std::string name;          // "HEADLESS-1", "DP-2": xdg-output's name
    int scale = 1;             // integer scale: buffers this many times the logical size
    int mode_width = 0;        // the current mode, in the output's pixels
    int mode_height = 0;
    int logical_width = 0;     // xdg-output's logical size, in surface coordinates
    int logical_height = 0;
    bool ready = false;        // wl_output.done seen
    class Outputs* owner = nullptr;

    // The size a surface covering the output has, in surface coordinates.
    int LogicalWidth() const { return logical_width > 0 ? logical_width : mode_width / scale; }
    int LogicalHeight() const { return logical_height > 0 ? logical_height : mode_height / scale; }
};

class Outputs {
public:
    Outputs() = default;
    ~Outputs();
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;

    // Called when an output is ready, when its scale or size changes after
    // that, and before one goes.
    std::function<void(const Output&)> on_ready;
    std::function<void(const Output&)> on_gone;

    // The manager of xdg-output, owned from now on.
    void SetXdgOutputManager(zxdg_output_manager_v1* manager);
    // A wl_output global, bound.
    void Add(wl_output* output, std::uint32_t global);
    // A global removed: true when it was an output.
    bool Remove(std::uint32_t global);

    const std::vector<std::unique_ptr<Output>>& All() const { return outputs_; }
    const Output* Find(const wl_output* output) const;

    // The output's wl_output.done: its description is whole.
    void Done(Output& output);

private:
    void WatchXdg(Output& output);

    zxdg_output_manager_v1* xdg_manager_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;
};

}  // namespace zelvato::wayland
