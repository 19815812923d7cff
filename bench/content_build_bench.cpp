// How long the content tool takes: the whole data set from an empty folder, its parts run
// side by side as the build runs them, and then each part that one changed source reruns.
// Prints seconds and the data set's size on disk.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// Times shell runs of the content tool against a scratch folder that main creates and deletes.
// RunParts starts one process per Part and returns the time until the last one has ended. main
// first fills the empty folder with four parts at once, then reruns single parts over the finished
// data, and adds up the file sizes after that. The tool's path and the source folder are fixed at
// compile time by two macros.
const std::string TOOL = VANTOR_CONTENT_TOOL;
const std::string SOURCES = VANTOR_CONTENT_DIR;

struct Part {
    const char* pszName;
    std::string strArgs;
};

// The result is elapsed time, not a sum: parts of 8 s and 3 s side by side give about 8 s. A
// failed part ends the process with status 1, once the threads are joined.
double RunParts(const std::string& strOut, const std::vector<Part>& vecParts)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> vecRuns;
    bool bOk = true;
    for (const Part& part : vecParts) {
        // The part is copied into the thread. The other captures refer to this call's own
        // variables, which holds because the threads are joined before the function returns.
        vecRuns.emplace_back([&, part]() {
            const std::string strCommand = "'" + TOOL + "' --out '" + strOut + "' " + part.strArgs + " >/dev/null";
            if (std::system(strCommand.c_str()) != 0) {
                std::fprintf(stderr, "content_build_bench: the %s part failed\n", part.pszName);
                bOk = false;
            }
        });
    }
    for (std::thread& run : vecRuns) {
        run.join();
    }
    if (!bOk) {
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() /
        ("vantor_content_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::string strOut = (root / "data").string();
    fs::create_directories(strOut);
    const Part SOUND = {"sound", "--music '" + SOURCES + "/music'"};
    const Part ART = {"art", "--art '" + SOURCES + "/art'"};
    const Part TABLES = {"tables", "--stages '" + SOURCES + "/stages' --patterns '" + SOURCES + "/patterns'"};
    const Part SCRIPTS = {"scripts", "--scripts '" + SOURCES + "/scripts'"};
    const double fAll = RunParts(strOut, {SOUND, ART, TABLES, SCRIPTS});
    std::printf("from an empty folder (all data, music included): %.2f s (goal under 30 s)\n", fAll);
    const struct {
        const char* pszChange;
        Part part;
    } CHANGES[] = {
        {"one stage table", TABLES},
        {"one pattern source", TABLES},
        {"one boss script", SCRIPTS},
        {"one sheet recipe", ART},
    };
    // No source is edited here: a change is represented by running its part again with the same
    // command, so both table rows time the same work.
    for (const auto& change : CHANGES) {
        std::printf("after changing %s (the %s part): %.2f s (goal under 10 s)\n", change.pszChange,
                    change.part.pszName, RunParts(strOut, {change.part}));
    }
    uintmax_t nBytes = 0, nFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(strOut)) {
        if (entry.is_regular_file()) {
            nBytes += entry.file_size();
            ++nFiles;
        }
    }
    std::printf("data set: %ju files, %.1f MiB\n", nFiles, nBytes / (1024.0 * 1024.0));
    fs::remove_all(root);
    return 0;
}
