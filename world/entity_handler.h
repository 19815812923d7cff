// The typed list of one kind of play-field object, by plain pointer in order of addition:
// the master list holds the references, so a handler never releases or deletes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>

class CGameWorld;
class CTaskList;

template <class T>
class CEntityHandler {
public:
    typedef void (T::*ActionFn)(CGameWorld* pWorld);

    CEntityHandler() = default;
    virtual ~CEntityHandler() {}
    virtual void Draw(CGameWorld* pWorld, CTaskList* pTaskList) = 0;

    void Add(T* pElement) { deqElements.push_back(pElement); }
    // Keeps the order of the survivors.
    void RemoveDead()
    {
        deqElements.erase(std::remove_if(deqElements.begin(), deqElements.end(), [](T* p) { return !p->IsAlive(); }),
                          deqElements.end());
    }
    void KillAll()
    {
        for (T* pElement : deqElements) {
            pElement->Kill();
        }
    }
    size_t GetSize() const { return deqElements.size(); }

    std::deque<T*> deqElements;

protected:
    // By index, re-reading the size: an element appended by an action is visited too,
    // and a deque's iterators would not survive the append.
    void ActAllWith(ActionFn pfnAction, CGameWorld* pWorld)
    {
        for (size_t i = 0; i < deqElements.size(); ++i) {
            (deqElements[i]->*pfnAction)(pWorld);
        }
    }

private:
    CEntityHandler(const CEntityHandler&) = delete;
    CEntityHandler& operator=(const CEntityHandler&) = delete;
};
