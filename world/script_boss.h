// Bosses steered by a Lua script: each calls <prefix>_Initialize once when it enters the
// field and <prefix>_Tick every frame while it is the current boss.
#pragma once

#include <string>

#include "world/boss.h"

class CGameEntityScriptBoss : public CGameEntityBoss {
public:
    CGameEntityScriptBoss(const D3DXVECTOR2& pos, const char* pszPrefix, FireInfo* pTable, DWORD nLife);
    ~CGameEntityScriptBoss() override;

    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld) override;
    DWORD GetScore() override;
    void ScriptInitialize(CGameWorld* pWorld, CTaskList* pTasks) override;
    void ScriptTick(CGameWorld* pWorld, CTaskList* pTasks) override;
    DWORD GetBossNo() override;
    BYTE IsBigBoss() override;

    std::string strPrefix;

private:
    void CallScript(CTaskList* pTasks, const char* pszSuffix, bool* pbReported);

    // A broken script reports its first failure of each function, not one a frame.
    bool bInitializeReported;
    bool bTickReported;
};

// One row of the catalogue of the named scripted bosses.
struct ScriptBossDesc {
    const char* pszPrefix;
    DWORD nLife;
    FireInfo* pTable;
    DWORD nScore;
    DWORD nBossNo;
    BYTE bBig;
    // The held frame of each form, and the form at construction.
    const AnimFrameRecord* apForms[3];
    DWORD nForms;
    DWORD nStartForm;
};

// The named scripted bosses: animated, and taking their options down with them.
class CGameEntityNamedScriptBoss : public CGameEntityScriptBoss {
public:
    CGameEntityNamedScriptBoss(const D3DXVECTOR2& pos, const ScriptBossDesc& desc);

    void Draw(CGameWorld* pWorld, EntityQuad* pQuad) override;
    void Damage(LONG nAmount, LONG nKind, CGameWorld* pWorld) override;
    DWORD GetScore() override;
    void SetValue(DWORD nValue) override;
    DWORD GetBossNo() override;
    BYTE IsBigBoss() override;

    AnimCursor animCursor;

private:
    const ScriptBossDesc& desc;
};

extern const ScriptBossDesc SCRIPT_BOSS_PIRROW;
extern const ScriptBossDesc SCRIPT_BOSS_SMALL_PIRROW;
extern const ScriptBossDesc SCRIPT_BOSS_SMALL_BRESKA;
extern const ScriptBossDesc SCRIPT_BOSS_BRESKA;
extern const ScriptBossDesc SCRIPT_BOSS_SMALL_CORVELLE;
extern const ScriptBossDesc SCRIPT_BOSS_CORVELLE;
extern const ScriptBossDesc SCRIPT_BOSS_ELLOWIN;
extern const ScriptBossDesc SCRIPT_BOSS_DAWSEL;

#define DECLARE_SCRIPT_BOSS(name, desc)                                                                                \
    class name : public CGameEntityNamedScriptBoss {                                                                   \
    public:                                                                                                            \
        explicit name(const D3DXVECTOR2& pos) : CGameEntityNamedScriptBoss(pos, desc) {}                               \
    }

DECLARE_SCRIPT_BOSS(CGameEntityBossPirrow, SCRIPT_BOSS_PIRROW);
DECLARE_SCRIPT_BOSS(CGameEntityBossSmallPirrow, SCRIPT_BOSS_SMALL_PIRROW);
DECLARE_SCRIPT_BOSS(CGameEntityBossSmallBreska, SCRIPT_BOSS_SMALL_BRESKA);
DECLARE_SCRIPT_BOSS(CGameEntityBossBreska, SCRIPT_BOSS_BRESKA);
DECLARE_SCRIPT_BOSS(CGameEntityBossSmallCorvelle, SCRIPT_BOSS_SMALL_CORVELLE);
DECLARE_SCRIPT_BOSS(CGameEntityBossCorvelle, SCRIPT_BOSS_CORVELLE);
DECLARE_SCRIPT_BOSS(CGameEntityBossEllowin, SCRIPT_BOSS_ELLOWIN);
DECLARE_SCRIPT_BOSS(CGameEntityBossDawsel, SCRIPT_BOSS_DAWSEL);

#undef DECLARE_SCRIPT_BOSS
