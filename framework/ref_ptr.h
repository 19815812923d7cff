// Intrusive reference-counting pointer. The count is the pointee's own nRefCount; the
// last release deletes the pointee (through its virtual destructor where it has one).
#pragma once

#include <cstddef>

template <class T>
class CRefPtr {
public:
    CRefPtr() : p(nullptr) {}
    CRefPtr(T* pObject) : p(pObject) { AddRef(p); }
    CRefPtr(const CRefPtr& other) : p(other.p) { AddRef(p); }
    ~CRefPtr() { Release(p); }

    // The new pointee is counted and stored before the old one is released, so a
    // destructor run by that release never sees this pointer dangling.
    CRefPtr& operator=(const CRefPtr& other) { return Assign(other.p); }
    CRefPtr& operator=(T* pObject) { return Assign(pObject); }

    T* operator->() const { return p; }
    T& operator*() const { return *p; }
    T* Get() const { return p; }
    operator T*() const { return p; }
    bool IsNull() const { return p == nullptr; }

private:
    static void AddRef(T* pObject)
    {
        if (pObject != nullptr) {
            ++pObject->nRefCount;
        }
    }

    static void Release(T* pObject)
    {
        if (pObject != nullptr && --pObject->nRefCount == 0) {
            delete pObject;
        }
    }

    CRefPtr& Assign(T* pObject)
    {
        AddRef(pObject);
        T* pOld = p;
        p = pObject;
        Release(pOld);
        return *this;
    }

    T* p;
};
