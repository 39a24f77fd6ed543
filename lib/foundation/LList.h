// LList: an intrusive, owning, singly linked list.
#pragma once

#include <stddef.h>
#include <stdlib.h>

#include <new>

// qsort comparison of two list items through pointers to item pointers (P is T*): -1 when a
// orders before b under T's operator<, 1 when b orders before a, 0 when neither does, so that
// equal items compare equal and the ordering is consistent.
template <class P, class T>
int LListArrayComparePtr(const void* a, const void* b)
{
    const T& itemA = **static_cast<const P*>(a);
    const T& itemB = **static_cast<const P*>(b);
    if (itemB < itemA)
        return 1;
    if (itemA < itemB)
        return -1;
    return 0;
}

// The item type T carries its own link, a public member `T* next`, and is allocated with new.
// Sort and AddOrdered need `bool operator<(const T&) const` ("orders before").
// The list owns its items: Clear() and the destructor delete them one by one from the head.
template <class T>
class LList {
public:
    T* head = nullptr;

    LList() = default;
    ~LList() { Clear(); }
    LList(const LList&) = delete;
    LList& operator=(const LList&) = delete;

    void Clear()
    {
        while (head) {
            T* item = head;
            head = item->next;
            delete item;
        }
    }

    size_t Count() const
    {
        size_t n = 0;
        for (T* item = head; item; item = item->next)
            n++;
        return n;
    }

    // Takes ownership of item and puts it in front of the head.
    void Add(T* item)
    {
        item->next = head;
        head = item;
    }

    // Takes ownership of item and appends it behind the last item.
    void AddTail(T* item)
    {
        item->next = nullptr;
        T** link = &head;
        while (*link)
            link = &(*link)->next;
        *link = item;
    }

    // Takes ownership of item and inserts it in front of the first item x with item < x, or at
    // the end when there is none: an item goes behind every item it does not order before, so
    // equal items keep their order of arrival.
    void AddOrdered(T* item)
    {
        T** link = &head;
        while (*link && !(*item < **link))
            link = &(*link)->next;
        item->next = *link;
        *link = item;
    }

    // Unlinks item without deleting it; ownership passes to the caller. false when item is not
    // in the list.
    bool Detach(T* item)
    {
        for (T** link = &head; *link; link = &(*link)->next) {
            if (*link == item) {
                *link = item->next;
                item->next = nullptr;
                return true;
            }
        }
        return false;
    }

    // Orders the list by T's operator< (not stable). false and nothing changed with fewer
    // than two items, or when the temporary pointer array cannot be allocated.
    bool Sort()
    {
        size_t count = Count();
        if (count < 2)
            return false;
        T** array = new (std::nothrow) T*[count];
        if (!array)
            return false;
        size_t i = 0;
        for (T* item = head; item; item = item->next)
            array[i++] = item;
        qsort(array, count, sizeof(T*), LListArrayComparePtr<T*, T>);
        for (i = 0; i + 1 < count; i++)
            array[i]->next = array[i + 1];
        array[count - 1]->next = nullptr;
        head = array[0];
        delete[] array;
        return true;
    }
};
