/*
 * Finds files on a case-sensitive disk from paths written with either slash and in any case.
 * ResolvePath normalises the separators, tries the path as spelled, and otherwise rebuilds it part
 * by part, looking up each name in the directory resolved so far.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace plat {

std::string NormalizeSeparators(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\') c = '/';
        // Compares with the output, so mixed pairs such as "\/" shrink to one slash too.
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    return out;
}

namespace {

bool Exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// The entry of `dir` that matches `name` without regard to case, or `name` itself.
std::string MatchEntry(const std::string& dir, const std::string& name) {
    const std::string probe = dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
    if (Exists(probe)) return name;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    // A part that can't be looked up keeps its given spelling, so paths to files not yet created
    // still resolve.
    if (!d) return name;
    std::string found = name;
    // If several entries differ only in case, the first one readdir returns wins; an exact match
    // was already taken above.
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

}  // namespace

std::string ResolvePath(std::string_view path) {
    const std::string norm = NormalizeSeparators(path);
    // The usual case, a path spelled as it is on the disk, costs one look-up:
    // every part of an existing path matches itself.
    if (!norm.empty() && Exists(norm)) return norm;
    std::string result;
    std::size_t pos = 0;
    if (!norm.empty() && norm[0] == '/') {
        result.push_back('/');
        pos = 1;
    }
    // For "Data/Pics" on a disk holding "data/pics", the first turn yields "data" and the second
    // searches inside it. A trailing slash gives an empty part, which is skipped.
    while (pos <= norm.size()) {
        std::size_t next = norm.find('/', pos);
        if (next == std::string::npos) next = norm.size();
        const std::string part = norm.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty()) continue;
        const std::string matched = (part == "." || part == "..") ? part : MatchEntry(result, part);
        if (!result.empty() && result != "/") result.push_back('/');
        result.append(matched);
    }
    // The split loses a trailing slash, so it is put back.
    if (!norm.empty() && norm.back() == '/' && result.back() != '/') result += '/';
    return result;
}

std::string GamePath(std::string_view gameDir, std::string_view relative) {
    std::string joined(gameDir);
    // A leading separator doesn't make relative absolute: it is still appended to gameDir. Doubled
    // slashes vanish in ResolvePath.
    if (!relative.empty() && relative.front() != '/' && relative.front() != '\\') joined += '/';
    joined += relative;
    return ResolvePath(joined);
}

std::string CurrentDirectory() {
    std::vector<char> buf(4096);
    if (!::getcwd(buf.data(), buf.size())) return ".";
    std::string dir(buf.data());
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace plat
