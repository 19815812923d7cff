// Writes the targets' seed folders at build time: the built data set's files, inputs made
// by the test writers, and small texts. fuzz_seeds <seed folder> <data folder>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3d9_dds_file.h"
#include "sound/wave_file_builder.h"
#include "world/stage_event_builder.h"

namespace fs = std::filesystem;

namespace {

// Larger files would be cut to the targets' input limit anyway.
const uintmax_t SEED_SIZE_LIMIT = 1 << 20;

// Set by main before the first seed is written, as every writer below builds its paths from it.
fs::path g_root;

// Creates the target's folder on demand and replaces a seed of the same name. If the file can't be
// opened, that seed is left out and the run goes on.
void WriteSeed(const std::string& strTarget, const std::string& strName, const std::vector<uint8_t>& vecBytes)
{
    fs::create_directories(g_root / strTarget);
    FILE* pFile = fopen((g_root / strTarget / strName).c_str(), "wb");
    if (pFile == nullptr) {
        return;
    }
    // An empty vector may have a null data pointer, so the write is skipped and the seed becomes
    // an empty file.
    if (!vecBytes.empty()) {
        fwrite(vecBytes.data(), 1, vecBytes.size(), pFile);
    }
    fclose(pFile);
}

void WriteText(const std::string& strTarget, const std::string& strName, const std::string& strText)
{
    WriteSeed(strTarget, strName, std::vector<uint8_t>(strText.begin(), strText.end()));
}

// Files of the data set whose names start with strPrefix and end in strSuffix, from one folder.
void CopyData(const std::string& strTarget, const fs::path& folder, const std::string& strPrefix,
              const std::string& strSuffix)
{
    // With an error code, a folder that can't be opened gives an end iterator instead of an
    // exception, so a missing data folder simply adds no seeds.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string strName = entry.path().filename().string();
        // The order of these tests matters. The length test comes before the suffix comparison
        // because the subtraction would wrap for a shorter name: 3 characters against ".dds" would
        // give a huge offset and compare would throw. Directories are ruled out before their size
        // is asked for. An empty prefix matches every name.
        if (!entry.is_regular_file() || strName.size() < strSuffix.size() || strName.rfind(strPrefix, 0) != 0 ||
            strName.compare(strName.size() - strSuffix.size(), strSuffix.size(), strSuffix) != 0 ||
            entry.file_size() > SEED_SIZE_LIMIT) {
            continue;
        }
        fs::create_directories(g_root / strTarget);
        fs::copy_file(entry.path(), g_root / strTarget / strName, fs::copy_options::overwrite_existing, error);
    }
}

void WriteDdsSeeds()
{
    WriteSeed("dds", "argb_2x2.dds", MakeArgbDds(2, 2, {0xFF000000, 0x80FF0000, 0x4000FF00, 0x000000FF}));
    // DXT1 stores each 4x4 block in 8 bytes, and an 8x8 image has four blocks, hence 32 bytes.
    // DXT5 below takes 16 bytes a block, hence 64.
    std::vector<BYTE> vecDxt(8 * 4, 0x5A);
    WriteSeed("dds", "dxt1_8x8.dds",
              MakeDds(8, 8, DdsPixelFormat{DDPF_FOURCC, MAKEFOURCC('D', 'X', 'T', '1'), 0, {0, 0, 0, 0}}, vecDxt));
    std::vector<BYTE> vecDxt5(16 * 4, 0xA5);
    WriteSeed("dds", "dxt5_8x8.dds",
              MakeDds(8, 8, DdsPixelFormat{DDPF_FOURCC, MAKEFOURCC('D', 'X', 'T', '5'), 0, {0, 0, 0, 0}}, vecDxt5));
    WriteSeed("dds", "short_header.dds", MakeDds(4, 4, DDS_ARGB, {}, 64));
}

