// A growable array of counted references (a boss's options, the chain popup's digits).
// Elements are released through CGameObject's virtual destructor, so a holder needs
// only this header; it casts an element back to the class it stored.
#pragma once

#include <cstddef>
#include <vector>

#include "world/game_object.h"

class CRefPtrVector {
public:
    // Growing copies every reference before the old copies go, so no count reaches 0.
    void Add(CGameObject* pObject) { vecItems.push_back(CRefPtr<CGameObject>(pObject)); }
    CGameObject* Get(size_t nIndex) const { return vecItems[nIndex].Get(); }
    size_t GetSize() const { return vecItems.size(); }
    void Clear() { vecItems.clear(); }

    std::vector<CRefPtr<CGameObject>> vecItems;
};
