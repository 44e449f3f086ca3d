#include "screensaver/linux/data_folder.h"

#include <filesystem>

#include "toolkit/paths.h"

namespace zelvato::program {

namespace {

std::string Normal(const std::string& path) {
    return NativeFolder(std::filesystem::path(path).lexically_normal().generic_string());
}

}  // namespace

std::vector<std::string> DataFolderCandidates(const std::optional<std::string>& data_option,
                                              std::string_view program_dir) {
    if (data_option) return {NativeFolder(*data_option)};
    std::vector<std::string> places;
    const std::string dir = NativeFolder(program_dir);
    places.push_back(Normal(dir + "../share/zelvato/ZelvatoData/"));
    places.push_back(Normal(dir + "../../share/zelvato/ZelvatoData/"));
    return places;
}

std::string ResolveDataFolder(const std::optional<std::string>& data_option, std::string_view program_dir,
                              const std::function<bool(const std::string&)>& is_folder) {
    const std::vector<std::string> places = DataFolderCandidates(data_option, program_dir);
    for (const std::string& place : places) {
        if (is_folder(place)) return place;
    }
    return places.front();
}

}  // namespace zelvato::program
