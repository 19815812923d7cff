/*
 * Picks the keys for the next frame from the state of the world. Step counts the frame and chooses
 * the rule: release everything without a player, hand over to StepLookAhead, or run the simple
 * rule that extends each bullet's last step in a straight line. StepLookAhead instead asks
 * FirstHit how long each of the nine moves survives and scores the answers. Both rules write their
 * outcome through Press. nFrame, bShotDown and nBombHold carry over between calls, so Step has to
 * run once per game frame.
 */
#include "harness/autopilot.h"

#include <cmath>
#include <limits>

#include "framework/input/button_state.h"
#include "platform/dinput/scripted_input.h"
#include "world/boss.h"
#include "world/enemy_bullet.h"
#include "world/game_world.h"
#include "world/player.h"

namespace {

// How close, ahead in frames and in units, a bullet has to be for the ship to react.
const float DANGER_FRAMES = 12.0f;
const float DANGER_RADIUS = 14.0f;
const float BOMB_RADIUS = 8.0f;
const float HOME_Y = 400.0f;
const DWORD SHOT_TAP_FRAMES = 16;

const int LOOK_AHEAD = 24;
const float SHIP_SPEED = 3.0f;
const float SHIP_HIT = 2.0f;
// Where the ship can go.
const float SHIP_LEFT = 32.0f, SHIP_RIGHT = 448.0f, SHIP_TOP = 32.0f, SHIP_BOTTOM = 446.0f;
// The band the ship keeps to while nothing threatens it.
const float REST_TOP = 360.0f, REST_BOTTOM = 440.0f;

struct Move {
    int dx, dy;
};
// Standing still comes first: StepLookAhead takes a later move only on a strictly higher score, so
// the ship stays put on a tie with it.
const Move MOVES[9] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The earliest frame at which the move meets a bullet or an enemy, or LOOK_AHEAD + 1.
int FirstHit(const CGameWorld& world, float x, float y, const Move& move, float& fClosest)
{
    // Shortens a diagonal to the length of a straight move: 3 * 0.7071 is about 2.12 on each axis,
    // 3 units in all.
    const float s = (move.dx != 0 && move.dy != 0) ? SHIP_SPEED * 0.7071f : SHIP_SPEED;
    // Shared by both loops below as a falling limit: once something hits at frame 5, the rest are
    // only tried for frames 1 to 4.
    int nHit = LOOK_AHEAD + 1;
    fClosest = std::numeric_limits<float>::max();
    for (const CGameEntityEnemyBullet* p : world.ehEnemyBullet.deqElements) {
        if (!p->IsAlive()) {
            continue;
        }
        float bx = p->fX, by = p->fY;
        WORD nAngle = p->nAngle;
        const float r = p->nSize / 2.0f + SHIP_HIT + 2.0f;
        for (int t = 1; t <= LOOK_AHEAD && t < nHit; ++t) {
            // A full turn is 65536 and angle 0 points down the field (+y): 16384 gives sin 1 and
            // cos 0, straight to the right.
            const float a = nAngle * (float)(2.0 * M_PI / 65536.0);
            bx += std::sin(a) * p->fSpeed;
            by += std::cos(a) * p->fSpeed;
            // Turned after the step, and cut to 16 bits so that the angle wraps: 65000 + 1000
            // becomes 464.
            nAngle = (WORD)(nAngle + p->nAngularVelocity);
            const float sx = Clamp(x + move.dx * s * t, SHIP_LEFT, SHIP_RIGHT),
                        sy = Clamp(y + move.dy * s * t, SHIP_TOP, SHIP_BOTTOM);
            const float d = std::hypot(bx - sx, by - sy);
            if (d < r) {
                nHit = t;
            }
            // Only the first 12 frames count towards the gap, which goes below zero on an overlap.
            if (t <= 12) {
                fClosest = std::min(fClosest, d - r);
            }
        }
    }
    for (const CGameEntity* p : world.ehEnemy.deqElements) {
        if (!p->IsAlive() || p->IsGround()) {
            continue;
        }
        // A wider margin than for bullets, 6 units against 2; enemies set only the hit frame and
        // leave fClosest alone.
        const float r = p->nSize / 2.0f + SHIP_HIT + 6.0f;
        // Enemies go on as they moved in their last frame.
        const float vx = (float)(p->nX - p->nPrevX), vy = (float)(p->nY - p->nPrevY);
        for (int t = 1; t <= LOOK_AHEAD && t < nHit; ++t) {
            const float sx = Clamp(x + move.dx * s * t, SHIP_LEFT, SHIP_RIGHT),
                        sy = Clamp(y + move.dy * s * t, SHIP_TOP, SHIP_BOTTOM);
            if (std::hypot(p->fX + vx * t - sx, p->fY + vy * t - sy) < r) {
                nHit = t;
            }
        }
    }
    return nHit;
}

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
    // This rule reads neither bSteer nor bBomb.
    if (options.bLookAhead) {
        StepLookAhead(pWorld);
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
                // The bullet's present x, not the x at its closest approach, decides the side to
                // dodge to.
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
                // Height counts a quarter: an enemy 40 aside and 100 above scores 65 and wins over
                // one 80 aside and 20 above, at 85.
                const float fD = std::fabs(pEntity->fX - pPlayer->fX) + std::fabs(pEntity->fY - pPlayer->fY) * 0.25f;
                if (pEntity->IsAlive() && pEntity->fY < pPlayer->fY && fD < fBest) {
                    fBest = fD;
                    fTargetX = pEntity->fX;
                }
            }
            // The 4-unit dead zone stops the ship from swinging about its target; without an enemy
            // the target is the ship's own x, and neither key goes down.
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
    // The key is down on even frames only, so a lasting threat gives separate presses. fNearest
    // stays at 1e9 without a threat, which keeps this false.
    Press(BUTTON_BOMB, options.bBomb && fNearest < BOMB_RADIUS && pPlayer->GetBomb() > 0 && nFrame % 2 == 0);
}

