// The main of a fuzz target in the normal build, where there is no
// libFuzzer: it feeds each file named on the command line (each file of a
// directory named, in name order) to the target's LLVMFuzzerTestOneInput
// once, as libFuzzer does with files for arguments. CTest runs every target
// so over its committed corpus; a finding aborts, as under libFuzzer.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

bool readFile(const std::filesystem::path &path, std::vector<char> &bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_DIRECTORY...\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(arg, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto &entry : std::filesystem::directory_iterator(arg, error)) {
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            }
            if (error) {
                std::fprintf(stderr, "%s: %s\n", argv[i], error.message().c_str());
                return 1;
            }
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else {
            inputs.push_back(arg);
        }
    }
    std::vector<char> bytes;
    for (const std::filesystem::path &input : inputs) {
        if (!readFile(input, bytes)) {
            std::fprintf(stderr, "%s: cannot be read\n", input.c_str());
            return 1;
        }
        std::fprintf(stderr, "%s (%zu bytes)\n", input.c_str(), bytes.size());
        // libFuzzer never passes a null pointer, not even for no bytes.
        static const std::uint8_t kNothing = 0;
        const std::uint8_t *data = bytes.empty() ? &kNothing : reinterpret_cast<const std::uint8_t *>(bytes.data());
        LLVMFuzzerTestOneInput(data, bytes.size());
    }
    std::printf("%zu inputs, no finding\n", inputs.size());
    return inputs.empty() ? 1 : 0;
}
