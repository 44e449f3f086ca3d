// Where the Linux program finds its pictures. Portable (the file system is
// asked through a function), so the order of the places is a table test.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvato::program {

// The places to look, in order, each a folder ending in '/':
//   1. --data DIR, the folder of the pictures itself; when given it is the
//      only place, so a wrong one is reported rather than quietly replaced;
//   2. the installed data, <prefix>/share/zelvato/ZelvatoData, relative to
//      the program's own folder: the program is installed as
//      <prefix>/bin/zelvato and <prefix>/libexec/xscreensaver/zelvato, so
//      both ../share and ../../share are tried (a relocated install works).
// Nothing else: the program knows no folder of the machine it was built on.
// The build folder lays itself out the same way (a link to the source tree's
// pictures beside the program's folder), so a program run from there finds
// them by this same rule.
// program_dir ends in '/' (toolkit/paths.h NativeProgramFolder of the resolved
// program path); the paths are normalised lexically, which is right because
// a resolved program path holds no symbolic link.
std::vector<std::string> DataFolderCandidates(const std::optional<std::string>& data_option,
                                              std::string_view program_dir);

// The first candidate that is_folder accepts; when none is, the first one,
// so the scene's messages name the place the pictures were expected.
std::string ResolveDataFolder(const std::optional<std::string>& data_option, std::string_view program_dir,
                              const std::function<bool(const std::string&)>& is_folder);

}  // namespace zelvato::program
