/*
 * Steps and draws the running tasks once per call and feeds new ones in between frames. A task
 * enters through Add and waits in the pending list until MergePending moves it over; ExecAll later
 * drops it once its dead flag is set. CRootTask owns the list and only forwards to it. ExecAll and
 * DrawAll share the itCur member as their cursor, so neither may be called from inside a task's
 * Exec or Draw.
 */
#include "framework/task.h"

CTask::CTask(CTaskList* pTaskList)
    : nRefCount(0), nId(0), bDead(0), nResult(0), pszName(""), pTaskList(pTaskList), nFrame(0)
{
}

CTask::~CTask() {}

CTaskList::CTaskList(CFramework* pFramework) : itCur(lstRunning.end()), pFramework(pFramework), nNextId(0) {}

CTaskList::~CTaskList()
{
    // Running tasks go first, in list order, then the pending ones.
    while (!lstRunning.empty()) {
        lstRunning.pop_front();
    }
    while (!lstPending.empty()) {
        lstPending.pop_front();
    }
}

void CTaskList::Add(CTaskRef task)
{
    task->nId = nNextId++;
    lstPending.push_back(task);
}

DWORD CTaskList::ExecAll()
{
    // Tasks added by an Exec land in lstPending, so this walk never sees them.
    for (itCur = lstRunning.begin(); itCur != lstRunning.end(); ++itCur) {
        (*itCur)->Exec();
    }

    // The sweep waits until every Exec has returned, so a task marked dead earlier in the walk
    // still gets its Exec this frame.
    itCur = lstRunning.begin();
    while (itCur != lstRunning.end()) {
        if ((*itCur)->bDead) {
            itCur = lstRunning.erase(itCur);
        } else {
            ++itCur;
        }
    }

    return (DWORD)(lstRunning.size() + lstPending.size());
}

DWORD CTaskList::DrawAll()
{
    DWORD nDrawn = 0;
    for (itCur = lstRunning.begin(); itCur != lstRunning.end(); ++itCur) {
        (*itCur)->Draw();
        ++nDrawn;
    }
    return nDrawn;
}

DWORD CTaskList::MergePending()
{
    // The count is taken first because splice moves the nodes themselves and leaves lstPending
    // empty.
    DWORD nMoved = (DWORD)lstPending.size();
    lstRunning.splice(lstRunning.end(), lstPending);
    return nMoved;
}

CRootTask::CRootTask(CFramework* pFramework) : pTaskList(new CTaskList(pFramework)), pFramework(pFramework) {}

CRootTask::~CRootTask() { delete pTaskList; }

DWORD CRootTask::Exec() { return pTaskList->ExecAll(); }

DWORD CRootTask::Draw() { return pTaskList->DrawAll(); }

DWORD CRootTask::MergeNewTasks() { return pTaskList->MergePending(); }
