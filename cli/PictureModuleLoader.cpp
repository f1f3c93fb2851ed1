// Opening the picture module: found relative to the program's own file, so the program and its
// module move together (the build folder, an installed package, any prefix).

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <string>

#include "cli/PictureModule.h"

namespace curv::cli {

namespace {

// The folder of the running program, without a final slash; empty when it cannot be found.
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    const std::string program(path, static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

}  // namespace

WritePicture openPictureModule(std::string& problem) {
    const std::string folder = programFolder();
    if (folder.empty()) {
        problem = "cannot draw pictures: the program's own folder is unknown";
        return nullptr;
    }
    const std::string path = folder + "/" + CURVIMETRY_PAINT_MODULE;
    // Never closed: Qt, once loaded, stays until the program ends.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        problem = "cannot draw pictures: " + (why ? std::string(why) : path);
        return nullptr;
    }
    const auto interface =
        reinterpret_cast<PictureInterface>(dlsym(module, kPictureInterfaceSymbol));
    const auto write = reinterpret_cast<WritePicture>(dlsym(module, kWritePictureSymbol));
    if (!interface || !write || interface() != kPictureInterface) {
        problem = "cannot draw pictures: " + path + " belongs to another build of the program";
        return nullptr;
    }
    return write;
}

}  // namespace curv::cli
