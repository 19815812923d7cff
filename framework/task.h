// Tasks: every screen and stage of the game is a CTask, held by reference count and
// run once per frame by its CTaskList, which the frame loop drives through CRootTask.
#pragma once

#include <list>

#include "framework/ref_ptr.h"
#include "platform/win32/win32_types.h"

class CFramework;
class CTaskList;

class CTask {
public:
    explicit CTask(CTaskList* pTaskList);
    virtual ~CTask();
    virtual bool Exec() = 0;
    virtual bool Draw() = 0;
    virtual void Terminate() = 0;

    DWORD nRefCount;
    DWORD nId;
    BYTE bDead;
    DWORD nResult;
    const char* pszName;
    CTaskList* pTaskList;
    DWORD nFrame;
};

typedef CRefPtr<CTask> CTaskRef;

class CTaskList {
public:
    explicit CTaskList(CFramework* pFramework);
    ~CTaskList();

    // The task joins the running list at the next merge, so its first Exec is in the
    // next frame.
    void Add(CTaskRef task);
    // Runs every task, then releases the dead ones; returns running plus pending.
    DWORD ExecAll();
    DWORD DrawAll();
    DWORD MergePending();

    std::list<CTaskRef> lstRunning;
    std::list<CTaskRef>::iterator itCur;
    std::list<CTaskRef> lstPending;
    CFramework* pFramework;
    DWORD nNextId;

private:
    CTaskList(const CTaskList&) = delete;
    CTaskList& operator=(const CTaskList&) = delete;
};

// Owns the task list for the whole run; deleting it releases every task still held.
class CRootTask final {
public:
    explicit CRootTask(CFramework* pFramework);
    ~CRootTask();

    virtual DWORD Exec();
    virtual DWORD Draw();
    virtual DWORD MergeNewTasks();

    CTaskList* pTaskList;
    CFramework* pFramework;

private:
    CRootTask(const CRootTask&) = delete;
    CRootTask& operator=(const CRootTask&) = delete;
};
