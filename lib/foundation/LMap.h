// LMap: a small owning map kept as a singly linked chain of nodes, newest first.
#pragma once

#include <stddef.h>
#include <string.h>

#include "foundation/LList.h"

// A key of at most 259 characters held in a 260-byte array (longer texts are cut); keys
// compare with strcmp.
template <class C>
class LMapStringKeyTemplate {
public:
    C text[260];

    LMapStringKeyTemplate() { text[0] = 0; }
    LMapStringKeyTemplate(const C* from) { Assign(from); }

    void Assign(const C* from)
    {
        size_t n = 0;
        if (from)
            while (n < 259 && from[n])
                n++;
        if (n)
            memcpy(text, from, n * sizeof(C));
        text[n] = 0;
    }

    bool operator==(const LMapStringKeyTemplate& other) const
    {
        return strcmp(text, other.text) == 0;
    }
};

// Maps K to V. Keys compare with == (integers, or LMapStringKeyTemplate's strcmp). K and V
// are default-constructible and assignable; keys and values are stored as copies made with
// their assignment. The map owns its nodes and frees them, and with them their keys and
// values, in Clear() and its destructor.
template <class K, class V>
class LMap {
public:
    struct Node {
        Node* next = nullptr;
        K key;
        V value;
    };

    // The chain, newest node first (nodes.head).
    LList<Node> nodes;

    LMap() = default;
    LMap(const LMap&) = delete;
    LMap& operator=(const LMap&) = delete;

    void Clear() { nodes.Clear(); }

    // The first node whose key equals key, or null.
    Node* FindNode(const K& key) const
    {
        for (Node* node = nodes.head; node; node = node->next)
            if (node->key == key)
                return node;
        return nullptr;
    }

    // Replaces the value of an existing key, or puts a new node with copies of key and value
    // in front of the chain.
    void SetValue(const K& key, const V& value)
    {
        if (Node* node = FindNode(key)) {
            node->value = value;
            return;
        }
        Node* node = new Node;
        node->key = key;
        node->value = value;
        nodes.Add(node);
    }

    // The value of key (borrowed, valid until the node is removed), or null.
    V* GetValue(const K& key) const
    {
        Node* node = FindNode(key);
        return node ? &node->value : nullptr;
    }

    // Copies the value of key into out; false (out untouched) when the key is absent.
    bool GetValue(const K& key, V& out) const
    {
        Node* node = FindNode(key);
        if (!node)
            return false;
        out = node->value;
        return true;
    }

    // Frees the node of key; false when the key is absent.
    bool RemoveValue(const K& key)
    {
        Node* node = FindNode(key);
        if (!node)
            return false;
        nodes.Detach(node);
        delete node;
        return true;
    }
};
