// A new empty folder under the system's temporary folder, removed with everything in it
// when the object goes; for tests that write files.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class CScratchFolder {
public:
    explicit CScratchFolder(const std::string& strPrefix = "vantor-test-")
    {
        std::random_device random;
        do {
            path = std::filesystem::temp_directory_path() / (strPrefix + std::to_string(random()));
        } while (!std::filesystem::create_directory(path));
    }
    ~CScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }

    std::filesystem::path operator/(const std::string& strName) const { return path / strName; }
    void Write(const std::string& strName, const std::string& strBytes) const
    {
        std::ofstream(path / strName, std::ios::binary | std::ios::trunc) << strBytes;
    }
    // The file's bytes; empty when it cannot be read.
    std::string Read(const std::string& strName) const
    {
        std::ifstream file(path / strName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    size_t CountEntries() const
    {
        return (size_t)std::distance(std::filesystem::directory_iterator(path), std::filesystem::directory_iterator());
    }

    std::filesystem::path path;

private:
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;
};

// A path in the test program's own scratch folder, which goes when the program ends.
inline std::filesystem::path ScratchPath(const std::string& strName)
{
    static CScratchFolder folder;
    return folder / strName;
}
