/*
 * Gives the spawner list the Draw its base declares pure, drawing nothing.
 */
#include "world/entity_handlers.h"

void CEntityHandlerEffectSpawner::Draw(CGameWorld* pWorld, CTaskList* pTaskList)
{
    (void)pWorld;
    (void)pTaskList;
}
