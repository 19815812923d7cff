/*
 * Tests the task list that drives a frame and the counted pointer that owns the tasks. A probe
 * task writes its Exec, Draw and destructor calls to a shared log, and the tests compare that log
 * with the expected order. A frame is Exec, then Draw, then the merge of pending tasks into the
 * running list, so an added task waits until the following frame. The last tests look at the
 * counted pointer alone, above all at the order in which assignment stores the new pointee and
 * releases the old one.
 */
#include "framework/task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the order of Exec and Draw calls across tasks.
std::vector<std::string> g_vecLog;

// Dies at a chosen Exec call, counted from 0, and can hand over to a successor at that moment.
// With the default of -1 it lives on. The destructor writes the name to the log, so the name must
// outlive the task; the tests pass string literals.
class CProbeTask : public CTask {
public:
    CProbeTask(CTaskList* pList, const char* pszProbeName, int nDieAtExec = -1) : CTask(pList), nDieAtExec(nDieAtExec)
    {
        pszName = pszProbeName;
    }
    ~CProbeTask() override { g_vecLog.push_back(std::string("~") + pszName); }

    bool Exec() override
    {
        g_vecLog.push_back(std::string("exec ") + pszName);
        // The counter is compared before it is raised, so 0 means death in the very first Exec.
        // The end is signalled through bDead, while the return value stays true.
        if ((int)nFrame++ == nDieAtExec) {
            Terminate();
            if (pSuccessor != nullptr) {
                // Adds to the list while its Exec pass is still under way. The successor goes to
                // the pending tasks, so it does not run in this pass.
                pTaskList->Add(CTaskRef(pSuccessor));
            }
        }
        return true;
    }
    bool Draw() override
    {
        g_vecLog.push_back(std::string("draw ") + pszName);
        return true;
    }
    void Terminate() override { bDead = 1; }

    int nDieAtExec;
    CTask* pSuccessor = nullptr;
};

// One frame as the frame loop runs it.
DWORD RunFrame(CRootTask& root, bool bDrawn = true)
{
    DWORD nLeft = root.Exec();
    if (bDrawn) {
        root.Draw();
    }
    root.MergeNewTasks();
    return nLeft;
}

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override { g_vecLog.clear(); }
    CRootTask root{nullptr};
    // Bound to the list owned by root, so root has to be declared first.
    CTaskList& list = *root.pTaskList;
};

TEST_F(TaskTest, AddedTaskRunsFromTheNextFrameWithIdsInOrder)
{
    CProbeTask* pA = new CProbeTask(&list, "A");
    CProbeTask* pB = new CProbeTask(&list, "B");
    list.Add(CTaskRef(pA));
    list.Add(CTaskRef(pB));
    EXPECT_EQ(pA->nId, 0u);
    EXPECT_EQ(pB->nId, 1u);
    // The temporary reference passed to Add is gone by now, which leaves the list as the only
    // owner.
    EXPECT_EQ(pA->nRefCount, 1u);

    EXPECT_EQ(RunFrame(root), 2u); // still pending: nothing ran
    EXPECT_TRUE(g_vecLog.empty());
    RunFrame(root);
    EXPECT_EQ(g_vecLog, (std::vector<std::string>{"exec A", "exec B", "draw A", "draw B"}));

    CProbeTask* pC = new CProbeTask(&list, "C");
    list.Add(CTaskRef(pC));
    EXPECT_EQ(pC->nId, 2u);
}

TEST_F(TaskTest, DeadTaskIsReleasedAfterEveryExecAndNotDrawn)
{
    list.Add(CTaskRef(new CProbeTask(&list, "A", 0)));
    list.Add(CTaskRef(new CProbeTask(&list, "B")));
    list.MergePending();

    EXPECT_EQ(RunFrame(root), 1u);
    // A dies in its own Exec, yet ~A follows exec B: dead tasks are released after the whole pass,
    // and before Draw.
    EXPECT_EQ(g_vecLog, (std::vector<std::string>{"exec A", "exec B", "~A", "draw B"}));
}

// Removing an entry while walking the list can easily skip its neighbour. Two dead tasks side by
// side would reveal that.
TEST_F(TaskTest, TwoConsecutiveDeadTasksGoInOneWalk)
{
    list.Add(CTaskRef(new CProbeTask(&list, "A", 0)));
    list.Add(CTaskRef(new CProbeTask(&list, "B", 0)));
    list.Add(CTaskRef(new CProbeTask(&list, "C")));
    list.MergePending();

    EXPECT_EQ(root.Exec(), 1u);
    ASSERT_EQ(list.lstRunning.size(), 1u);
    EXPECT_STREQ(list.lstRunning.front()->pszName, "C");
}

// Marked outside the Exec pass (while pending, or during Draw), a task misses that
// frame's reaping walk, runs one more Exec and goes in the next one.
TEST_F(TaskTest, TaskMarkedDeadOutsideExecRunsOnceMore)
{
    // In the first round A is still pending during Exec and Draw, so neither call reaches it. Each
    // round ends with an empty list, which lets the next one start clean.
    for (bool bWhilePending : {true, false}) {
        CProbeTask* pA = new CProbeTask(&list, "A");
        list.Add(CTaskRef(pA));
        if (!bWhilePending) {
            list.MergePending();
        }
        root.Exec();
        root.Draw();
        pA->bDead = 1;
        root.MergeNewTasks();
        g_vecLog.clear();
        EXPECT_EQ(RunFrame(root), 0u) << bWhilePending;
        EXPECT_EQ(g_vecLog, (std::vector<std::string>{"exec A", "~A"})) << bWhilePending;
    }
}

