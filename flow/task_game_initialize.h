// The resource loader: every sound effect, the textures that stay for the whole run, one
// read of every stage picture so that later loads come from the file cache, and the
// voice limits; one item per drawn frame behind a progress line.
#pragma once

#include "framework/task.h"

enum {
    LOAD_SOUND_EFFECTS = 1,
    LOAD_TEXTURES = 2,
    LOAD_PRELOAD_FILES = 3,
    LOAD_SOUND_GROUPS = 4,
};

struct SoundEffectRecord {
    char szFileName[64];
    DWORD nBank;
    DWORD nSlot;
    BYTE bLoop;
    BYTE nLimitGroup;
};

struct TextureFileRecord {
    char szFileName[64];
    DWORD nSlot;
};

struct PreloadFileRecord {
    char szFileName[64];
};

// Each ends with a row named "_____".
extern const SoundEffectRecord SOUND_EFFECT_TABLE[];
extern const TextureFileRecord TEXTURE_FILE_TABLE[];
extern const PreloadFileRecord PRELOAD_FILE_TABLE[];

#define SOUND_GROUP_LIMIT_COUNT 9
extern const DWORD SOUND_GROUP_MAX_VOICES[SOUND_GROUP_LIMIT_COUNT];

// The path enemy and the generic boss's option draw their cell from here.
#define ENEMY_00_EXTRA_SLOT 36

// Reads the file once, a bounded piece at a time; anything but a regular file is skipped.
bool PreloadFile(const char* pszFile);

class Task_GameInitialize : public CTask {
public:
    explicit Task_GameInitialize(CTaskList* pTaskList);
    ~Task_GameInitialize() override;
    bool Exec() override;
    bool Draw() override;
    void Terminate() override;

    BYTE bItemDone;
    BYTE bDrawn;
    DWORD nState;
    DWORD nIndex;
    BYTE bTextureLoaded;
    DWORD nTextureSlot;

private:
    void LoadSoundEffect();
    void LoadTexture();
    void LoadPreloadFile();
    void SetGroupLimits();
};
