// Numbered resource slots. Game code never holds a resource pointer: it loads into a
// slot number that its own code fixes, binds by slot number and releases the slot when
// it is done. One table shape per slot type.
#pragma once

#include <vector>

#include "platform/win32/win32_types.h"

class CGraphicsDevice;

// Base of every slot type. A slot owns what it holds: slots move, they are never copied,
// so a resource cannot be released twice.
class CResourceSlot {
public:
    CResourceSlot() = default;
    virtual ~CResourceSlot() {}
    CResourceSlot(const CResourceSlot&) = delete;
    CResourceSlot& operator=(const CResourceSlot&) = delete;
    CResourceSlot(CResourceSlot&&) noexcept = default;
    CResourceSlot& operator=(CResourceSlot&&) noexcept = default;
};

struct ResourceTableParams {
    DWORD nCount;
    CGraphicsDevice* pDevice;
};

template <class TSlot>
class CResourceTable {
public:
    CResourceTable() : nCount(0), pDevice(nullptr) {}
    virtual ~CResourceTable() {}

    virtual bool Init(const ResourceTableParams& params)
    {
        nCount = params.nCount;
        pDevice = params.pDevice;
        slots.clear();
        slots.resize(nCount);
        return true;
    }

    // Releases every slot's resource and leaves the table without slots.
    virtual void ReleaseAll() { slots.clear(); }

    // NULL when the index is not below the number of slots (so -1 gives NULL too).
    virtual TSlot* GetSlot(DWORD nIndex)
    {
        if (nIndex >= slots.size()) {
            return nullptr;
        }
        return &slots[nIndex];
    }

    std::vector<TSlot> slots;
    DWORD nCount;
    CGraphicsDevice* pDevice;

private:
    CResourceTable(const CResourceTable&) = delete;
    CResourceTable& operator=(const CResourceTable&) = delete;
};