void WriteWaveSeeds(const std::string& strTarget)
{
    // The same sample bytes go under several formats, so these seeds differ in how the header
    // describes the data and in the extra chunks, not in the sound itself.
    const std::vector<uint8_t> vecPcm = Pcm16(Ramp(64, 97));
    WriteSeed(strTarget, "pcm16.wav", CWaveFileBuilder().Header().Fmt(1, 1, 22050, 16).DataChunk(vecPcm).vecBytes);
    WriteSeed(strTarget, "cue.wav",
              CWaveFileBuilder().Header().Fmt(1, 2, 44100, 16, 18).DataChunk(vecPcm).Cue({4, 20}).vecBytes);
    WriteSeed(strTarget, "smpl.wav",
              CWaveFileBuilder().Header().Fmt(1, 1, 44100, 8, 20).DataChunk(vecPcm).Smpl({{2, 30}}).vecBytes);
    WriteSeed(strTarget, "no_data.wav", CWaveFileBuilder().Header().Fmt(1, 1, 44100, 24).vecBytes);
}

void WriteEventSeeds()
{
    // One table holds several kinds of record in rising time order and closes with an end record.
    // The second table has a single spawn and no end record, so the cursor also meets a table that
    // just runs out.
    CStageEventBuilder table;
    table.Add(0, STAGE_EVENT_STAGE1)
        .Spawn(10, 1, 100, -20)
        .Speed(20, 0, 1.5f)
        .Add(30, STAGE_EVENT_FADE, {0, 60})
        .Add(40, STAGE_EVENT_WARNING)
        .Spawn(50, SPAWN_BOSS_SCRIPT, 240, -40, 0, 0)
        .End(120);
    WriteSeed("event_table", "built.bin", table.Bytes());
    WriteSeed("event_table", "no_end.bin", CStageEventBuilder().Spawn(5, 3, 50, 0).Bytes());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: fuzz_seeds <seed folder> <data folder>\n");
        return 2;
    }
    g_root = argv[1];
    const fs::path data = argv[2];

    WriteDdsSeeds();
    CopyData("dds", data, "", ".dds");
    WriteWaveSeeds("wave");
    CopyData("wave", data / "sound" / "se", "", ".wav");
    // The sound effects feed both WAVE targets, the header reader and the music stream.
    CopyData("wave_music", data / "sound" / "se", "", ".wav");
    WriteWaveSeeds("wave_music");
    CopyData("ogg_music", data / "sound", "bgm_clear", ".ogg");
    CopyData("ogg_music", data / "sound", "bgm_name", ".ogg");
    WriteEventSeeds();
    CopyData("event_table", data, "eventtable", ".bin");
    CopyData("pattern", data, "", "_tool_bullet.bin");
    CopyData("script", data, "", ".lub");
    // The script target calls a global named Tick after running the chunk, so this seed reaches
    // that call from the start.
    WriteText("script", "tick.lub", "local n = 0\nfunction Tick()\n  n = n + 1\n  return n\nend\n");
    CopyData("loop_file", data / "sound", "", ".info");
    WriteText("loop_file", "whole.info", "0 0\n");
    // Has no trailing newline, unlike the seed above. The range fits the loop target's assumed
    // track of 132300 frames, so it is a usable loop there.
    WriteText("loop_file", "plain.info", "1000 120000");

    WriteText("sound_config", "groups.txt",
              "GROUP_00 = 0, 127, 64\nGROUP_01 = 0, 100, 32 / effects\nLIST_00 = 1, 2.5f, 3\nLIMIT_00 = 4\n//end of\n");
    WriteText("settings", "full.ini",
              "[Config]\nScreen=1\nControler=1\nKeyboardTrigger0=44\nKeyboardTrigger1=45\nkeyboardTrigger2=46\n"
              "GameControlerTrigger0=0\nGameControlerTrigger1=1\nGameControlerTrigger2=2\n");
    // Covers CRLF line ends, a comment, a foreign section, blanks around names and values, and a
    // negative number.
    WriteText("settings", "other.ini", "; comment\r\n[Other]\r\nScreen=3\r\n[ config ]\r\n Screen = -1 \r\n");
    // The first four bytes are the tag the save target compares. The rest is the high score, low
    // byte first: 0x39, 0x30, 0, 0 is 0x3039, or 12345. The next seed stops before the score,
    // which must then read as 0.
    WriteSeed("save", "valid.sav", {0x00, 0x01, 0x00, 0x00, 0x39, 0x30, 0x00, 0x00});
    WriteSeed("save", "short.sav", {0x00, 0x01, 0x00});
    WriteText("command_line", "switches.txt", "\"/games/VantorMain\" -f -pad");
    WriteText("command_line", "blanks.txt", "a  b -ff ");
    return 0;
}