void CAutopilot::StepLookAhead(const CGameWorld* pWorld)
{
    const CGameWorld& world = *pWorld;
    const CGameEntityPlayer* pPlayer = world.pPlayer.Get();
    Press(BUTTON_BOMB, false);
    // A tap starts a run of volleys that ends by itself; tap again once it has, and never
    // hold the button long enough for the laser.
    bShotDown = !bShotDown && !world.inputState.bShot;
    Press(BUTTON_SHOT, bShotDown);
    if (!pPlayer->IsAlive()) {
        return;
    }
    const float x = pPlayer->fX, y = pPlayer->fY;
    // The target: the boss, else the nearest air enemy above the ship.
    float fTargetX = 240.0f;
    float fBest = std::numeric_limits<float>::max();
    for (const CGameEntity* p : world.ehEnemy.deqElements) {
        if (p->IsAlive() && p->fY < y - 40 && p->fY > 0 && p->fX > 0 && p->fX < 480) {
            const float d = std::fabs(p->fX - x) + 0.25f * (y - p->fY);
            if (d < fBest) {
                fBest = d;
                fTargetX = p->fX;
            }
        }
    }
    if (world.pBoss.Get() != nullptr && world.pBoss->IsAlive()) {
        fTargetX = world.pBoss->fX;
    }
    int nBest = 0;
    float fBestScore = -std::numeric_limits<float>::max();
    int nLatestHit = 0;
    for (int i = 0; i < 9; ++i) {
        float fClosest = 0;
        const int nHit = FirstHit(world, x, y, MOVES[i], fClosest);
        nLatestHit = std::max(nLatestHit, nHit);
        const float nx = x + MOVES[i].dx * SHIP_SPEED * 4, ny = y + MOVES[i].dy * SHIP_SPEED * 4;
        // Survival outweighs the rest: a move free for all 24 frames gets 25,000 and one hit at
        // frame 10 gets 10,000, while the gap adds at most 400. With no bullets fClosest is the
        // largest float, and the cap makes it 400.
        float fScore = nHit * 1000.0f + std::min(fClosest, 40.0f) * 10.0f;
        fScore -= std::fabs(nx - fTargetX) * 1.0f;
        if (ny < REST_TOP) {
            fScore -= (REST_TOP - ny) * 2.0f;
        } else if (ny > REST_BOTTOM) {
            fScore -= (ny - REST_BOTTOM) * 2.0f;
        }
        if (fScore > fBestScore) {
            fBestScore = fScore;
            nBest = i;
        }
    }
    // Every move is hit within a few frames: bomb.
    if (nLatestHit <= 6 && pPlayer->GetBomb() > 0 && nBombHold == 0) {
        Press(BUTTON_BOMB, true);
        ++nBombsUsed;
        // Counted down in this same step, so the next bomb can come 90 steps after this one.
        nBombHold = 90;
    }
    if (nBombHold > 0) {
        --nBombHold;
    }
    const Move& move = MOVES[nBest];
    Press(BUTTON_LEFT, move.dx < 0);
    Press(BUTTON_RIGHT, move.dx > 0);
    Press(BUTTON_UP, move.dy < 0);
    Press(BUTTON_DOWN, move.dy > 0);
}