TEST_F(TaskTest, SuccessorKeepsTheCountAboveZeroAndStartsNextFrame)
{
    CProbeTask* pA = new CProbeTask(&list, "A", 0);
    pA->pSuccessor = new CProbeTask(&list, "B");
    list.Add(CTaskRef(pA));
    list.MergePending();

    // The 1 is the pending successor B, as A has already been released. Without it the count would
    // drop to 0 although work remains.
    EXPECT_EQ(RunFrame(root), 1u);
    EXPECT_EQ(g_vecLog, (std::vector<std::string>{"exec A", "~A"}));
    g_vecLog.clear();
    RunFrame(root);
    EXPECT_EQ(g_vecLog, (std::vector<std::string>{"exec B", "draw B"}));
}

TEST_F(TaskTest, LastTaskEndingLeavesNothing)
{
    list.Add(CTaskRef(new CProbeTask(&list, "A", 0)));
    list.MergePending();
    EXPECT_EQ(RunFrame(root), 0u);
}

TEST_F(TaskTest, ParentReferenceKeepsADeadChildForItsResult)
{
    // Two owners exist once the child is added. Reaping drops the list's reference, so the count
    // is 1 and the result can still be read; clearing the last reference then destroys the child.
    CTaskRef child(new CProbeTask(&list, "child", 0));
    child->nResult = 2;
    list.Add(child);
    list.MergePending();
    RunFrame(root);
    EXPECT_EQ(child->nRefCount, 1u);
    EXPECT_TRUE(child->bDead);
    EXPECT_EQ(child->nResult, 2u);
    child = nullptr;
    EXPECT_EQ(g_vecLog.back(), "~child");
}

TEST(TaskListTest, DestructionReleasesRunningThenPendingTasks)
{
    g_vecLog.clear();
    {
        // The inner scope makes root's destructor run before the log is compared. R1 and R2 were
        // merged, while P is still pending at that point.
        CRootTask root(nullptr);
        root.pTaskList->Add(CTaskRef(new CProbeTask(root.pTaskList, "R1")));
        root.pTaskList->Add(CTaskRef(new CProbeTask(root.pTaskList, "R2")));
        root.MergeNewTasks();
        root.pTaskList->Add(CTaskRef(new CProbeTask(root.pTaskList, "P")));
    }
    EXPECT_EQ(g_vecLog, (std::vector<std::string>{"~R1", "~R2", "~P"}));
}

// A pointee whose destructor reads the pointer that released it.
struct CWatcher {
    DWORD nRefCount = 0;
    CRefPtr<CWatcher>* pHolder = nullptr;
    CWatcher* pSeen = reinterpret_cast<CWatcher*>(1);
    CWatcher** ppReport = nullptr;
    ~CWatcher()
    {
        if (pHolder != nullptr && ppReport != nullptr) {
            *ppReport = pHolder->Get();
        }
    }
};

TEST(RefPtrTest, CountsFollowConstructionCopyAndRelease)
{
    CWatcher* pW = new CWatcher;
    {
        CRefPtr<CWatcher> a(pW);
        EXPECT_EQ(pW->nRefCount, 1u);
        CRefPtr<CWatcher> b(a);
        EXPECT_EQ(pW->nRefCount, 2u);
        a = a; // self-assignment never frees
        EXPECT_EQ(pW->nRefCount, 2u);
        // Wrapping the raw pointer again is sound because the count is stored in the object. b
        // gives up one reference and takes one, so the total stays 2.
        b = pW;
        EXPECT_EQ(pW->nRefCount, 2u);
    }
    CRefPtr<CWatcher> empty;
    EXPECT_TRUE(empty.IsNull());
    empty = nullptr; // releasing NULL does nothing
}

// The only holder assigned its own pointee: the count must never pass through 0.
TEST(RefPtrTest, SelfAssignmentOfTheOnlyHolderKeepsThePointee)
{
    for (bool bRaw : {false, true}) {
        CWatcher* pSeenByDestructor = nullptr;
        CWatcher* pW = new CWatcher;
        CRefPtr<CWatcher> a(pW);
        pW->pHolder = &a;
        pW->ppReport = &pSeenByDestructor;
        if (bRaw) {
            a = pW;
        } else {
            a = a;
        }
        // Must be fatal: if the destructor had run, the next line would read the count of a
        // deleted object.
        ASSERT_EQ(pSeenByDestructor, nullptr) << "deleted, raw " << bRaw;
        EXPECT_EQ(pW->nRefCount, 1u);
        // At the end of the scope a destroys the pointee, whose destructor should not look into a
        // holder that is itself being destroyed.
        pW->pHolder = nullptr;
    }
}

TEST(RefPtrTest, AssignmentStoresTheNewPointeeBeforeReleasingTheOld)
{
    CWatcher* pSeenByDestructor = nullptr;
    CWatcher* pOld = new CWatcher;
    CWatcher* pNew = new CWatcher;
    CRefPtr<CWatcher> holder(pOld);
    pOld->pHolder = &holder;
    pOld->ppReport = &pSeenByDestructor;

    holder = pNew;
    // The old pointee is destroyed inside the assignment and finds the new pointer already in
    // place. Releasing first would have shown it its own address.
    EXPECT_EQ(pSeenByDestructor, pNew);
    EXPECT_EQ(pNew->nRefCount, 1u);
}

} // namespace
