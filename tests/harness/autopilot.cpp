#include "harness/autopilot.h"

#include <cmath>

#include "framework/input/button_state.h"
#include "platform/dinput/scripted_input.h"
#include "world/game_world.h"
#include "world/player.h"

namespace {

// How close, ahead in frames and in units, a bullet has to be for the ship to react.
const float DANGER_FRAMES = 12.0f;
const float DANGER_RADIUS = 14.0f;
const float BOMB_RADIUS = 8.0f;
const float HOME_Y = 400.0f;
const DWORD SHOT_TAP_FRAMES = 16;

} // namespace

CAutopilot::CAutopilot(CScriptedInput* pInputIn, const AutopilotOptions& optionsIn)
    : pInput(pInputIn), options(optionsIn), nFrame(0)
{
}

void CAutopilot::Press(DWORD nButton, bool bDown) { pInput->SetKey((int)KeyboardButtonMap[nButton], bDown); }

void CAutopilot::ReleaseAll()
{
    for (DWORD nButton : {BUTTON_LEFT, BUTTON_RIGHT, BUTTON_UP, BUTTON_DOWN, BUTTON_SHOT, BUTTON_BOMB}) {
        Press(nButton, false);
    }
}

void CAutopilot::Step(const CGameWorld* pWorld)
{
    ++nFrame;
    if (pWorld == nullptr || pWorld->pPlayer.IsNull()) {
        ReleaseAll();
        return;
    }
    const CGameEntityPlayer* pPlayer = pWorld->pPlayer.Get();
    // A press starts a run of auto-fire; pressing again inside it keeps the volleys going.
    Press(BUTTON_SHOT, nFrame % SHOT_TAP_FRAMES == 0);

    // The nearest bullet's path over the next frames, from its last step.
    float fThreatX = 0.0f;
    float fNearest = 1e9f;
    for (const CGameEntityEnemyBullet* pBullet : pWorld->ehEnemyBullet.deqElements) {
        const float fVX = (float)(pBullet->nX - pBullet->nPrevX);
        const float fVY = (float)(pBullet->nY - pBullet->nPrevY);
        for (float t = 0.0f; t <= DANGER_FRAMES; t += 1.0f) {
            const float fDX = pBullet->fX + fVX * t - pPlayer->fX;
            const float fDY = pBullet->fY + fVY * t - pPlayer->fY;
            const float fDistance = std::sqrt(fDX * fDX + fDY * fDY);
            if (fDistance < DANGER_RADIUS && fDistance < fNearest) {
                fNearest = fDistance;
                fThreatX = pBullet->fX;
            }
        }
    }

    bool bLeft = false, bRight = false, bUp = false, bDown = false;
    if (options.bSteer) {
        // An invincible ship has nothing to dodge.
        if (fNearest < DANGER_RADIUS && !pPlayer->IsInvincible()) {
            bLeft = fThreatX >= pPlayer->fX;
            bRight = !bLeft;
        } else {
            float fTargetX = pPlayer->fX;
            float fBest = 1e9f;
            for (const CGameEntity* pEntity : pWorld->ehEnemy.deqElements) {
                const float fD = std::fabs(pEntity->fX - pPlayer->fX) + std::fabs(pEntity->fY - pPlayer->fY) * 0.25f;
                if (pEntity->IsAlive() && pEntity->fY < pPlayer->fY && fD < fBest) {
                    fBest = fD;
                    fTargetX = pEntity->fX;
                }
            }
            bLeft = fTargetX < pPlayer->fX - 4.0f;
            bRight = fTargetX > pPlayer->fX + 4.0f;
        }
        bUp = pPlayer->fY > HOME_Y + 20.0f;
        bDown = pPlayer->fY < HOME_Y - 20.0f;
    }
    Press(BUTTON_LEFT, bLeft);
    Press(BUTTON_RIGHT, bRight);
    Press(BUTTON_UP, bUp);
    Press(BUTTON_DOWN, bDown);
    Press(BUTTON_BOMB, options.bBomb && fNearest < BOMB_RADIUS && pPlayer->GetBomb() > 0 && nFrame % 2 == 0);
}
